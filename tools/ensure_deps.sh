# Installs the Debian packages the build needs, when any is missing. Sourced by ./play
# and ./test (librsvg2-bin renders the icons). The test packages are only wanted by ./test
# (KEYSTRIKE_WANT_TEST_DEPS=1).
KEYSTRIKE_PACKAGES=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    libbox2d-dev nlohmann-json3-dev libcli11-dev libsndfile1-dev fonts-dejavu-core
    libgtest-dev libbenchmark-dev librsvg2-bin
)
if [[ "${KEYSTRIKE_WANT_TEST_DEPS:-0}" == 1 ]]; then
    # The end-to-end tests (sox measures the recorded mix); clang with libFuzzer; the format
    # check; the package checks.
    KEYSTRIKE_PACKAGES+=(xvfb xauth xdotool sox clang libclang-rt-14-dev clang-format git
                         dpkg-dev desktop-file-utils appstream jq)
fi

source "$(dirname "${BASH_SOURCE[0]}")/debian_packages.sh"
keystrike_install_missing "${KEYSTRIKE_PACKAGES[@]}"

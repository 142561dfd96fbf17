# Installs the Debian packages the build needs, when any is missing, so that ./play and
# ./test work on a minimal Debian (debootstrap --variant=minbase with git; checked by hand
# with tools/ci/chroot_package_check.sh). Sourced by ./play and ./test: librsvg2-bin renders
# the icons, dpkg-dev gives the hardening flags (dpkg-buildflags) and the package's
# dependencies (dpkg-shlibdeps), file is what cpack's .deb generator asks of every file.
# The test packages are only wanted by ./test (KEYSTRIKE_WANT_TEST_DEPS=1).
KEYSTRIKE_PACKAGES=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    libbox2d-dev nlohmann-json3-dev libcli11-dev libsndfile1-dev fonts-dejavu-core
    libgtest-dev libbenchmark-dev librsvg2-bin dpkg-dev file
    libcpp-httplib-dev libsqlite3-dev libpq-dev libssl-dev libcurl4-openssl-dev
)
if [[ "${KEYSTRIKE_WANT_TEST_DEPS:-0}" == 1 ]]; then
    # The end-to-end tests (Xvfb, xdotool, jq reads the screen, sox measures the recorded
    # mix; the X core fonts draw a message box, xwininfo finds it); clang with libFuzzer; the format check; the install
    # and package checks (jq reads the run reports, readelf the hardening, man the manual
    # page, rendered without warnings, lintian the package).
    KEYSTRIKE_PACKAGES+=(xvfb xauth xdotool xfonts-base x11-utils clang libclang-rt-14-dev
                         clang-format git desktop-file-utils appstream jq binutils man-db lintian sox
                         postgresql wrk)
fi

source "$(dirname "${BASH_SOURCE[0]}")/debian_packages.sh"
keystrike_install_missing "${KEYSTRIKE_PACKAGES[@]}"

# The browser build's tools and the folder of its cached dependencies. Sourced by ./web
# and the web tests: installs the Debian packages when missing, makes Debian's emcc
# work with node 20, and sets KEYSTRIKE_WASM_DEPS to the dependency prefix.
KEYSTRIKE_WEB_PACKAGES=(
    emscripten binaryen nodejs cmake ninja-build pkg-config dpkg-dev g++
    libsndfile1-dev nlohmann-json3-dev libcli11-dev libgtest-dev fonts-dejavu-core
    python3 python3-fonttools python3-brotli librsvg2-bin
)
if [[ "${KEYSTRIKE_WANT_BROWSER:-0}" == 1 ]]; then
    KEYSTRIKE_WEB_PACKAGES+=(chromium python3-websockets)
fi

source "$(dirname "${BASH_SOURCE[0]}")/../debian_packages.sh"
keystrike_install_missing "${KEYSTRIKE_WEB_PACKAGES[@]}"

# emcc 3.1.6 under node 20: the JS optimiser needs Debian's node modules, and node's own
# fetch makes compiled test programs fail to load their .wasm.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

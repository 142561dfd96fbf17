# The browser build's tools and the folder of its cached dependencies. Sourced by ./web
# and the web tests: installs the Debian packages when missing, makes Debian's emcc
# work with node 20, and sets KEYSTRIKE_WASM_DEPS to the dependency prefix.
KEYSTRIKE_WEB_PACKAGES=(
    emscripten nodejs cmake ninja-build pkg-config dpkg-dev g++
    libsndfile1-dev nlohmann-json3-dev libcli11-dev libgtest-dev fonts-dejavu-core
    python3 python3-fonttools python3-brotli librsvg2-bin
)
if [[ "${KEYSTRIKE_WANT_BROWSER:-0}" == 1 ]]; then
    KEYSTRIKE_WEB_PACKAGES+=(chromium python3-websockets)
fi

keystrike_sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null; then keystrike_sudo=(sudo); fi
fi
keystrike_apt() {
    "${keystrike_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

keystrike_web_missing=()
for pkg in "${KEYSTRIKE_WEB_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        keystrike_web_missing+=("$pkg")
    fi
done
if (( ${#keystrike_web_missing[@]} )); then
    echo "Installing missing packages: ${keystrike_web_missing[*]}"
    keystrike_apt update -qq
    keystrike_apt install -y -qq --no-install-recommends "${keystrike_web_missing[@]}"
fi

# emcc 3.1.6 under node 20: the JS optimiser needs Debian's node modules, and node's own
# fetch makes compiled test programs fail to load their .wasm.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

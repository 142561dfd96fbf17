# Installing the Debian packages a script needs. Sourced by tools/ensure_deps.sh,
# tools/web/env.sh and bench/peers.sh:
#   keystrike_install_missing PACKAGE...   installs those of them not installed yet
#   keystrike_apt ARGS...                  apt-get, as root (through sudo when there is one),
#                                          non-interactive, waiting for another apt to finish
keystrike_sudo=()
if [[ $(id -u) -ne 0 ]] && command -v sudo >/dev/null; then keystrike_sudo=(sudo); fi

keystrike_apt() {
    "${keystrike_sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

keystrike_install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    (( ${#missing[@]} )) || return 0
    echo "Installing missing packages: ${missing[*]}"
    if [[ $(id -u) -ne 0 && ${#keystrike_sudo[@]} -eq 0 ]]; then
        echo "Missing packages (${missing[*]}) and no root rights to install them." >&2
        exit 1
    fi
    keystrike_apt update -qq
    keystrike_apt install -y -qq --no-install-recommends "${missing[@]}"
}

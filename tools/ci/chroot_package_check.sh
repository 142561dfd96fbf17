#!/usr/bin/env bash
# The .deb on a bare Debian system, checked by hand after a packaging change. It needs root,
# debootstrap and the network, and takes a few minutes, so ./test does not run it (its
# package step checks the same with dpkg in a scratch root on this system). A minimal Debian
# of this system's release is set up in a folder (or one set up before is reused), the
# package is installed there with apt, which brings its dependencies, the game starts the way
# its menu entry says and plays ten seconds headless with its sounds found, and purging the
# package must leave none of its files.
# Usage: tools/ci/chroot_package_check.sh BUILD_DIR [ROOT_DIR]
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/report_checks.sh"
if [[ -n ${2:-} ]]; then
    root=$(realpath -m "$2")
    keep_root=1
else
    root=$(mktemp -d)
    keep_root=0
fi
cleanup() {
    umount "$root/dev/pts" "$root/proc" 2>/dev/null || true
    (( keep_root )) || rm -rf "$root"
}
trap cleanup EXIT

release=$(. /etc/os-release && echo "$VERSION_CODENAME")
if [[ ! -x $root/usr/bin/apt-get ]]; then
    echo "chroot: setting up a minimal Debian $release in $root"
    debootstrap --variant=minbase "$release" "$root" >"$root.debootstrap.log" 2>&1 ||
        { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
    rm -f "$root.debootstrap.log"
fi
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$(ls "$build"/keystrike_"$version"_*.deb)
cp "$deb" "$root/tmp/keystrike.deb"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mkdir -p "$root/dev/pts"
mount -t devpts devpts "$root/dev/pts"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home \
    DEBIAN_FRONTEND=noninteractive "$@"; }

apt_log=$root/tmp/apt.log
in_root apt-get update -qq >"$apt_log" 2>&1 || { cat "$apt_log" >&2; exit 1; }
in_root apt-get install -y -qq /tmp/keystrike.deb >"$apt_log" 2>&1 || { cat "$apt_log" >&2; exit 1; }
in_root dpkg -L keystrike >"$root/tmp/keystrike.files"
exec_line=$(sed -n 's/^Exec=//p' "$root"/usr/share/applications/*.desktop)
read -r -a command <<<"$exec_line"
rm -rf "$root/tmp/home" "$root/tmp/run.json"
in_root "${command[@]}" --headless --seconds 10 --report /tmp/run.json
ks_check_report "$root/tmp/run.json" mus1
in_root apt-get purge -y -qq keystrike >"$apt_log" 2>&1 || { cat "$apt_log" >&2; exit 1; }
left=()
while read -r file; do
    [[ -f $root$file || -L $root$file ]] && left+=("$file")
done <"$root/tmp/keystrike.files"
if (( ${#left[@]} )); then
    echo "files left after purging the package: ${left[*]}" >&2
    exit 1
fi
echo "chroot: $(basename "$deb") installed on a bare Debian $release, started from its menu entry, purged cleanly"

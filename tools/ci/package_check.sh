#!/usr/bin/env bash
# Package check: cpack -G DEB in BUILD, then the .deb is checked the way a distribution
# would: its menu entry and AppStream metainfo validate, its dependencies resolve on this
# system (apt-get --simulate), it installs into a scratch root with dpkg, the game starts the
# way its menu entry says and finds its data, and removing the package leaves no file behind.
# Usage: tools/ci/package_check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/report_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$(ls "$build"/keystrike_"$version"_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

dpkg-deb -x "$deb" "$work/contents"
desktop=$(ls "$work"/contents/usr/share/applications/*.desktop)
desktop-file-validate "$desktop"
appstreamcli validate-tree --no-net "$work/contents/usr"
grep -q "<release version=\"$version\"" "$work"/contents/usr/share/metainfo/*.metainfo.xml ||
    { echo "the metainfo has no release entry for version $version" >&2; exit 1; }
for size in 16 32 48 64 128 256 512; do
    [[ -s $work/contents/usr/share/icons/hicolor/${size}x${size}/apps/$(basename "$desktop" .desktop).png ]] ||
        { echo "no ${size}x${size} icon in the package" >&2; exit 1; }
done
apt-get --simulate install "$deb" >/dev/null

# Install, start as the menu entry does (its Exec line, found through PATH), remove.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-not-root --force-script-chrootless)
"${dpkg_root[@]}" --force-depends -i "$deb" >/dev/null 2>"$work/dpkg.err" ||
    { cat "$work/dpkg.err" >&2; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -r -a command <<<"$exec_line"
(cd "$work" && PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$work/no-system-data" \
    "${command[@]}" --headless --seconds 10 --data-dir "$work/data" --report "$work/run.json")
ks_check_report "$work/run.json" mus1
"${dpkg_root[@]}" --purge keystrike >/dev/null
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)
if [[ -n $left ]]; then
    echo "files left after removing the package:" >&2
    echo "$left" >&2
    exit 1
fi
echo "package: validated, installed, started from its menu entry, removed cleanly"

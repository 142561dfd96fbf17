#!/usr/bin/env bash
# Package check: cpack -G DEB in BUILD, then the .deb is checked the way a distribution
# would: lintian finds no error and no warning; the program is built with Debian's
# hardening (stack protector, fortified functions, full RELRO with BIND_NOW) and its
# Depends come from dpkg-shlibdeps; the package has its copyright file, changelog and man
# page; its menu entry and AppStream metainfo validate (appstreamcli --pedantic); its
# dependencies resolve on this system (apt-get --simulate); it installs into a scratch
# root with dpkg, the game starts the way its menu entry says and finds its data, and
# purging the package leaves no file behind.
# Usage: tools/ci/package_check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/report_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

rm -f "$build"/keystrike_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$(ls "$build"/keystrike_"$version"-*_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

# lintian at its default level; overrides shipped in the package are honoured.
lintian_out=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)
if grep -q '^[EW]: ' <<<"$lintian_out"; then
    echo "lintian found errors or warnings:" >&2
    echo "$lintian_out" >&2
    exit 1
fi

dpkg-deb -x "$deb" "$work/contents"
program=$work/contents/usr/games/keystrike
[[ -x $program ]] || fail "no program in /usr/games"
dynamic=$(readelf -d "$program")
grep -Eq '\(BIND_NOW\)|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "the program is not linked with BIND_NOW"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
symbols=$(readelf --dyn-syms -W "$program")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program is built without the stack protector"
grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "the program uses no fortified functions (_FORTIFY_SOURCE)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl2-2.0-0 libbox2d libcurl4; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib (was dpkg-shlibdeps there?): $depends"
done
docs=$work/contents/usr/share/doc/keystrike
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$docs/copyright" ||
    fail "no machine-readable copyright file"
zcat "$docs/changelog.Debian.gz" | head -1 | grep -q "^keystrike ($version-" ||
    fail "the changelog's first entry is not this version"
man_page=$work/contents/usr/share/man/man6/keystrike.6.gz
[[ -s $man_page ]] || fail "no manual page keystrike(6): the game printed none at build time (see the build log)"
man_out=$(MANWIDTH=80 man -l "$man_page" 2>&1 >/dev/null) || fail "man cannot read the page: $man_out"
[[ -z $man_out ]] || fail "man warns about the page: $man_out"

desktop=$(ls "$work"/contents/usr/share/applications/*.desktop)
desktop-file-validate "$desktop"
appstreamcli validate-tree --pedantic --no-net "$work/contents/usr"
grep -q "<release version=\"$version\"" "$work"/contents/usr/share/metainfo/*.metainfo.xml ||
    fail "the metainfo has no release entry for version $version"
for size in 16 32 48 64 128 256 512; do
    [[ -s $work/contents/usr/share/icons/hicolor/${size}x${size}/apps/$(basename "$desktop" .desktop).png ]] ||
        fail "no ${size}x${size} icon in the package"
done
apt-get --simulate install "$deb" >/dev/null

# Install, start as the menu entry does (its Exec line, the program at its absolute path
# inside the scratch root), purge.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-not-root --force-script-chrootless)
"${dpkg_root[@]}" --force-depends -i "$deb" >/dev/null 2>"$work/dpkg.err" ||
    { cat "$work/dpkg.err" >&2; exit 1; }
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -r -a command <<<"$exec_line"
[[ ${command[0]} == /usr/games/keystrike ]] || fail "the menu entry starts '${command[0]}', not /usr/games/keystrike"
command[0]=$root${command[0]}
(cd "$work" && XDG_DATA_DIRS="$work/no-system-data" \
    "${command[@]}" --headless --seconds 10 --data-dir "$work/data" --report "$work/run.json")
ks_check_report "$work/run.json" mus1
"${dpkg_root[@]}" --purge keystrike >/dev/null
left=$(find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg*" -not -type d)
if [[ -n $left ]]; then
    echo "files left after purging the package:" >&2
    echo "$left" >&2
    exit 1
fi
echo "package: lintian-clean, hardened, validated, installed, started from its menu entry, purged cleanly"

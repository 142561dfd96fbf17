#!/usr/bin/env bash
# Install check: `cmake --install` of BUILD into a temporary prefix, then the prefix is moved
# (nothing may point back to where it was installed or to the build) and the installed game
# runs from there: ten seconds from start-up to the menu with a screenshot, then a battle
# played by the built-in player. Both runs must find every sound and picture.
# Usage: tools/ci/install_check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/report_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
game=$work/moved/bin/keystrike
cd "$work"
export XDG_DATA_DIRS=$work/no-system-data

"$game" --headless --seconds 10 --data-dir "$work/data" --report menu.json \
    --screenshot menu.png --at 9
ks_check_report menu.json mus1
[[ -s menu.png ]] || { echo "no screenshot was written" >&2; exit 1; }

"$game" --headless --seconds 60 --autoplay --level 1 --seed 7 --data-dir "$work/data" \
    --report battle.json
ks_check_report battle.json mus1 Выстрел
jq -e '.battles | length >= 1' battle.json >/dev/null ||
    { echo "the installed game never reached a battle" >&2; exit 1; }
echo "install: the moved installation found its data; $(jq '.sounds | length' battle.json) sounds played in a battle"

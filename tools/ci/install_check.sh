#!/usr/bin/env bash
# Install check: `cmake --install` of BUILD into a player's own prefix (a ~/.local with a
# space in its path), whose games/ is not on PATH, then:
#   - the menu entry validates and its Exec line names the installed program, which starts
#     from there with a PATH of the system's folders only;
#   - the data and the saves live apart: deleting the save folder ($XDG_DATA_HOME/keystrike)
#     to start afresh leaves a game that still finds every sound and picture;
#   - the prefix is moved (nothing may point back to where it was installed or to the
#     build) and the game runs from there: ten seconds from start-up to the menu with a
#     screenshot, then a battle played by the built-in player, each finding all its data.
# Usage: tools/ci/install_check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/report_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

home="$work/player home"
prefix=$home/.local
cmake --install "$build" --prefix "$prefix" >/dev/null
# Only the system's folders on PATH, the player's own data folder as XDG_DATA_HOME, no
# other data folder to fall back on.
as_player() {
    (cd "$work" && env -i HOME="$home" PATH=/usr/bin:/bin XDG_DATA_HOME="$home/.local/share" \
        XDG_DATA_DIRS="$work/no-system-data" SDL_AUDIODRIVER=dummy "$@")
}

desktop=$(ls "$prefix"/share/applications/*.desktop)
desktop-file-validate "$desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ $exec_line == "\"$prefix/games/keystrike\"" ]] ||
    fail "the menu entry's Exec line is '$exec_line', not the installed program, quoted"
program=$prefix/games/keystrike
as_player "$program" --headless --seconds 5 --report entry.json
ks_check_report "$work/entry.json" mus1

saves=$home/.local/share/keystrike
[[ -d $saves ]] || fail "the game kept no save folder in \$XDG_DATA_HOME/keystrike"
[[ -d $prefix/share/games/keystrike/GameSounds ]] || fail "no data in share/games/keystrike"
rm -rf "$saves"
as_player "$program" --headless --seconds 5 --report fresh.json
ks_check_report "$work/fresh.json" mus1

mv "$home" "$work/moved"
game=$work/moved/.local/games/keystrike
cd "$work"
export XDG_DATA_DIRS=$work/no-system-data

"$game" --headless --seconds 10 --data-dir "$work/data" --report menu.json \
    --screenshot menu.png --at 9
ks_check_report menu.json mus1
[[ -s menu.png ]] || fail "no screenshot was written"

"$game" --headless --seconds 60 --autoplay --level 1 --seed 7 --data-dir "$work/data" \
    --report battle.json
ks_check_report battle.json mus1 Выстрел
jq -e '.battles | length >= 1' battle.json >/dev/null || fail "the installed game never reached a battle"
echo "install: started from its menu entry off PATH, survived its save folder's deletion, found its data once moved; $(jq '.sounds | length' battle.json) sounds played in a battle"

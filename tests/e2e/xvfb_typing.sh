#!/usr/bin/env bash
# End to end: the real game in a real window on a virtual X display. A player clicks
# "Play", then level 1, types a few letters on the physical keyboard, and the run report
# must show a battle in which shells were fired and the game answered them. The battle's
# replay, played at wall-clock frames, must verify headless. The buttons are found where
# the game says they are (its screen probe, KEYSTRIKE_SCREEN_PROBE), and each step waits
# for the screen it needs instead of a fixed time.
# Usage: xvfb_typing.sh path/to/keystrike
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_test_setup.sh"

keystrike_start_xvfb "$work" 800x1000x24
probe=$work/screen.json
# The run's own limit is only a safety net: the test ends it once it has played.
KEYSTRIKE_SCREEN_PROBE=$probe "$game" --data-dir "$work/data" --report "$work/report.json" \
    --seconds 90 --size 540x960 --seed 9 --record "$work/battle.ksr" >"$work/game.log" 2>&1 &
game_pid=$!

source "$here/drive_by_probe.sh"
enter_level1
# The battle with its keyboard up and a word to type.
wait_for "a ship to shoot at" '.scene == "MainScene" and .nextLetter != "" and any(.buttons[]; .letter != "")'
# Latin keys, mapped by position on the Russian layout; a key each 150 ms, as a person types.
xdotool key --window "$window" --delay 150 f j d k a s l e r t o p
# Half a second of game time after the last key, for the shots to land, then the run ends
# as at a window manager's close (SIGTERM): the report is still written.
typed_at=$(jq '.time' "$probe")
wait_for "the game to go on after the keys" ".time > $typed_at + 0.5"
kill -TERM "$game_pid"
wait "$game_pid" || fail "the game did not end cleanly"
game_pid=

report=$work/report.json
[[ -s $report ]] || fail "no report"
compact=$(tr -d ' \n' <"$report")
report_fail() { echo "FAIL: $1"; cat "$report"; exit 1; }
grep -q '"name":"MainScene"' <<<"$compact" || report_fail "the battle was never entered"
shells=$(grep -o '"shellsFired":[0-9]*' <<<"$compact" | head -n1 | cut -d: -f2)
[[ -n $shells && $shells -ge 6 ]] || report_fail "expected shells fired, got '${shells:-none}'"
grep -Eq '"name":"(Выстрел|Осечка)"' <<<"$compact" || report_fail "no shot or misfire sound was played"
[[ -s $work/battle.ksr ]] || fail "the battle's replay was not recorded"
"$game" --verify "$work/battle.ksr" >"$work/verify.json" 2>"$work/verify.log" ||
    { cat "$work/verify.log"; fail "the battle's replay did not verify headless"; }
grep -q '"matches":true' "$work/verify.json" || fail "the replay's outcome differs"
echo "ok: $shells shells fired, the replay verifies"

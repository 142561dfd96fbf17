#!/usr/bin/env bash
# End to end, by real key presses in a real window on a virtual display: with "cup" and
# "cube" on the field (a word list of just these two, seed 2: cup comes first), "c" locks
# cup; Backspace lets it go; then "cube" destroys cube without a single miss.
# Usage: xvfb_target_release.sh path/to/keystrike
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/window_test_setup.sh"

data="$work/data"
printf 'cup\ncube\n' >"$work/words.txt"
"$game" --import-words "$work/words.txt" --name cc --language eng --data-dir "$data" >/dev/null
list=$(basename "$(ls "$data"/words/*.json | head -n1)" .json)
mkdir -p "$data/prefs"
printf '{"version":1,"list":"%s"}' "$list" >"$data/prefs/wordlist"
printf '{"coins":0,"waveRecord":0,"starLevels":[0,0,0],"sounds":false,"music":false,"language":"eng","keyboardScaleX":1.0,"haveWordship":[true,false,false,false,false,false],"indexOfMyWordships":0,"indexOfDictionary":1}' \
    >"$data/prefs/save"

keystrike_start_xvfb "$work" 800x1000x24
probe=$work/screen.json
# The run's own limit is only a safety net: the test ends it once it has played.
KEYSTRIKE_SCREEN_PROBE=$probe "$game" --data-dir "$data" --report "$work/report.json" \
    --seconds 90 --size 540x960 --seed 2 >"$work/game.log" 2>&1 &
game_pid=$!

source "$here/drive_by_probe.sh"
enter_level1
# cup and cube come in one pack; a second and a half after the first can be read, both can.
wait_for "a ship to shoot at" '.scene == "MainScene" and .nextLetter != ""'
ready_at=$(jq '.time' "$probe")
wait_for "both ships in the field" ".time > $ready_at + 1.5"
xdotool key --window "$window" c
sleep 0.3
xdotool key --window "$window" BackSpace
sleep 0.3
xdotool key --window "$window" --delay 150 c u b e
typed_at=$(jq '.time' "$probe")
wait_for "the shots to land" ".time > $typed_at + 1.5"
kill -TERM "$game_pid"
wait "$game_pid" || fail "the game did not end cleanly"
game_pid=

report="$work/report.json"
[[ -s "$report" ]] || { echo "no report; the game said:"; cat "$work/game.log"; exit 1; }
python3 - "$report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
b = r["battles"][0] if r.get("battles") else None
if not b:
    sys.exit("FAIL: no battle was played")
print(f"hits {b['hits']}, misses {b['misses']}, misfires {b['misfires']}, ships destroyed {b['shipsDestroyed']}")
if b["misses"] != 0 or b["misfires"] != 0:
    sys.exit("FAIL: a key missed after the target was let go")
if b["shipsDestroyed"] < 1 or b["hits"] < 5:
    sys.exit("FAIL: cube was not destroyed")
print("ok")
PY

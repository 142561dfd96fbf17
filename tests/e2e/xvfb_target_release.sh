#!/usr/bin/env bash
# End to end, by real key presses in a real window on a virtual display: with "cup" and
# "cube" on the field (a word list of just these two, seed 1: cup comes first), "c" locks
# cup; Backspace lets it go; then "cube" destroys cube without a single miss.
# Usage: xvfb_target_release.sh path/to/keystrike
set -euo pipefail
game="$1"
work=$(mktemp -d)
xvfb=""
cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

data="$work/data"
printf 'cup\ncube\n' >"$work/words.txt"
"$game" --import-words "$work/words.txt" --name cc --language eng --data-dir "$data" >/dev/null
list=$(basename "$(ls "$data"/words/*.json | head -n1)" .json)
mkdir -p "$data/prefs"
printf '{"version":1,"list":"%s"}' "$list" >"$data/prefs/wordlist"
printf '{"coins":0,"waveRecord":0,"starLevels":[0,0,0],"sounds":false,"music":false,"language":"eng","keyboardScaleX":1.0,"haveWordship":[true,false,false,false,false,false],"indexOfMyWordships":0,"indexOfDictionary":1}' \
    >"$data/prefs/save"

# A display of our own; Xvfb says which number it took, and is stopped by its PID.
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

"$game" --data-dir "$data" --report "$work/report.json" --seconds 14 --size 540x960 --seed 1 \
    >"$work/game.log" 2>&1 &
pid=$!
window=$(xdotool search --sync --name '^Keystrike$' | head -n1)
sleep 5.5                                                 # the title screen, then the menu
xdotool mousemove --window "$window" 270 285 click 1      # "Play"
sleep 0.8
xdotool mousemove --window "$window" 270 535 click 1      # "Level 1"
sleep 2.2                                                 # cup and cube come after a second
xdotool key --window "$window" c
sleep 0.3
xdotool key --window "$window" BackSpace
sleep 0.3
for key in c u b e; do
    xdotool key --window "$window" "$key"
    sleep 0.15
done
wait "$pid"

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

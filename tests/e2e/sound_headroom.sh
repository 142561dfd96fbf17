#!/usr/bin/env bash
# The mix never distorts: a busy battle (level 6, the built-in player at 6 keys a second)
# is recorded through SDL's disk audio driver in a real window on a virtual display, three
# times at once with the same seed: the whole mix, the effects alone (music switched off)
# and the music alone (sounds switched off). No sample of the mix may reach full scale,
# and the effects must stand out over the music by a margin.
# Usage: sound_headroom.sh path/to/keystrike
set -euo pipefail
game="$1"
seconds="${SOUND_TEST_SECONDS:-24}"
margin_db="${SOUND_TEST_MARGIN_DB:-3}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each recording has a display of its own (a window that lost the focus would pause its
# battle); Xvfb says which number it took, and is stopped by its PID.
record() {  # name sounds music
    local dir="$work/$1" xvfb rc=0
    mkdir -p "$dir/data/prefs"
    printf '{"coins":0,"waveRecord":0,"starLevels":[0,0,0],"sounds":%s,"music":%s,"language":"eng","keyboardScaleX":1.0,"haveWordship":[true,false,false,false,false,false],"indexOfMyWordships":0,"indexOfDictionary":1}' \
        "$2" "$3" >"$dir/data/prefs/save"
    Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [[ -s "$dir/display" ]] && break; sleep 0.1; done
    if [[ ! -s "$dir/display" ]]; then
        echo "Xvfb did not start"; cat "$dir/xvfb.log"; kill "$xvfb" 2>/dev/null || true; return 1
    fi
    DISPLAY=":$(head -n1 "$dir/display")" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/out.raw" \
        "$game" --data-dir "$dir/data" --autoplay --level 6 --cps 6 --accuracy 0.9 --seed 3 \
        --seconds "$seconds" --report "$dir/report.json" >"$dir/game.log" 2>&1 || rc=$?
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    return "$rc"
}
record mix true true &
mix=$!
record effects true false &
effects=$!
record music false true &
music=$!
wait "$mix" "$effects" "$music"

for name in mix effects music; do
    [[ -s "$work/$name/out.raw" ]] || { echo "no recording of $name:"; cat "$work/$name/game.log"; exit 1; }
done
shots=$(tr -d ' \n' <"$work/mix/report.json" | grep -o '"shellsFired":[0-9]*' | head -n1 | cut -d: -f2)
[[ -n "$shots" && "$shots" -ge 40 ]] || { echo "FAIL: not a busy battle (${shots:-no} shells)"; exit 1; }

stat() {  # recording, line of sox stats
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/$1/out.raw" -n stats 2>&1 |
        awk -v key="$2" 'index($0, key) == 1 { print $(NF - 2) }'
}
# Full-scale samples, counted directly.
clipped=$(python3 - "$work/mix/out.raw" <<'PY'
import array, sys
a = array.array("h")
with open(sys.argv[1], "rb") as f:
    a.frombytes(f.read())
print(sum(1 for s in a if s >= 32767 or s <= -32767))
PY
)
peak=$(stat mix "Pk lev dB")
effects_rms=$(stat effects "RMS lev dB")
music_rms=$(stat music "RMS lev dB")
echo "mix peak ${peak} dBFS, ${clipped} full-scale samples; effects RMS ${effects_rms} dB, music RMS ${music_rms} dB; ${shots} shells"
[[ "$clipped" -eq 0 ]] || { echo "FAIL: the mix clips"; exit 1; }
awk -v e="$effects_rms" -v m="$music_rms" -v k="$margin_db" 'BEGIN { exit !(e - m >= k) }' ||
    { echo "FAIL: the effects stand less than ${margin_db} dB over the music"; exit 1; }
echo ok

#!/usr/bin/env bash
# End to end: a second copy of the game started with a display, as from a menu entry, says
# that the game is already running in a message box of the desktop (there is no terminal to
# read stderr), and ends with exit code 1 once the player closes the box.
# Usage: xvfb_message_box.sh path/to/keystrike
set -euo pipefail
[[ -n "${TRACE:-}" ]] && set -x
game="$1"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb writes the number it took to the descriptor given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

"$game" --headless --seconds 100000 --data-dir "$work/data" &
pids+=($!)
for _ in $(seq 100); do [[ -f "$work/data/keystrike.lock" ]] && break; sleep 0.1; done
sleep 0.3

"$game" --data-dir "$work/data" 2>"$work/second.err" &
second=$!
pids+=("$second")
# The box is a top-level window named after the game.
window=""
for _ in $(seq 200); do
    window=$(xwininfo -root -tree | awk '$2 == "\"Keystrike\":" { print $1; exit }')
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "FAIL: no message box came"; cat "$work/second.err"; exit 1; }
grep -q "already running with the data folder" "$work/second.err" ||
    { echo "FAIL: stderr does not say it"; cat "$work/second.err"; exit 1; }
kill -0 "$second" || { echo "FAIL: the game did not wait for the player to close the box"; exit 1; }

xdotool key --window "$window" Return 2>/dev/null
for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$second" 2>/dev/null; then echo "FAIL: the box did not close on Return"; exit 1; fi
set +e
wait "$second"
code=$?
set -e
[[ $code == 1 ]] || { echo "FAIL: exit code $code, not 1"; exit 1; }
echo "a second launch showed its refusal in a message box and exited with 1"

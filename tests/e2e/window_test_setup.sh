# What the window tests share, sourced first: the virtual display's helpers, a scratch
# folder ($work) removed at exit with the game ($game_pid, once started) and the display
# stopped, and fail() that shows the game's log.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"
work=$(mktemp -d)
game_pid=
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    [[ -n ${KEYSTRIKE_XVFB_PID:-} ]] && kill "$KEYSTRIKE_XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $1"; [[ -s $work/game.log ]] && cat "$work/game.log"; exit 1; }

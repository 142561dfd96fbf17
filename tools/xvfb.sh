# A virtual X display for a script. Xvfb picks a free display number itself and tells it
# (-displayfd), so scripts running at once never race for one. Sourced:
#   keystrike_start_xvfb WORK_DIR [SCREEN]   starts Xvfb with one screen (default
#                                           1280x1024x24), exports DISPLAY and sets
#                                           KEYSTRIKE_XVFB_PID; the caller stops it by that PID
keystrike_start_xvfb() {
    local work=$1 screen=${2:-1280x1024x24} number=
    local fifo=$work/xvfb-displayfd
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
    KEYSTRIKE_XVFB_PID=$!
    # Xvfb writes the number once it accepts clients; it closing the pipe first means it failed.
    read -r -t 30 number <"$fifo" || true
    rm -f "$fifo"
    if [[ -z $number ]]; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        kill "$KEYSTRIKE_XVFB_PID" 2>/dev/null || true
        return 1
    fi
    export DISPLAY=:$number
}

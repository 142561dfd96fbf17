# Driving the real game in a window through its screen probe, for the end-to-end tests.
# Sourced after the game was started with KEYSTRIKE_SCREEN_PROBE=$probe; uses $probe,
# $game_pid and the test's fail().
#   wait_for WHAT JQ-FILTER [SECONDS]   until the probe's screen passes the filter
#   click NAME                          a click at the middle of the button the probe names
#   enter_level1                        finds the window ($window), then Play, then level 1

wait_for() {
    local what=$1 filter=$2 deadline=$(( SECONDS + ${3:-30} ))
    until [[ -s $probe ]] && jq -e "$filter" "$probe" >/dev/null 2>&1; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
        (( SECONDS < deadline )) || fail "$what never came; the screen: $(cat "$probe" 2>/dev/null)"
        sleep 0.05
    done
}

click() {
    local x y
    read -r x y < <(jq -r --arg n "$1" \
        '.buttons[] | select(.name == $n) | "\(.x + .w / 2 | floor) \(.y + .h / 2 | floor)"' "$probe" | head -n1)
    [[ -n $x ]] || fail "no button $1 on the screen"
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

enter_level1() {
    window=$(xdotool search --sync --name '^Keystrike$' | head -n1)
    wait_for "the menu" '.scene == "Menu" and any(.buttons[]; .name == "PlayTabButton")'
    click PlayTabButton
    wait_for "the level 1 button" 'any(.buttons[]; .name == "Level1")'
    click Level1
}

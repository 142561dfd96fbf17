#!/usr/bin/env bash
# End to end: the real game in a real window on a virtual X display. A player clicks
# "Play", then level 1, types a few letters on the physical keyboard, and the run report
# must show a battle in which shells were fired and the game answered them.
# Usage: xvfb_typing.sh path/to/keystrike
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/player.sh" <<'PLAYER'
#!/usr/bin/env bash
set -euo pipefail
game="$1"; work="$2"
"$game" --data-dir "$work/data" --report "$work/report.json" --seconds 16 --size 540x960 --seed 9 \
    >"$work/game.log" 2>&1 &
pid=$!
window=$(xdotool search --sync --name '^Keystrike$' | head -n1)
sleep 5.5                      # the title screen, then the menu
xdotool mousemove --window "$window" 270 285 click 1    # "Play"
sleep 0.8
xdotool mousemove --window "$window" 270 535 click 1    # "Level 1", under "Training"
sleep 2.5                      # the battle starts; the first ships come after a second
for key in f j d k a s l e r t o p; do   # Latin keys, mapped by position on the Russian layout
    xdotool key --window "$window" "$key"
    sleep 0.15
done
wait "$pid"
PLAYER
chmod +x "$work/player.sh"

xvfb-run --auto-servernum --server-args="-screen 0 800x1000x24" "$work/player.sh" "$game" "$work"

report="$work/report.json"
if [[ ! -s "$report" ]]; then
    echo "no report; the game said:"; cat "$work/game.log"; exit 1
fi
compact=$(tr -d ' \n' <"$report")
fail() { echo "FAIL: $1"; cat "$report"; exit 1; }
grep -q '"name":"MainScene"' <<<"$compact" || fail "the battle was never entered"
shells=$(grep -o '"shellsFired":[0-9]*' <<<"$compact" | head -n1 | cut -d: -f2)
[[ -n "$shells" && "$shells" -ge 6 ]] || fail "expected shells fired, got '${shells:-none}'"
grep -Eq '"name":"(Выстрел|Осечка)"' <<<"$compact" || fail "no shot or misfire sound was played"
echo "ok: $shells shells fired"

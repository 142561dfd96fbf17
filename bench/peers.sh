#!/usr/bin/env bash
# Keystrike beside Tux Typing (Debian's tuxtype, an SDL typing game a desktop player might
# pick instead), both on one virtual X display, measured from the outside the same way:
#
#   window mapped    from the start of the program to its window being visible, told by
#                    the X server's map and name events as they come
#                    (bench/window_mapped.py starts the program and watches; no polling)
#   time to menu     exec to the main menu: Tux Typing opens on it, so the first frame
#                    that is not black; Keystrike shows its start-up screen first, so its
#                    window-mapped time plus the report's "Menu" scene time
#   idle menu CPU    share of one core over IDLE_SECONDS in the main menu, both at once
#   battle CPU       share of one core over BATTLE_SECONDS of play, both at once
#                    (Keystrike's built-in player; Tux Typing's Fish Cascade, easy, short
#                    words, left alone); Keystrike also per frame, from its report
#   peak RSS         VmHWM after the menu and after the battle
#
# Usage: bench/peers.sh [path/to/keystrike] [runs]   (medians over the runs, default 3)
# Installs tuxtype, xvfb, xdotool and x11-apps (xwd) with apt-get when they are missing;
# the window watcher needs python3 and libX11 only.
set -euo pipefail

KEYSTRIKE=${1:-build/ci/keystrike}
RUNS=${2:-3}
IDLE_SECONDS=${IDLE_SECONDS:-10}
BATTLE_SECONDS=${BATTLE_SECONDS:-10}
TUXTYPE=/usr/games/tuxtype

if [[ ! -x $KEYSTRIKE ]]; then
    echo "peers.sh: no Keystrike binary at $KEYSTRIKE (build it first, or pass its path)" >&2
    exit 2
fi
KEYSTRIKE=$(realpath "$KEYSTRIKE")

source "$(dirname "$(realpath "$0")")/../tools/debian_packages.sh"
keystrike_install_missing tuxtype xvfb xdotool x11-apps >&2

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$(realpath "$0")")/../tools/xvfb.sh"
keystrike_start_xvfb "$work" 1280x1024x24
pids+=("$KEYSTRIKE_XVFB_PID")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

now() { date +%s.%N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system, in clock ticks
hwm_mib() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

watch_mapped=$(dirname "$(realpath "$0")")/window_mapped.py

# Until process $1 (not a child of this shell) has gone.
wait_gone() {
    for _ in $(seq 200); do [[ -e /proc/$1 ]] || return 0; sleep 0.05; done
}

# True once the window named $1 shows something other than black.
drawn() {
    xwd -silent -name "$1" 2>/dev/null | python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
if len(d) < 100: sys.exit(1)
h = struct.unpack(">25I", d[:100])
px = d[h[0] + h[19] * 12:]
sys.exit(0 if any(px[i] for i in range(0, len(px), 61)) else 1)'
}

# Share of one core (in %) that pid $1 uses over $2 seconds.
cpu_over() {
    local t1 t2
    t1=$(ticks "$1")
    sleep "$2"
    t2=$(ticks "$1")
    echo "($t2 - $t1) * 100 / $hz / $2" | bc -l
}

# Tux Typing (pid $1) and Keystrike (pid $2) over the same $3 seconds: prints each one's
# share of one core, then each one's peak RSS in MiB.
both_over() {
    local tux_file=$work/cpu_tux ks_cpu
    cpu_over "$1" "$3" >"$tux_file" &
    ks_cpu=$(cpu_over "$2" "$3")
    wait $!
    echo "$(cat "$tux_file") $ks_cpu $(hwm_mib "$1") $(hwm_mib "$2")"
}

one_run() {
    local run=$1 data=$work/data$run report=$work/report$run.json
    mkdir -p "$data"

    # --- start-up, one program at a time so that one start does not slow the other ---
    local start tux ks
    read -r tux_mapped tux start < <("$watch_mapped" "Tux Typing" 20 "$TUXTYPE" --window)
    pids+=($tux)
    tux_menu=nan
    for _ in $(seq 1000); do
        if drawn "Tux Typing"; then tux_menu=$(echo "$(now) - $start" | bc -l); break; fi
    done

    read -r ks_mapped ks start < <("$watch_mapped" Keystrike 20 \
        "$KEYSTRIKE" --data-dir "$data" --report "$report.menu")
    pids+=($ks)

    # --- both in their menus ---
    sleep 6  # Keystrike's start-up screen lasts 4 s
    read -r tux_idle ks_idle tux_rss_menu ks_rss_menu < <(both_over "$tux" "$ks" "$IDLE_SECONDS")
    kill -TERM "$ks"
    wait_gone "$ks"  # the report is written as it ends
    ks_menu=$(python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))
print(next((s["at"] for s in r["scenes"] if s["name"] == "Menu"), float("nan")))' "$report.menu")
    ks_menu=$(echo "$ks_mapped + $ks_menu" | bc -l)

    # --- both in a battle ---
    local w
    w=$(xdotool search --name "Tux Typing" | head -1)
    for _ in 1 2 3; do  # Fish Cascade, Easy, Short Words
        xdotool key --window "$w" Return 2>/dev/null
        sleep 1.5
    done
    "$KEYSTRIKE" --data-dir "$data" --report "$report" --autoplay --endless --cps 5 \
        >/dev/null 2>&1 &
    ks=$!
    pids+=($ks)
    sleep 10  # start-up screen, menu, the first ships
    read -r tux_battle ks_battle tux_rss_battle ks_rss_battle \
        < <(both_over "$tux" "$ks" "$BATTLE_SECONDS")
    kill -TERM "$ks"
    wait "$ks" 2>/dev/null || true
    kill "$tux" 2>/dev/null || true
    wait_gone "$tux"
    read -r ks_fps ks_renderer < <(python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))
b = next(s for s in r["scenes"] if s["name"] == "MainScene")
print((r["frames"] - b["frame"]) / max(1e-9, r["gameSeconds"] - b["at"]), r["renderer"])' "$report")
    ks_ms_per_frame=$(echo "$ks_battle * 10 / $ks_fps" | bc -l)  # % of a core → ms per frame

    echo "$tux_idle $ks_idle $tux_battle $ks_battle $ks_fps $ks_ms_per_frame $tux_rss_menu" \
        "$ks_rss_menu $tux_rss_battle $ks_rss_battle $tux_mapped $ks_mapped $tux_menu $ks_menu" \
        "$ks_renderer" >>"$work/runs"
    echo "peers.sh: run $run of $RUNS done" >&2
}

for run in $(seq "$RUNS"); do one_run "$run"; done

python3 - "$work/runs" "$RUNS" <<'EOF'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
cols = list(zip(*rows))
med = lambda i: statistics.median(float(v) for v in cols[i])
renderer = cols[14][0]
def ratio(tux, ks):
    return f"{ks / tux:.1f}×" if tux > 0 else "—"
table = [
    ("idle menu, CPU of one core", f"{med(0):.2f} %", f"{med(1):.2f} %", ratio(med(0), med(1))),
    ("battle, CPU of one core", f"{med(2):.2f} %",
     f"{med(3):.2f} % at {med(4):.0f} fps ({med(5):.2f} ms per frame)", ratio(med(2), med(3))),
    ("peak RSS, menu", f"{med(6):.1f} MiB", f"{med(7):.1f} MiB", ratio(med(6), med(7))),
    ("peak RSS, battle", f"{med(8):.1f} MiB", f"{med(9):.1f} MiB", ratio(med(8), med(9))),
    ("window mapped", f"{med(10):.3f} s", f"{med(11):.3f} s", ratio(med(10), med(11))),
    ("time to the menu", f"{med(12):.2f} s", f"{med(13):.2f} s", ratio(med(12), med(13))),
]
print(f"Medians of {sys.argv[2]} run(s) under Xvfb; Keystrike's renderer: {renderer}.\n")
print("| | Tux Typing | Keystrike | Keystrike / Tux Typing |")
print("|---|---|---|---|")
for name, tux, ks, r in table:
    print(f"| {name} | {tux} | {ks} | {r} |")
EOF

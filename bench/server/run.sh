#!/usr/bin/env bash
# The online boards under load: a board of PLAYERS (default 1,000,000) players, read with wrk
# (top 10; me with 5 neighbours each side) and written (run submissions), on SQLite and on
# a PostgreSQL 15 cluster made for the run in a temporary folder; then the verifier's speed.
# The service runs on two cores (taskset -c 0,1). Figures go to stdout as Markdown.
# Usage: bench/server/run.sh BUILD_DIR [PLAYERS] [SECONDS]
set -euo pipefail
build=$(realpath "$1")
players=${2:-1000000}
seconds=${3:-10}
engines=${KS_ENGINES:-sqlite postgresql}  # which engines to measure
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
server=$build/keystrike-server
game=$build/keystrike

start_service() {  # DB → sets url and service_pid
    taskset -c 0,1 "$server" --db "$1" --listen 127.0.0.1:0 --workers 0 --threads 32 \
        --rate-requests 1000000 --rate-signups 1000000 --rate-runs 1000000 >"$work/service.out" 2>&1 &
    service_pid=$!
    pids+=("$service_pid")
    for _ in $(seq 100); do
        url=$(sed -n 's/.*listening on //p' "$work/service.out")
        [[ -n $url ]] && return 0
        sleep 0.1
    done
    echo "the service did not start" >&2; cat "$work/service.out" >&2; exit 1
}
stop_service() { kill "$service_pid"; wait "$service_pid" || true; }

# The bulk of the board is written straight into the tables the service made; 50 players
# signed up through the API hold places among them, with tokens for the "me" requests.
seed_sql() {  # ENGINE → SQL text
    local series wave id
    if [[ $1 == sqlite ]]; then
        series="WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $players)"
        id="printf('%032x', i)"
    else
        series="WITH n(i) AS (SELECT generate_series(1::bigint, $players))"
        id="lpad(to_hex(i), 32, '0')"
    fi
    wave="((i * 7919) % 61 + 1)"
    cat <<SQL
BEGIN;
$series INSERT INTO players (id, token_hash, name, hidden, created_at)
  SELECT $id, 'seed' || i, 'bench' || i, 0, 0 FROM n;
$series INSERT INTO bests (board, period, period_start, player_id, wave, neg_wave, run_id, achieved_at)
  SELECT 'endless-eng-0', 'all', 0, $id, $wave, -$wave, 'seed', i FROM n;
COMMIT;
SQL
}
finish_sql() {  # after the signed-up players' places: the counts per wave
    cat <<SQL
INSERT INTO bests (board, period, period_start, player_id, wave, neg_wave, run_id, achieved_at)
  SELECT 'endless-eng-0', 'all', 0, id, 30, -30, 'seed', 500000 FROM players WHERE name LIKE 'me%';
DELETE FROM wave_counts;
INSERT INTO wave_counts (board, period, period_start, wave, n)
  SELECT board, period, period_start, wave, COUNT(*) FROM bests GROUP BY board, period, period_start, wave;
ANALYZE;
SQL
}

sign_up() {
    : >"$work/tokens"
    : >"$work/ids"
    for i in $(seq 50); do
        curl -s -X POST "$url/v1/players" -d "{\"name\":\"me$i\"}" |
            python3 -c 'import json,sys; j=json.load(sys.stdin); print(j["token"]); print(j["player_id"], file=sys.stderr)' \
            >>"$work/tokens" 2>>"$work/ids"
    done
}

measure() {  # LABEL CONNECTIONS SCRIPT [ENV…] → a table row
    local label=$1 connections=$2 script=$3
    shift 3
    env "$@" taskset -c 2-5 wrk -t4 -c"$connections" -d"${seconds}s" --latency -s "$here/$script" "$url" >"$work/wrk.out"
    local rps p50 p99
    rps=$(awk '/Requests\/sec/ {print $2}' "$work/wrk.out")
    p50=$(awk '$1 == "50%" {print $2}' "$work/wrk.out")
    p99=$(awk '$1 == "99%" {print $2}' "$work/wrk.out")
    local errors
    errors=$(awk '/Non-2xx/ {print $NF}' "$work/wrk.out")
    echo "| $engine | $label | $connections | ${rps} | ${p50} | ${p99} | ${errors:-0} |"
}

bench_engine() {  # ENGINE DB RUN_SQL…
    engine=$1 db=$2
    shift 2
    start_service "$db"
    stop_service
    local t0=$SECONDS
    seed_sql "$engine" | "$@"
    start_service "$db"
    sign_up
    finish_sql | "$@"
    echo "<!-- $engine: $players players seeded in $((SECONDS - t0)) s -->"
    measure "top 10" 32 top10.lua
    measure "me ± 5" 32 me.lua KS_TOKENS="$work/tokens"
    measure "me ± 5" 4 me.lua KS_TOKENS="$work/tokens"
    local token id
    token=$(head -1 "$work/tokens")
    id=$(head -1 "$work/ids")
    "$game" --headless --autoplay --endless --seconds 20 --seed 5 --data-dir "$work/game" \
        --record "$work/run.ksr" >/dev/null
    for board in endless-rus-0 endless-rus-1 endless-rus-2 endless-rus-3 endless-eng-0 endless-eng-1 endless-eng-2 endless-eng-3; do
        python3 "$here/make_bodies.py" "$work/run.ksr" "$id" 1 "$board" "$(wave_of "$work/run.ksr")" >"$work/one"
        code=$(curl -s -o /dev/null -w '%{http_code}' -X POST "$url/v1/runs" -H "Authorization: Bearer $token" \
            -H "Idempotency-Key: probe-$board" -H 'Content-Type: application/json' --data-binary @"$work/one")
        [[ $code == 202 ]] && break
    done
    python3 "$here/make_bodies.py" "$work/run.ksr" "$id" 200000 "$board" "$(wave_of "$work/run.ksr")" >"$work/bodies"
    measure "submit" 32 submit.lua KS_TOKEN="$token" KS_BODIES="$work/bodies"
    stop_service
}

wave_of() { "$game" --verify "$1" | python3 -c 'import json,sys; print(json.load(sys.stdin)["recorded"]["waves"])'; }

echo "| engine | request | connections | requests/s | p50 | p99 | non-2xx |"
echo "|---|---|---|---|---|---|---|"
[[ $engines == *sqlite* ]] && bench_engine sqlite "sqlite:$work/boards.db" sqlite3 "$work/boards.db"

pgbin=/usr/lib/postgresql/15/bin
if [[ $engines == *postgresql* && -x $pgbin/initdb ]]; then
    pguser=()
    if [[ $(id -u) == 0 ]]; then pguser=(runuser -u postgres --); chown postgres "$work"; fi
    "${pguser[@]}" "$pgbin/initdb" -D "$work/pg" -U ks --auth=trust --no-sync -E UTF8 --locale=C >/dev/null
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    taskset -c 6,7 "${pguser[@]}" "$pgbin/postgres" -D "$work/pg" -p "$port" -k "$work" \
        -c listen_addresses=127.0.0.1 -c shared_buffers=512MB -c max_connections=100 \
        -c log_min_messages=fatal >/dev/null 2>&1 &
    pids+=($!)
    until "$pgbin/pg_isready" -q -h 127.0.0.1 -p "$port" -U ks; do sleep 0.1; done
    pg="postgresql://ks@127.0.0.1:$port/postgres"
    bench_engine postgresql "$pg" psql -q -v ON_ERROR_STOP=1 "$pg"
    # The rank of one player straight from the database, the way /me asks for it.
    psql -q "$pg" -c '\timing on' -c "SELECT COALESCE(SUM(n),0) FROM wave_counts WHERE board='endless-eng-0' AND period='all' AND period_start=0 AND wave > 30" |
        awk '/Time:/ {print "<!-- PostgreSQL rank by counts: " $2 " ms -->"}'
fi

# Verification: a two-minute endless battle, verified 20 times by one worker.
replay=$(dirname "$here")/../tests/data/replays/seed7-endless.ksr
start=$(date +%s.%N)
for _ in $(seq 20); do "$game" --verify "$replay" >/dev/null; done
end=$(date +%s.%N)
python3 -c "t=($end-$start)/20; print(f'\nVerification: {t*1000:.0f} ms per 120 s battle, {120/t:.0f} x real time per worker')"

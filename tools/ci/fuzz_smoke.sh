#!/usr/bin/env bash
# Fuzz smoke runs: every keystrike_*_fuzzer program in BUILD runs SECONDS seconds, all at
# once, starting from the seeds in tools/fuzz/corpus/<name>/ when there are any. A crash
# keeps its input as build/.../fuzz-runs/<name>/crash-* and fails the step.
# Usage: tools/ci/fuzz_smoke.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(realpath "$1")
seconds=$2
seeds_root=$(realpath "$(dirname "$0")/../fuzz/corpus")
pids=()
names=()
for fuzzer in "$build"/keystrike_*_fuzzer; do
    name=$(basename "$fuzzer")
    dir=$build/fuzz-runs/$name
    rm -rf "$dir"
    mkdir -p "$dir/corpus"
    seeds=$seeds_root/${name#keystrike_}
    seeds=${seeds%_fuzzer}
    corpora=("$dir/corpus")
    [[ -d $seeds ]] && corpora+=("$seeds")
    (cd "$dir" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$dir/" "${corpora[@]}" >"$dir/log" 2>&1) &
    pids+=($!)
    names+=("$name")
done
(( ${#pids[@]} )) || { echo "no fuzz targets in $build" >&2; exit 1; }
failed=0
for i in "${!pids[@]}"; do
    log=$build/fuzz-runs/${names[$i]}/log
    if wait "${pids[$i]}"; then
        echo "${names[$i]}: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$log")"
    else
        echo "${names[$i]} FAILED:" >&2
        tail -n 40 "$log" >&2
        failed=1
    fi
done
exit "$failed"

# Helpers for ./test: named steps with their times, configurations built once each, steps
# that run in the background beside the builds, and one closing line. Sourced by ./test.
KEYSTRIKE_JOBS=${KEYSTRIKE_JOBS:-$(nproc)}
ci_started=$SECONDS
ci_done_steps=()
ci_current="setup"
ci_background_pids=()
ci_background_names=()
ci_logs=$(mktemp -d)

ci_on_exit() {
    local rc=$?
    # Each background step is a process group of its own: what it started goes too.
    for pid in "${ci_background_pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
    rm -rf "$ci_logs"
    if (( rc != 0 )); then
        local IFS=,
        echo "FAILED at step \"$ci_current\" after $(( SECONDS - ci_started )) s (passed before it: ${ci_done_steps[*]:-none})." | sed 's/,/, /g' >&2
    fi
}
trap ci_on_exit EXIT

# ci_step NAME COMMAND...: runs one step in the foreground.
ci_step() {
    local name=$1 start=$SECONDS
    shift
    ci_current=$name
    echo "==> $name"
    "$@"
    ci_done_steps+=("$name")
    echo "<== $name: $(( SECONDS - start )) s"
}

# ci_build NAME CMAKE-ARGS...: configures build/NAME and builds all of it.
ci_build() {
    local name=$1
    shift
    ci_step "build $name" bash -c 'cmake -S . -B "build/$1" -G Ninja "${@:3}" >/dev/null && cmake --build "build/$1" -j "$2"' \
        _ "$name" "$KEYSTRIKE_JOBS" "$@"
}

# ci_ctest NAME [ENV=VALUE...]: runs the tests of build/NAME in parallel.
ci_ctest() {
    local name=$1
    shift
    ci_step "tests $name" env "$@" ctest --test-dir "build/$name" -j "$KEYSTRIKE_JOBS" --output-on-failure
}

# ci_background NAME COMMAND...: starts a step beside the next ones; ci_wait collects it.
ci_background() {
    local name=$1
    shift
    echo "==> $name (in the background)"
    setsid "$@" >"$ci_logs/${#ci_background_pids[@]}.log" 2>&1 &
    ci_background_pids+=($!)
    ci_background_names+=("$name")
}

# ci_wait: waits for the background steps; prints the output of each, fails on any failure.
ci_wait() {
    local i failed=0 first_failed=""
    for i in "${!ci_background_pids[@]}"; do
        ci_current=${ci_background_names[$i]}
        if wait "${ci_background_pids[$i]}"; then
            ci_done_steps+=("$ci_current")
            echo "<== $ci_current:"
            sed 's/^/    /' "$ci_logs/$i.log"
        else
            echo "<== $ci_current FAILED:" >&2
            cat "$ci_logs/$i.log" >&2
            failed=1
            first_failed=${first_failed:-$ci_current}
        fi
    done
    ci_background_pids=()
    ci_background_names=()
    # The closing line names the step that failed, not the last one waited for.
    if (( failed )); then ci_current=$first_failed; fi
    (( failed == 0 ))
}

# ci_finish: the closing line.
ci_finish() {
    ci_current="finish"
    local t=$(( SECONDS - ci_started ))
    local IFS=,
    echo "All checks passed in $(( t / 60 )) min $(( t % 60 )) s: ${ci_done_steps[*]}." | sed 's/,/, /g'

}

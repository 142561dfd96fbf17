#!/usr/bin/env bash
# The browser build's checks, for ./test: ./web builds the game and the unit tests for
# WebAssembly (the libraries come from the cache and are built only when it has none for
# these package versions), the unit tests run under node, then the page is played by
# touch in headless Chromium at a phone's viewport, online, offline, after a killed
# browser and across a new version, and by keys as a desktop browser, and its messages
# for what is missing are checked (tests/web/browser_test.py and its parts), and its runs
# reach the online boards (tests/web/online_boards_test.py). The
# screenshots stay in build/web/screenshots/.
# Usage: web_check.sh [build|browser]: the build and the node tests, or the Chromium test
# alone on a finished build (./test runs the latter once the native builds are done, so
# the frame rate is measured on a machine that is not also compiling); both by default.
set -euo pipefail
cd "$(dirname "$0")/../.."
export KEYSTRIKE_WANT_BROWSER=1
part=${1:-all}
case $part in
    all|build|browser) ;;
    *) echo "web_check.sh: unknown part $part (build, browser)" >&2; exit 2 ;;
esac
if [[ $part == browser ]]; then
    source tools/web/env.sh
    t2=$SECONDS
    # The desktop game of ./test's GCC build, when there is one, verifies a replay the page
    # recorded.
    [[ -x build/ci/keystrike ]] && export KEYSTRIKE_NATIVE_GAME=$PWD/build/ci/keystrike
    /usr/bin/python3 -B tests/web/browser_test.py build/web/dist build/web/screenshots
    echo "browser test in $(( SECONDS - t2 )) s"
    # The online boards beside the page: the browser's run verified and seen from a second
    # browser, with the desktop game's on the same board (the service and the game of the
    # GCC build).
    if [[ -x build/ci/keystrike-server && -x build/ci/keystrike ]]; then
        t3=$SECONDS
        /usr/bin/python3 -B tests/web/online_boards_test.py build/web/dist \
            build/ci/keystrike-server build/ci/keystrike build/web/screenshots
        echo "online boards test in $(( SECONDS - t3 )) s"
    fi
    exit 0
fi
t0=$SECONDS
mkdir -p build
if ! ./web --tests >build/web-build.log 2>&1; then
    tail -n 80 build/web-build.log
    exit 1
fi
grep -E "^dist/ version|Building the WebAssembly|^  [a-z0-9_]+: [0-9]+ s$" build/web-build.log || true
echo "built in $(( SECONDS - t0 )) s"
source tools/web/env.sh
t1=$SECONDS
log=build/web/node-tests.log
# The long sweeps (label "long": word plates over 20 battles per level and screen shape, an
# hour of endless play) run natively in every configuration; under node, five times
# slower, one case of the sweep shows the same layout comes out of the WebAssembly build.
if ! ctest --test-dir build/web -j "${KEYSTRIKE_JOBS:-$(nproc)}" --output-on-failure \
        -LE long >"$log" 2>&1; then
    cat "$log"
    exit 1
fi
grep -E "tests passed|\(Skipped\)" "$log" || true
echo "unit tests under node in $(( SECONDS - t1 )) s"
# The static server of ./web --serve: what it serves, revalidation, slow and half-sent clients.
if ! /usr/bin/python3 -B tests/web/serve_test.py >build/web/serve-test.log 2>&1; then
    cat build/web/serve-test.log
    exit 1
fi
tail -n 1 build/web/serve-test.log
if [[ $part == all ]]; then
    exec "$0" browser
fi

#!/usr/bin/env bash
# Formatting check: the C++ lines changed since a base must be as the project's
# .clang-format puts them. Only changed lines of C++ files are checked (git clang-format;
# data such as the fuzz seeds stays as it is), so older code that nobody touches is never
# flagged. The base:
#   $KEYSTRIKE_FORMAT_BASE when set (any commit);
#   on a branch, the commit where it left main (uncommitted changes are included);
#   on main itself (CI on a fresh clone), the parent of the last commit.
set -euo pipefail
cd "$(dirname "$0")/../.."

base=${KEYSTRIKE_FORMAT_BASE:-}
if [[ -z $base ]]; then
    for ref in main origin/main; do
        if git rev-parse --verify -q "$ref^{commit}" >/dev/null; then
            base=$(git merge-base HEAD "$ref")
            break
        fi
    done
    if [[ -z $base || $base == "$(git rev-parse HEAD)" ]]; then
        if [[ $(git rev-parse --is-shallow-repository) == true ]] &&
            ! git rev-parse --verify -q HEAD~1 >/dev/null; then
            git fetch -q --deepen=1 2>/dev/null || true
        fi
        base=$(git rev-parse --verify -q HEAD~1 || true)
    fi
fi
if [[ -z $base ]]; then
    echo "format: no earlier commit to compare with (a clone of one commit); nothing to check"
    exit 0
fi

out=$(git clang-format --binary "${CLANG_FORMAT:-clang-format}" --extensions cpp,hpp,h,cc --diff "$base" -- src tests tools bench 2>&1) || true
if [[ $out == diff* ]]; then
    echo "$out"
    echo "format: these lines changed since $(git rev-parse --short "$base") are not formatted;" \
        "run: git clang-format $(git rev-parse --short "$base")" >&2
    exit 1
fi
echo "format: lines changed since $(git rev-parse --short "$base") are formatted"

#!/usr/bin/env bash
# The three fuzzers (saved state, preset files, audio path), built once in their clang tree and run
# side by side for SECONDS each (default 60), each into its own log, shown when all have ended:
#   scripts/fuzz-all.sh [SECONDS]
# Any finding fails the run (its input is in build-fuzz/findings*/, as the single scripts say).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/report.sh

seconds="${1:-60}"
scripts/fuzz-build.sh

fuzz_side_by_side() {
    local names=(state presets audio) pids=() failed=0 i
    for name in "${names[@]}"; do
        LUMBRA_FUZZ_BUILT=1 scripts/fuzz-"$name".sh "$seconds" > "build-fuzz/fuzz-$name.log" 2>&1 &
        pids+=($!)
    done
    for i in "${!names[@]}"; do
        if wait "${pids[$i]}"; then
            echo "--- ${names[$i]}: passed"; tail -n 12 "build-fuzz/fuzz-${names[$i]}.log"
        else
            echo "--- ${names[$i]}: FAILED"; cat "build-fuzz/fuzz-${names[$i]}.log"; failed=$((failed + 1))
        fi
    done
    echo "LUMBRA_TESTS ${#names[@]} $((${#names[@]} - failed))"
    [ "$failed" = 0 ]
}
timed_tests fuzz_side_by_side

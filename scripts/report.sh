# Sourced by the test scripts: times each build and test step of a stage and, when the test command
# runs them (LUMBRA_REPORT names its record file), notes the times, the tests each step ran and
# passed, and the compiler cache's hits, for the table scripts/test.sh prints at the end.
#   timed_build COMMAND...        a build step
#   timed_tests COMMAND...        a test step: its output is read for the count of tests it ran
#                                 (CTest's or GoogleTest's summary, or LUMBRA_TESTS lines)
#   stage_begin NAME / stage_end  around each stage (scripts/test.sh)

set -o pipefail
jobs="${LUMBRA_JOBS:-$(nproc)}"

report_line() {
    if [ -n "${LUMBRA_REPORT:-}" ]; then echo "$*" >> "$LUMBRA_REPORT"; fi
}

timed_build() {
    local start=$SECONDS
    "$@"
    report_line "build $((SECONDS - start))"
}

# The count of tests a step ran and passed, from the summary its runner prints.
count_tests() {
    local log="$1" total failed
    # Steps of our own (renders nulled, packages checked, runs side by side) say what they ran.
    if grep -q '^LUMBRA_TESTS ' "$log"; then
        sed -n 's/^LUMBRA_TESTS \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$log" | awk '{ r += $1; p += $2 } END { print r, p }'
        return
    fi
    total="$(sed -n 's/.*tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\).*/\2 \1/p' "$log" | tail -n 1)"
    if [ -n "$total" ]; then
        set -- $total
        echo "$1 $(($1 - $2))"
        return
    fi
    # GoogleTest programs run directly, one or several (their summaries add up).
    total="$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' "$log" | awk '{ n += $1 } END { if (NR) print n }')"
    if [ -n "$total" ]; then
        failed="$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\?, listed below.*/\1/p' "$log" | awk '{ n += $1 } END { print n + 0 }')"
        echo "$total $((total - failed))"
        return
    fi
}

timed_tests() {
    local start=$SECONDS log status=0 counts
    log="$(mktemp)"
    "$@" 2>&1 | tee "$log" || status=$?
    counts="$(count_tests "$log")"
    rm -f "$log"
    report_line "tests $((SECONDS - start)) ${counts:-0 0}"
    return "$status"
}

ccache_stat() {
    ccache --print-stats 2>/dev/null | awk -v key="$1" '$1 == key { print $2 }'
}

stage_begin() {
    stage_name="$1"
    stage_start=$SECONDS
    command -v ccache > /dev/null && ccache --zero-stats > /dev/null
    report_line "stage $stage_name"
    echo; echo "=== $stage_name ($(date +%H:%M:%S))"
}

stage_end() {
    local hits=0 misses=0
    if command -v ccache > /dev/null; then
        hits=$(( $(ccache_stat direct_cache_hit) + $(ccache_stat preprocessed_cache_hit) ))
        misses="$(ccache_stat cache_miss)"
    fi
    report_line "cache $hits $misses"
    report_line "wall $((SECONDS - stage_start))"
}

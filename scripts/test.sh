#!/usr/bin/env bash
# Runs every test on a fresh machine: installs the packages, builds everything in Release and runs
# CTest; makes the Debian package from that build and checks it; cross-builds for ARM64, runs its
# tests under qemu-aarch64, nulls its renders against x86-64's and checks its package
# (scripts/test-arm64.sh); runs the same tests as Release under AddressSanitizer and
# UndefinedBehaviorSanitizer; then fuzzes the saved-state loader, the preset-file reader and the
# audio path for 60 s each, side by side. Every build compiles through ccache with keys relative to
# the clone, so a second clone compiles almost nothing. Ends with a table of each stage's times,
# tests and cache hits.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/report.sh

scripts/install-deps-arm64.sh # the host's packages too

export LUMBRA_REPORT="$PWD/test-report.txt"
: > "$LUMBRA_REPORT"
run_start=$SECONDS
# The table is printed however the run ends: a failed run shows where its time went too.
trap 'status=$?; scripts/report-table.sh "$LUMBRA_REPORT" $((SECONDS - run_start)); exit $status' EXIT

stage_begin "Release build and tests"
scripts/configure.sh build
timed_build cmake --build build -j"$jobs"
timed_tests ctest --test-dir build --output-on-failure -j"$jobs"
stage_end

stage_begin "Debian package"
scripts/package.sh
stage_end

stage_begin "ARM64 build, tests under qemu, package"
scripts/test-arm64.sh
stage_end

stage_begin "Sanitizer build and tests"
scripts/sanitizer-tests.sh
stage_end

stage_begin "ThreadSanitizer build and tests"
scripts/thread-sanitizer-tests.sh
stage_end

stage_begin "Fuzzing, 3 x 60 s side by side"
scripts/fuzz-all.sh 60
stage_end

echo; echo "All tests passed"

#!/usr/bin/env bash
# Builds the unit and integration tests (and the module they load) with AddressSanitizer and
# UndefinedBehaviorSanitizer, leak checking on, and runs them: any report fails the run.
#   scripts/sanitizer-tests.sh            the CI run
#   LUMBRA_STATE_MUTATIONS=100000 scripts/sanitizer-tests.sh    the long damaged-state run
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/report.sh

scripts/configure.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRA_SANITIZE=address,undefined \
    -DLUMBRA_BUILD_BENCH=OFF
# Only what the tests run: their programs and what those load (the modules, lumbra-render, the
# widget sheet, the fuzz corpus replays); not the app or the fixture and corpus writers, which no
# test here calls.
# JUCE's LV2 helper runs at build time to write the bundle's TTL files; leaks of a build step are
# not the plug-in's.
ASAN_OPTIONS=detect_leaks=0 timed_build cmake --build build-asan -j"$jobs" --target lumbra_unit_tests \
    lumbra_vst3_tests lumbra_lv2_tests lumbra_lifetime_tests lumbra_thread_tests lumbra-widget-sheet \
    lumbra_audio_replay lumbra_preset_replay

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# use_tls=0: LeakSanitizer's walk of a loaded module's dynamic TLS reads a block glibc no longer
# describes and crashes at exit ("Tracer caught signal 11", "DTLS 7 at 0x5d6-0x1000016d8"): the
# built bundle loaded once by lumbra-render does it since the module grew. Without that walk,
# memory held only from TLS counts as leaked, which is stricter, not looser (glibc's own dlopen
# records are such, and suppressed in lsan.supp).
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0:use_tls=0"
timed_tests ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 1500 -E ClickFreeThroughHost

# The click table loads the module some 130 times in one process, switching Oversample and the
# host's bypass among them; LeakSanitizer's own walk of the threads' dynamic TLS then crashes at
# exit ("Tracer caught signal 11"), after every check has passed. Those tests run with every
# address and undefined-behaviour check, without the leak walk; every other test keeps it.
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
    timed_tests ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 1500 -R ClickFreeThroughHost

#!/usr/bin/env bash
# Builds the tests where threads meet with ThreadSanitizer and runs them: the instance-lifetime
# stress (instances of both formats made and freed on host threads, in pairs at the same moment,
# while the plug-in's message thread runs its timers) and the concurrency tests (the audio thread,
# the message thread and a host automation thread at once). Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/report.sh

scripts/configure.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRA_SANITIZE=thread \
    -DLUMBRA_BUILD_BENCH=OFF
# Only those two programs and what they load (the VST3 module and the LV2 bundle).
timed_build cmake --build build-tsan -j"$jobs" --target lumbra_lifetime_tests lumbra_thread_tests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=4:suppressions=$(pwd)/scripts/tsan.supp"
timed_tests ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 900 -L '^(lifetime|threads)$'

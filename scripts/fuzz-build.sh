#!/usr/bin/env bash
# Builds the libFuzzer targets in their one clang tree, build-fuzz (AddressSanitizer,
# UndefinedBehaviorSanitizer): the plug-in's library and JUCE are compiled once for all three.
#   scripts/fuzz-build.sh [TARGET...]     default: the three fuzzers
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/report.sh

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(lumbra_state_fuzzer lumbra_preset_fuzzer lumbra_audio_fuzzer)

CC=clang CXX=clang++ scripts/configure.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMBRA_SANITIZE=fuzzer-no-link,address,undefined -DLUMBRA_BUILD_FUZZERS=ON \
    -DLUMBRA_BUILD_TESTS=OFF -DLUMBRA_BUILD_BENCH=OFF -DLUMBRA_BUILD_TOOLS=OFF
timed_build cmake --build build-fuzz -j"$jobs" --target "${targets[@]}"

#!/usr/bin/env bash
# Builds the plug-in for ARM64 on this x86-64 machine (the VST3, the LV2 with its description, which
# JUCE writes by running the built plug-in, here under qemu, and the app), with lumbra-render, the
# unit tests and the package's files:
#   scripts/build-arm64.sh [BUILD_DIR]     default build-arm64
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps-arm64.sh # the host's packages too
build="${1:-build-arm64}"
scripts/configure.sh "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake -DLUMBRA_BUILD_BENCH=OFF
source scripts/report.sh
timed_build cmake --build "$build" -j"$jobs" --target VelbriLabsLumbra_VST3 VelbriLabsLumbra_LV2 VelbriLabsLumbra_Standalone \
    lumbra-render lumbra_unit_tests lumbra_package_files

#!/usr/bin/env bash
# Fuzzes the .vstpreset reader with libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer).
#   scripts/fuzz-presets.sh [SECONDS]     default 60
# Starts from the committed seed corpus (the factory bank as preset files); new corpus entries go
# to build-fuzz/corpus-preset, crashing inputs to build-fuzz/findings-preset (add those to
# tests/fuzz/regressions/preset, which CTest replays with the corpus).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"

# scripts/fuzz-all.sh builds the three at once and says so.
[ -n "${LUMBRA_FUZZ_BUILT:-}" ] || scripts/fuzz-build.sh lumbra_preset_fuzzer

mkdir -p build-fuzz/corpus-preset build-fuzz/findings-preset
for folder in tests/fuzz/corpus/preset tests/fuzz/regressions/preset; do
    [ ! -d "$folder" ] || cp -n "$folder"/* build-fuzz/corpus-preset/
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
build-fuzz/tests/fuzz/lumbra_preset_fuzzer build-fuzz/corpus-preset \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -dict=tests/fuzz/preset.dict -artifact_prefix=build-fuzz/findings-preset/ -print_final_stats=1

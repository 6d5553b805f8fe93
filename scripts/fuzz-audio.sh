#!/usr/bin/env bash
# Fuzzes the audio path with libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer): the
# fuzzer's bytes are a sequence of host calls on the processor (tests/fuzz/AudioPathFuzzer.cpp).
#   scripts/fuzz-audio.sh [SECONDS]     default 60
# Starts from the committed corpus (tests/fuzz/corpus/audio) and the earlier findings; new corpus
# entries go to build-fuzz/corpus-audio, crashing inputs to build-fuzz/findings-audio (add those to
# tests/fuzz/regressions/audio, which CTest replays with the corpus).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"

# scripts/fuzz-all.sh builds the three at once and says so.
[ -n "${LUMBRA_FUZZ_BUILT:-}" ] || scripts/fuzz-build.sh lumbra_audio_fuzzer

mkdir -p build-fuzz/corpus-audio build-fuzz/findings-audio
for folder in tests/fuzz/corpus/audio tests/fuzz/regressions/audio; do
    [ ! -d "$folder" ] || cp -n "$folder"/* build-fuzz/corpus-audio/
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
build-fuzz/tests/fuzz/lumbra_audio_fuzzer build-fuzz/corpus-audio \
    -max_total_time="$seconds" -max_len=4096 -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix=build-fuzz/findings-audio/ -print_final_stats=1

#!/usr/bin/env bash
# The ARM64 build, checked on this x86-64 machine after the Release build in build/:
#  - cross-built (scripts/build-arm64.sh): the VST3, the LV2, the app, lumbra-render, the unit tests;
#  - the unit tests under qemu-aarch64, on the NEON path, and the kernel and stage tests again on the
#    plain path (the two paths ARM64 has). Two tests run only their first case here: the idle
#    zeroing's wake at six more moments and every preset's sanity on four signals (most of the
#    suite's emulated minutes); they run in full on x86-64, in Release and under the sanitizers;
#  - the defaults and every factory preset rendered by the ARM64 VST3 (through JUCE's VST3 hosting in
#    the ARM64 lumbra-render) and nulled against the x86-64 SSE2 render, within -100 dBFS;
#  - its Debian package, made and checked as the x86-64 one (fields, files, lintian, the packaged
#    bundles rendering like the built ones).
# Emulated timings mean nothing, so no benchmark runs here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/report.sh
build=build-arm64
run=(qemu-aarch64-static)
stage() { echo; echo "--- $1 ($(date +%H:%M:%S))"; }

stage "ARM64 cross build"
scripts/build-arm64.sh "$build"

stage "ARM64 unit tests under qemu-aarch64: NEON, and the kernel and stage tests on the plain path, side by side"
long_cases="FactoryPresets.EveryPresetIsSaneOnToneDrumAndVoiceSignalsAt44And96kHz"
for moment in 1 2 3 4 5 6; do
    long_cases+=":AtOnceMidwayAndAfter/IdleZeroing.WakeSoundsAsIfEveryLineWereZeroedAtOnce/$moment"
done
kernel_tests="$(sed -n 's/^set(lumbra_path_kernel_tests "\(.*\)")$/\1/p' tests/CMakeLists.txt)"
[ -n "$kernel_tests" ] || { echo "no kernel test filter in tests/CMakeLists.txt"; exit 1; }
# Each emulated run is one process on one core: the two run at once, each into its own log.
unit_tests() {
    LUMBRA_SIMD=neon "${run[@]}" "$build/tests/lumbra_unit_tests" --gtest_brief=1 "--gtest_filter=-$long_cases" \
        > "$build/unit-tests-neon.log" 2>&1 &
    local neon=$!
    LUMBRA_SIMD=scalar "${run[@]}" "$build/tests/lumbra_unit_tests" --gtest_brief=1 "--gtest_filter=$kernel_tests" \
        > "$build/unit-tests-plain.log" 2>&1 &
    local plain=$!
    local failed=0
    wait "$neon" || failed=1
    wait "$plain" || failed=1
    for path in neon plain; do
        echo "--- on the $path path"
        cat "$build/unit-tests-$path.log"
    done
    return "$failed"
}
timed_tests unit_tests

stage "ARM64 renders against x86-64's"
work="$build/renders-against-x86-64"
rm -rf "$work" && mkdir -p "$work"
x86_render=build/tools/lumbra-render
x86_bundle="build/VelbriLabsLumbra_artefacts/Release/VST3/VelbriLabs Lumbra.vst3"
arm_bundle="$build/VelbriLabsLumbra_artefacts/Release/VST3/VelbriLabs Lumbra.vst3"
"$x86_render" generate --out "$work/signal.wav" --seconds 2 > /dev/null
presets=("")
while IFS= read -r name; do presets+=("$name"); done < <("$x86_render" presets --plugin "$x86_bundle" \
    | sed -n 's/^[A-Za-z]* | \([^|]*\) | .*/\1/p')
[ "${#presets[@]}" -gt 1 ] || { echo "no factory presets listed"; exit 1; }
# One preset's renders on both machines, nulled; its files named for its place in the list.
render_and_null() {
    local index="$1" preset="$2" chosen=() result
    [ -n "$preset" ] && chosen=(--preset "$preset")
    LUMBRA_SIMD=sse2 "$x86_render" render --plugin "$x86_bundle" --in "$work/signal.wav" --out "$work/$index-x86-64.wav" \
        "${chosen[@]}" --block 64 > /dev/null || { echo "${preset:-defaults}: the x86-64 render failed"; return 1; }
    "${run[@]}" "$build/tools/lumbra-render" render --plugin "$arm_bundle" --in "$work/signal.wav" --out "$work/$index-arm64.wav" \
        "${chosen[@]}" --block 64 > /dev/null || { echo "${preset:-defaults}: the ARM64 render failed"; return 1; }
    result="$("$x86_render" null --in "$work/$index-arm64.wav" --against "$work/$index-x86-64.wav" --below -100)" \
        || { echo "${preset:-defaults}: $result (differs)"; return 1; }
    echo "${preset:-defaults}: $result" > "$work/$index.result"
}
renders() {
    local index=0
    for preset in "${presets[@]}"; do
        render_and_null "$index" "$preset" &
        index=$((index + 1))
        # As many renders at once as the machine has cores.
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    done
    wait
    cat "$work"/*.result 2>/dev/null || true
    local nulled failed
    nulled="$(ls "$work"/*.result 2>/dev/null | wc -l)"
    failed=$((${#presets[@]} - nulled))
    echo "LUMBRA_TESTS ${#presets[@]} $nulled"
    [ "$failed" = 0 ] || { echo "$failed ARM64 render(s) differ from x86-64's or did not render"; return 1; }
}
timed_tests renders

stage "ARM64 Debian package, checked"
scripts/package.sh "$build" arm64

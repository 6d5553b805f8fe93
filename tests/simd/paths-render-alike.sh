#!/usr/bin/env bash
# Every vector path renders what the reference path renders: the defaults and each factory preset
# through the built plug-in (at 48 kHz in blocks of 64, and at 44.1 kHz in blocks of 511), each path
# forced by LUMBRA_SIMD and nulled against the reference within -100 dBFS; and the click table's
# sequences print the same table.
#   paths-render-alike.sh RENDER_TOOL BUNDLE WORK_DIR REFERENCE_PATH OTHER_PATH...
set -euo pipefail
render=$1 bundle=$2 work=$3 reference=$4
shift 4
mkdir -p "$work"
"$render" generate --out "$work/signal.wav" --seconds 3 > /dev/null

presets=("")
while IFS= read -r name; do presets+=("$name"); done < <("$render" presets --plugin "$bundle" \
    | sed -n 's/^[A-Za-z]* | \([^|]*\) | .*/\1/p')
[[ ${#presets[@]} -gt 1 ]] || { echo "no factory presets listed"; exit 1; }

renderOn() { # path preset rate block out
    local preset=()
    [[ -n $2 ]] && preset=(--preset "$2")
    LUMBRA_SIMD=$1 "$render" render --plugin "$bundle" --in "$work/signal.wav" --out "$5" "${preset[@]}" \
        --rate "$3" --block "$4" > /dev/null
}

failures=0 renders=0
for settings in "48000 64" "44100 511"; do
    read -r rate block <<< "$settings"
    for preset in "${presets[@]}"; do
        renderOn "$reference" "$preset" "$rate" "$block" "$work/reference.wav"
        for path in "$@"; do
            renderOn "$path" "$preset" "$rate" "$block" "$work/$path.wav"
            renders=$((renders + 1))
            if ! result=$("$render" null --in "$work/$path.wav" --against "$work/reference.wav" --below -100); then
                echo "$path, ${preset:-defaults}, $rate Hz, blocks of $block: $result"
                failures=$((failures + 1))
            fi
        done
    done
done

LUMBRA_SIMD=$reference "$render" clicks --plugin "$bundle" --block 64 > "$work/clicks-$reference.txt"
for path in "$@"; do
    LUMBRA_SIMD=$path "$render" clicks --plugin "$bundle" --block 64 > "$work/clicks-$path.txt"
    if ! diff -q "$work/clicks-$reference.txt" "$work/clicks-$path.txt" > /dev/null; then
        echo "$path: the click table differs from $reference's"
        diff "$work/clicks-$reference.txt" "$work/clicks-$path.txt" || true
        failures=$((failures + 1))
    fi
done

echo "$renders renders on $# paths against $reference: $failures failures; click tables compared"
[[ $failures == 0 ]]

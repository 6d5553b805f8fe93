#!/usr/bin/env bash
# Every vector path renders what the reference path renders: the defaults and each factory preset
# through the built plug-in (at 48 kHz in blocks of 64, and at 44.1 kHz in blocks of 511), each path
# forced by LUMBRA_SIMD and nulled against the reference within -100 dBFS; and the click table's
# sequences within their limits on every path, in the very table of the reference on a path whose
# renders were all identical to it. Prints each path's largest difference.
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
declare -A worst identical
for path in "$@"; do worst[$path]="none"; identical[$path]=1; done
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
            if [[ $result != *identical* ]]; then
                identical[$path]=0
                db=$(sed -n 's/.*largest difference \(-\?[0-9.]*\) dBFS.*/\1/p' <<< "$result")
                if [[ -n $db ]] && { [[ ${worst[$path]} == none ]] || awk -v a="$db" -v b="${worst[$path]}" 'BEGIN { exit !(a > b) }'; }; then
                    worst[$path]=$db
                fi
            fi
        done
    done
done

LUMBRA_SIMD=$reference "$render" clicks --plugin "$bundle" --block 64 > "$work/clicks-$reference.txt"
for path in "$@"; do
    if ! LUMBRA_SIMD=$path "$render" clicks --plugin "$bundle" --block 64 > "$work/clicks-$path.txt"; then
        echo "$path: a control clicks past its limit"
        cat "$work/clicks-$path.txt"
        failures=$((failures + 1))
    elif [[ ${identical[$path]} == 1 ]] && ! diff -q "$work/clicks-$reference.txt" "$work/clicks-$path.txt" > /dev/null; then
        echo "$path: renders identical to $reference's, yet the click table differs"
        diff "$work/clicks-$reference.txt" "$work/clicks-$path.txt" || true
        failures=$((failures + 1))
    fi
    if [[ ${identical[$path]} == 1 ]]; then
        echo "$path: every render identical to $reference's, and the click table"
    else
        echo "$path: largest difference from $reference ${worst[$path]} dBFS; every click within its limit"
    fi
done

echo "$renders renders on $# paths against $reference: $failures failures"
[[ $failures == 0 ]]

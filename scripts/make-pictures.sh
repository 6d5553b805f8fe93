#!/usr/bin/env bash
# Re-makes every picture of the README and the manual from this clone's code:
#   scripts/make-pictures.sh [BUILD_DIR]        (default: build; configured in Release if new)
# It builds the plug-in and lumbra-render, measures the strip's curves through the built plug-in
# into docs/curves/*.csv (the CTest test PictureCurves compares them with a fresh measurement), takes
# the window snapshots (docs/editor.png, docs/editor-200.png, the smallest window and 200 % on a
# small screen) on a virtual X display, and draws docs/pictures/*.png from them with matplotlib.
# About a minute after a warm build.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build}"
scripts/install-deps.sh

[ -f "$build_dir/CMakeCache.txt" ] || scripts/configure.sh "$build_dir"
cmake --build "$build_dir" -j"$(nproc)" --target VelbriLabsLumbra_VST3 lumbra-render

render="$build_dir/tools/lumbra-render"
"$render" curves --out docs/curves

# The snapshots: a -6 dBFS tone through the Lead Vocal Plate preset, edited, with a click on slot B
# and back on A so the undo button is lit; at 100 % and at 200 % (a larger screen, the clicks at
# twice their coordinates).
snapshot_settings=(--tone -6 --preset "Lead Vocal Plate" --set compAmount=60 --set compMode=Squash --set lowCutEnabled=on
    --set lowCutFreq=100 --set keyFilter=2)
xvfb-run -a -s "-screen 0 1600x1024x24" "$render" snapshot --out docs/editor.png \
    "${snapshot_settings[@]}" --click 561,45 --click 537,45
xvfb-run -a -s "-screen 0 2560x1440x24" "$render" snapshot --out docs/editor-200.png --zoom 200 \
    "${snapshot_settings[@]}" --click 1122,90 --click 1074,90
# The smallest window, and 200 % asked for on a screen too small for it (it opens at 125 %).
xvfb-run -a -s "-screen 0 1600x1000x24" "$render" snapshot --out docs/pictures/window-smallest.png \
    --width 960 --height 474 --tone -6 --preset "Backing Vocal Wash"
xvfb-run -a -s "-screen 0 1600x1000x24" "$render" snapshot --out docs/pictures/window-200-on-small-screen.png \
    --zoom 200 --tone -6 --preset "Backing Vocal Wash"

layout="$(mktemp --suffix=.csv)"
trap 'rm -f "$layout"' EXIT
"$render" layout > "$layout"
/usr/bin/python3 scripts/draw-pictures.py docs/curves docs/pictures docs/editor.png "$layout"

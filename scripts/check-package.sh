#!/usr/bin/env bash
# Checks a built package without installing it on this machine:
#   scripts/check-package.sh PACKAGE.deb BUILD_DIR [ARCHITECTURE]
# its fields and contents against what it must hold, lintian (no errors), and the bundles extracted
# from it loaded and rendered through lumbra-render in both formats, nulling against the build's own.
# ARCHITECTURE (default: this machine's) is the package's; an arm64 package's programs run here
# under qemu-aarch64-static.
set -euo pipefail
cd "$(dirname "$0")/.."
deb="$1"
build="$2"
arch="${3:-$(dpkg --print-architecture)}"
run=()
[ "$arch" = "$(dpkg --print-architecture)" ] || run=(qemu-aarch64-static)
artefacts="$build/VelbriLabsLumbra_artefacts/Release"
render="$build/tools/lumbra-render"
release="$(sed -n 's/^## \[\([0-9.]*\)\].*/\1/p' CHANGELOG.md | head -n 1)"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = velbrilabs-lumbra ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$release" ] || fail "Version is '$(field Version)', the changelog's newest release is $release"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = sound ] || fail "Section is '$(field Section)'"
[ "$(basename "$deb")" = "velbrilabs-lumbra_${release}_${arch}.deb" ] || fail "file name $(basename "$deb")"
depends="$(field Depends)"
for library in libc6 libstdc++6 libfreetype6 libx11-6 libxtst6 libasound2; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library (worked out from the binaries): $depends"
done
field Maintainer | grep -q '<plugins@velbrilabs.com>' || fail "Maintainer is '$(field Maintainer)'"
echo "fields: $(field Package) $(field Version) $(field Architecture); Depends: $depends"

# The contents: every expected path (the VST3 library in the folder named for the package's machine), owned by root, and nothing outside /usr.
dpkg-deb --contents "$deb" > "$work/contents"
case "$(field Architecture)" in
    amd64) vst3_library_folder=x86_64-linux ;;
    arm64) vst3_library_folder=aarch64-linux ;;
    *) vst3_library_folder=unknown; fail "no VST3 library folder known for $(field Architecture)" ;;
esac
for path in "./usr/lib/vst3/VelbriLabs Lumbra.vst3/Contents/$vst3_library_folder/VelbriLabs Lumbra.so" \
            "./usr/lib/lv2/VelbriLabs Lumbra.lv2/manifest.ttl" "./usr/lib/lv2/VelbriLabs Lumbra.lv2/dsp.ttl" \
            "./usr/lib/lv2/VelbriLabs Lumbra.lv2/ui.ttl" "./usr/lib/lv2/VelbriLabs Lumbra.lv2/libVelbriLabs Lumbra.so" \
            ./usr/bin/velbrilabs-lumbra ./usr/bin/lumbra-render \
            ./usr/share/applications/velbrilabs-lumbra.desktop \
            ./usr/share/icons/hicolor/256x256/apps/velbrilabs-lumbra.png \
            ./usr/share/man/man1/lumbra-render.1.gz ./usr/share/man/man1/velbrilabs-lumbra.1.gz \
            ./usr/share/doc/velbrilabs-lumbra/copyright ./usr/share/doc/velbrilabs-lumbra/changelog.gz; do
    grep -qF " $path" "$work/contents" || fail "the package lacks $path"
done
# The factory bank where VST3 hosts' preset browsers look, one file per factory preset.
factory_files="$(grep -c ' \./usr/share/vst3/presets/velbrilabs/VelbriLabs Lumbra/[^/]*\.vstpreset$' "$work/contents" || true)"
[ "$factory_files" = 16 ] || fail "the package holds $factory_files factory .vstpreset files, not 16"
awk '{ print $2 }' "$work/contents" | grep -v '^root/root$' && fail "files not owned by root/root"
awk '{ $1 = $2 = $3 = $4 = $5 = ""; print }' "$work/contents" | sed 's/^ *//' | grep -v '^\./usr/\|^\./$' \
    && fail "files outside /usr"

# lintian: no errors. Each warning left is explained in docs/developing.md ("The Debian package").
command -v lintian > /dev/null || { echo "FAIL: lintian is not installed (scripts/install-deps.sh)"; exit 1; }
# Its exit status speaks too: 1 is lintian's own failure (nothing checked, maybe nothing printed),
# 2 an error found.
lintian_status=0
lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 || lintian_status=$?
cat "$work/lintian"
[ "$lintian_status" = 0 ] || fail "lintian exited with status $lintian_status (1: it could not check, 2: errors)"
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"

# The extracted files: the versions they report, then renders through both bundles against the build's.
dpkg-deb -x "$deb" "$work/root"
root="$work/root/usr"
# Every program and library is built for the package's machine.
case "$arch" in
    amd64) machine="Advanced Micro Devices X86-64" ;;
    arm64) machine="AArch64" ;;
    *) machine=unknown ;;
esac
for binary in "$root/lib/vst3/VelbriLabs Lumbra.vst3/Contents/$vst3_library_folder/VelbriLabs Lumbra.so" \
              "$root/lib/lv2/VelbriLabs Lumbra.lv2/libVelbriLabs Lumbra.so" "$root/bin/velbrilabs-lumbra" "$root/bin/lumbra-render"; do
    readelf -h "$binary" | grep -q "Machine: *$machine\$" || fail "$(basename "$binary") is not built for $machine"
done
[ "$("${run[@]}" "$root/bin/lumbra-render" --version)" = "lumbra-render $release" ] || fail "packaged lumbra-render --version"
# JUCE's LV2 helper writes the release's last two numbers as lv2:minorVersion and lv2:microVersion.
dsp_ttl="$root/lib/lv2/VelbriLabs Lumbra.lv2/dsp.ttl"
grep -qP "^\tlv2:minorVersion $(echo "$release" | cut -d. -f2) ;" "$dsp_ttl" || fail "the packaged LV2 bundle's lv2:minorVersion"
grep -qP "^\tlv2:microVersion $(echo "$release" | cut -d. -f3) ;" "$dsp_ttl" || fail "the packaged LV2 bundle's lv2:microVersion"
[ "$("${run[@]}" "$root/bin/velbrilabs-lumbra" --version 2>/dev/null | tail -n 1)" = "VelbriLabs Lumbra $release" ] \
    || fail "the packaged app's --version"
zcat "$root/share/doc/velbrilabs-lumbra/changelog.gz" | sed -n 1p | grep -qF "velbrilabs-lumbra ($release)" \
    || fail "the packaged changelog's newest entry"
grep -q '^License: GPL-3+$' "$root/share/doc/velbrilabs-lumbra/copyright" || fail "copyright lacks GPL-3+"
[ "$(grep -c '^License: OFL-1.1$' "$root/share/doc/velbrilabs-lumbra/copyright")" = 1 ] || fail "copyright lacks OFL-1.1"
desktop-file-validate "$root/share/applications/velbrilabs-lumbra.desktop" || fail "the menu entry does not validate"

"${run[@]}" "$render" generate --out "$work/signal.wav" --seconds 2 --rate 48000 > /dev/null
settings=(--set compAmount=60 --set spaceAMix=40 --set spaceAType=Hall --set echoMix=30 --set lowGain=3 --set outputTrim=-3)
for format in vst3 lv2; do
    case "$format" in
        vst3) packaged="$root/lib/vst3/VelbriLabs Lumbra.vst3"; built="$artefacts/VST3/VelbriLabs Lumbra.vst3" ;;
        lv2) packaged="$root/lib/lv2/VelbriLabs Lumbra.lv2"; built="$artefacts/LV2/VelbriLabs Lumbra.lv2" ;;
    esac
    if [ "$format" = vst3 ]; then
        "${run[@]}" "$render" info --plugin "$packaged" > "$work/info-$format.txt"
        grep -qx "version: $release" "$work/info-$format.txt" || fail "the packaged VST3 module's version"
    fi
    "${run[@]}" "$render" render --plugin "$packaged" --in "$work/signal.wav" --out "$work/packaged-$format.wav" "${settings[@]}" > /dev/null \
        || fail "the packaged $format bundle does not render"
    "${run[@]}" "$render" render --plugin "$built" --in "$work/signal.wav" --out "$work/built-$format.wav" "${settings[@]}" > /dev/null
    "${run[@]}" "$render" null --in "$work/packaged-$format.wav" --against "$work/built-$format.wav" --below -120 \
        || fail "the packaged $format bundle does not null against the build's"
done

if [ "$failures" -gt 0 ]; then
    echo "Package check: $failures failure(s)"
    exit 1
fi
echo "Package check passed: $deb"

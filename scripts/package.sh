#!/usr/bin/env bash
# Builds the Debian package from the Release build in build/ and checks it without installing it:
#   scripts/package.sh        ->  build/package/velbrilabs-lumbra_<version>_<arch>.deb
#   scripts/package.sh BUILD_DIR ARCH   the same from another build, for the architecture it was built
#                                       for (build-arm64 arm64: see scripts/test-arm64.sh)
# Installs the Debian packages the build needs first, like the other commands. The plug-in is not
# built a second time: only what the package carries is built (nothing, when
# the tests' Release build is already there), then CPack collects it.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
arch="${2:-$(dpkg --print-architecture)}"

source scripts/report.sh
scripts/install-deps.sh
[ -f "$build/CMakeCache.txt" ] || scripts/configure.sh "$build"
timed_build cmake --build "$build" -j"$jobs" --target VelbriLabsLumbra_VST3 VelbriLabsLumbra_LV2 \
    VelbriLabsLumbra_Standalone lumbra-render lumbra_package_files

make_and_check() {
    rm -rf "$build/package"
    (cd "$build" && cpack -G DEB --config CPackConfig.cmake > package.log 2>&1) || { cat "$build/package.log"; return 1; }
    deb="$(ls "$build"/package/velbrilabs-lumbra_*.deb)" || return 1
    echo "Built: $deb"
    # Called where a failure does not stop the script by itself: each is checked.
    scripts/check-package.sh "$deb" "$build" "$arch" || return 1
    echo "LUMBRA_TESTS 1 1"
}
timed_tests make_and_check

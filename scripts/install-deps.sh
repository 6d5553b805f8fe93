#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and benchmark, and any others
# named on the command line (scripts/install-deps-arm64.sh names the ARM64 build's).
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache git patch
    juce-modules-source libxsimd-dev
    libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev
    googletest libgtest-dev libbenchmark-dev
    xvfb x11-utils xauth imagemagick libxtst-dev python3 python3-pil python3-matplotlib
    clang libclang-rt-14-dev
    libasound2-dev libjack-jackd2-dev lilv-utils sordi lv2-dev
    ardour
    dpkg-dev fakeroot lintian desktop-file-utils
    jackd2 jalv
    "$@"
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The compiler cache holds every tree the test command builds (Release, ARM64, the sanitizers, the
# fuzzers): about 1.1 GB compressed for one commit. At 20 GB it keeps those of many commits, so
# moving between branches compiles little; a larger size a user set is kept.
wanted_cache=$((20 * 1024 * 1024 * 1024))
if [ "$(numfmt --from=iec "$(ccache --get-config max_size)")" -lt "$wanted_cache" ]; then
    ccache --max-size 20G > /dev/null
fi

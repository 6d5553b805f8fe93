#!/usr/bin/env bash
# Installs what building for ARM64 on this x86-64 Debian machine needs (through scripts/install-deps.sh, with
# the host's own): the cross compiler, the arm64 development packages (multiarch), and qemu-user-static, registered
# with the kernel (binfmt_misc) so the ARM64 programs the build runs start as if native.
set -euo pipefail

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

dpkg --print-foreign-architectures | grep -qx arm64 || { $sudo dpkg --add-architecture arm64; $sudo apt-get update -qq; }
"$(dirname "$0")/install-deps.sh" \
    g++-aarch64-linux-gnu qemu-user-static binfmt-support libstdc++6:arm64 \
    libfreetype-dev:arm64 libx11-dev:arm64 libxrandr-dev:arm64 libxinerama-dev:arm64 libxcursor-dev:arm64 \
    libxext-dev:arm64 libxtst-dev:arm64 libasound2-dev:arm64 libpng-dev:arm64 libjpeg-dev:arm64 zlib1g-dev:arm64 libgtest-dev:arm64

# In a container the kernel's binfmt_misc may not be mounted yet.
[ -e /proc/sys/fs/binfmt_misc/register ] || $sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || true
$sudo update-binfmts --enable qemu-aarch64 > /dev/null 2>&1 || true

# Cross-compiling for ARM64 Linux on a Debian x86-64 machine: Debian's g++-aarch64-linux-gnu and the
# arm64 development packages (multiarch: headers in /usr/include, libraries in
# /usr/lib/aarch64-linux-gnu). JUCE's CMake package and its juceaide are the machine's own, as they
# run at build time. Programs built for ARM64 run through qemu-aarch64-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)

# GCC fuses a multiply and an add on ARM64 where x86-64 rounds twice: values worked out from the
# same numbers would differ by a rounding (a parameter's default of 0 dB came out 3.6e-7). Fused
# operations are the kernels' own choice, not the compiler's.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")

# JUCE's package holds a host tool; xsimd's only headers: both are found where the host keeps them.
execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE lumbra_build_multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(JUCE_DIR "/usr/lib/${lumbra_build_multiarch}/cmake/JUCE-7.0.5" CACHE PATH "")
set(xsimd_DIR "/usr/lib/${lumbra_build_multiarch}/cmake/xsimd" CACHE PATH "")

# pkg-config reads the arm64 packages' descriptions.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

#pragma once

#include "dsp/simd/KernelTable.h"

#include <optional>
#include <string_view>
#include <vector>

// Which vector path the kernels take. On x86-64 it is chosen once, when the library loads, from what
// the processor has (AVX2 with FMA, else SSE2, which every x86-64 has; AVX-512 measures no faster
// here, so it is taken only when asked for); on ARM64 it is NEON. The environment variable LUMBRA_SIMD (scalar, sse2, avx2, avx512 or neon) asks for another
// path the processor has, for tests, benchmarks and anyone who suspects one.
namespace simd
{
enum class Path
{
    scalar,
    sse2,
    avx2,
    avx512,
    neon
};

const char* nameOf (Path path) noexcept;
std::optional<Path> pathNamed (std::string_view name) noexcept;

// The paths built into this library that this processor can run, plainest first.
std::vector<Path> pathsHere();

Path activePath() noexcept;

// Takes `path` from now on (not while audio runs); false, and nothing changes, where it is not here.
bool usePath (Path path) noexcept;

// The kernels of the path in force.
const KernelTable& kernels() noexcept;
} // namespace simd

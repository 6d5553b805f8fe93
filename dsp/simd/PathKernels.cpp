// One path's table of kernels. The build compiles this file once per path, each time with that
// path's instruction set and its LUMBRA_SIMD_PATH_ definition (cmake/SimdPaths.cmake); compiled
// plainly it is the table of the path every processor of the machine has.
#include "dsp/kernels/CompressorGain.h"
#include "dsp/kernels/HighPassLoops.h"
#include "dsp/kernels/ReverbLoops.h"
#include "dsp/simd/KernelTable.h"

namespace
{
void compressorGains (const float* envelope, float threshold, float inverse, float exponent, float* gains,
                      int numSamples) noexcept
{
    compressorGain::compute (envelope, threshold, inverse, exponent, gains, numSamples);
}

void compressorGainsGliding (const float* envelope, const float* inverse, const float* exponent, bool exponentGlides,
                             float* gains, int numSamples) noexcept
{
    compressorGain::computeGliding (envelope, inverse, exponent, exponentGlides, gains, numSamples);
}

constexpr KernelTable table {
    ! simd::fusesMultiplyAdd,
    reverbLoops::takeInput, reverbLoops::sumCombs, reverbLoops::dampCombs, reverbLoops::allPass,
    reverbLoops::mixStereo, compressorGains,        compressorGainsGliding,     highPassLoops::pairAtRest,
};
} // namespace

#if defined(LUMBRA_SIMD_PATH_SCALAR)
extern const KernelTable scalarKernels;
const KernelTable scalarKernels = table;
#elif defined(LUMBRA_SIMD_PATH_AVX512)
extern const KernelTable avx512Kernels;
const KernelTable avx512Kernels = table;
#elif defined(LUMBRA_SIMD_PATH_AVX2)
extern const KernelTable avx2Kernels;
const KernelTable avx2Kernels = table;
#elif defined(__x86_64__) || defined(_M_X64)
extern const KernelTable sse2Kernels;
const KernelTable sse2Kernels = table;
#elif defined(__aarch64__)
extern const KernelTable neonKernels;
const KernelTable neonKernels = table;
#endif

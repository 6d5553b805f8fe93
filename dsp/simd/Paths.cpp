#include "dsp/simd/Paths.h"

#include <atomic>
#include <cstdlib>

// Each path's table, from its own compilation of PathKernels.cpp.
extern const KernelTable scalarKernels;
#if defined(__x86_64__) || defined(_M_X64)
extern const KernelTable sse2Kernels;
extern const KernelTable avx2Kernels;
extern const KernelTable avx512Kernels;
#elif defined(__aarch64__)
extern const KernelTable neonKernels;
#endif

namespace simd
{
namespace
{
struct Entry
{
    Path path;
    const KernelTable* table;
};

constexpr Entry entries[] = {
    { Path::scalar, &scalarKernels },
#if defined(__x86_64__) || defined(_M_X64)
    { Path::sse2, &sse2Kernels },
    { Path::avx2, &avx2Kernels },
    { Path::avx512, &avx512Kernels },
#elif defined(__aarch64__)
    { Path::neon, &neonKernels },
#endif
};

bool processorHas (Path path) noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    __builtin_cpu_init(); // may run before the library's other constructors
    switch (path)
    {
        case Path::scalar:
        case Path::sse2: return true;
        case Path::avx2: return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case Path::avx512:
            return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        case Path::neon: return false;
    }
    return false;
#else
    return path == Path::scalar || path == Path::neon;
#endif
}

const Entry* entryOf (Path path) noexcept
{
    for (const auto& entry : entries)
        if (entry.path == path)
            return processorHas (path) ? &entry : nullptr;
    return nullptr;
}

// The fastest path here, unless LUMBRA_SIMD names another path that is. AVX-512 is taken only when
// asked for: the kernels' work comes in tiles of eight, and it measures no faster than AVX2.
const Entry* chooseAtLoad() noexcept
{
    const Entry* chosen = &entries[0];

    for (const auto& entry : entries)
        if (entry.path != Path::scalar && entry.path != Path::avx512 && processorHas (entry.path))
            chosen = &entry;

    if (const auto* asked = std::getenv ("LUMBRA_SIMD"))
        if (const auto path = pathNamed (asked))
            if (const auto* entry = entryOf (*path))
                chosen = entry;

    return chosen;
}

std::atomic<const Entry*> active { nullptr };

const Entry& activeEntry() noexcept
{
    auto* entry = active.load (std::memory_order_relaxed);

    if (entry == nullptr) // the first call: every caller chooses the same
    {
        entry = chooseAtLoad();
        active.store (entry, std::memory_order_relaxed);
    }

    return *entry;
}

// Chosen when the library loads, so no audio thread makes the choice.
[[maybe_unused]] const bool chosenAtLoad = (activeEntry(), true);
} // namespace

const char* nameOf (Path path) noexcept
{
    switch (path)
    {
        case Path::scalar: return "scalar";
        case Path::sse2: return "sse2";
        case Path::avx2: return "avx2";
        case Path::avx512: return "avx512";
        case Path::neon: return "neon";
    }
    return "?";
}

std::optional<Path> pathNamed (std::string_view name) noexcept
{
    for (const auto path : { Path::scalar, Path::sse2, Path::avx2, Path::avx512, Path::neon })
        if (name == nameOf (path))
            return path;
    return std::nullopt;
}

std::vector<Path> pathsHere()
{
    std::vector<Path> here;
    for (const auto& entry : entries)
        if (processorHas (entry.path))
            here.push_back (entry.path);
    return here;
}

Path activePath() noexcept { return activeEntry().path; }

bool usePath (Path path) noexcept
{
    const auto* entry = entryOf (path);
    if (entry == nullptr)
        return false;

    active.store (entry, std::memory_order_relaxed);
    return true;
}

const KernelTable& kernels() noexcept { return *activeEntry().table; }
} // namespace simd

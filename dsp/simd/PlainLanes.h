#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Four values in plain C++, one after another: the plain path's vector. It does, lane by lane, the
// same IEEE operations as the vector paths, so a kernel written once gives the same numbers on it,
// on any processor, with no instruction set's help (and no dependence on one for a test to check).
namespace plain
{
struct Mask
{
    static constexpr std::size_t size = 4;
    bool v[4] {};

    Mask() = default;
    explicit Mask (bool all) noexcept : v { all, all, all, all } {}

    friend Mask operator|| (const Mask& a, const Mask& b) noexcept
    {
        Mask r;
        for (std::size_t k = 0; k < size; ++k)
            r.v[k] = a.v[k] || b.v[k];
        return r;
    }
};

template <typename T>
struct Lanes
{
    static constexpr std::size_t size = 4;
    T v[4] {};

    Lanes() = default;
    Lanes (T all) noexcept : v { all, all, all, all } {}
    Lanes (T a, T b, T c, T d) noexcept : v { a, b, c, d } {}

    static Lanes load_unaligned (const T* p) noexcept { return { p[0], p[1], p[2], p[3] }; }
    static Lanes load_aligned (const T* p) noexcept { return load_unaligned (p); }
    void store_unaligned (T* p) const noexcept { std::memcpy (p, v, sizeof v); }
    void store_aligned (T* p) const noexcept { store_unaligned (p); }
    T get (std::size_t k) const noexcept { return v[k]; }

    // op applied lane by lane, into lanes of values or a mask.
    template <typename Result, typename Op>
    static Result lanewise (const Lanes& a, const Lanes& b, Op op) noexcept
    {
        Result r;
        for (std::size_t k = 0; k < size; ++k)
            r.v[k] = op (a.v[k], b.v[k]);
        return r;
    }

    template <typename Op>
    friend Lanes each (const Lanes& a, const Lanes& b, Op op) noexcept
    {
        return lanewise<Lanes> (a, b, op);
    }

    friend Lanes operator+ (const Lanes& a, const Lanes& b) noexcept { return each (a, b, [] (T x, T y) { return T (x + y); }); }
    friend Lanes operator- (const Lanes& a, const Lanes& b) noexcept { return each (a, b, [] (T x, T y) { return T (x - y); }); }
    friend Lanes operator* (const Lanes& a, const Lanes& b) noexcept { return each (a, b, [] (T x, T y) { return T (x * y); }); }
    friend Lanes operator/ (const Lanes& a, const Lanes& b) noexcept { return each (a, b, [] (T x, T y) { return T (x / y); }); }
    friend Mask operator< (const Lanes& a, const Lanes& b) noexcept { return lanewise<Mask> (a, b, [] (T x, T y) { return x < y; }); }
    friend Mask operator> (const Lanes& a, const Lanes& b) noexcept { return lanewise<Mask> (a, b, [] (T x, T y) { return x > y; }); }

    // Bitwise operations on the lanes' bits, floats included.
    friend Lanes operator& (const Lanes& a, const Lanes& b) noexcept { return bitwise (a, b, [] (std::uint32_t x, std::uint32_t y) { return x & y; }); }
    friend Lanes operator| (const Lanes& a, const Lanes& b) noexcept { return bitwise (a, b, [] (std::uint32_t x, std::uint32_t y) { return x | y; }); }
    friend Lanes operator^ (const Lanes& a, const Lanes& b) noexcept { return bitwise (a, b, [] (std::uint32_t x, std::uint32_t y) { return x ^ y; }); }

    // Shifts of whole-number lanes: arithmetic for signed lanes, logical for unsigned, as the vector paths'.
    friend Lanes operator<< (const Lanes& a, int n) noexcept
    {
        Lanes r;
        for (std::size_t k = 0; k < size; ++k)
            r.v[k] = static_cast<T> (static_cast<std::uint32_t> (a.v[k]) << n);
        return r;
    }

    friend Lanes operator>> (const Lanes& a, int n) noexcept
    {
        Lanes r;
        for (std::size_t k = 0; k < size; ++k)
            r.v[k] = static_cast<T> (a.v[k] >> n);
        return r;
    }

private:
    template <typename Op>
    static Lanes bitwise (const Lanes& a, const Lanes& b, Op op) noexcept
    {
        static_assert (sizeof (T) == 4);
        Lanes r;
        for (std::size_t k = 0; k < size; ++k)
        {
            std::uint32_t x, y;
            std::memcpy (&x, &a.v[k], 4);
            std::memcpy (&y, &b.v[k], 4);
            const auto z = op (x, y);
            std::memcpy (&r.v[k], &z, 4);
        }
        return r;
    }
};

// The same bits read as lanes of another type.
template <typename To, typename From>
Lanes<To> bitCast (const Lanes<From>& from) noexcept
{
    static_assert (sizeof (To) == sizeof (From));
    Lanes<To> to;
    std::memcpy (to.v, from.v, sizeof to.v);
    return to;
}

template <typename T>
Lanes<T> select (const Mask& mask, const Lanes<T>& whereSet, const Lanes<T>& elsewhere) noexcept
{
    Lanes<T> r;
    for (std::size_t k = 0; k < 4; ++k)
        r.v[k] = mask.v[k] ? whereSet.v[k] : elsewhere.v[k];
    return r;
}

// As the vector instructions: the second value where either is NaN.
inline Lanes<float> min (const Lanes<float>& a, const Lanes<float>& b) noexcept
{
    return each (a, b, [] (float x, float y) { return x < y ? x : y; });
}

inline Lanes<float> max (const Lanes<float>& a, const Lanes<float>& b) noexcept
{
    return each (a, b, [] (float x, float y) { return x > y ? x : y; });
}

inline Lanes<float> sqrt (const Lanes<float>& a) noexcept
{
    return each (a, a, [] (float x, float) { return std::sqrt (x); });
}

// Rounded to the nearest whole number, ties to even (the processor's default rounding).
inline Lanes<std::int32_t> nearestInts (const Lanes<float>& a) noexcept
{
    Lanes<std::int32_t> r;
    for (std::size_t k = 0; k < 4; ++k)
        r.v[k] = static_cast<std::int32_t> (std::nearbyint (a.v[k]));
    return r;
}

inline Lanes<float> toFloats (const Lanes<std::int32_t>& a) noexcept
{
    Lanes<float> r;
    for (std::size_t k = 0; k < 4; ++k)
        r.v[k] = static_cast<float> (a.v[k]);
    return r;
}
} // namespace plain

#pragma once

#include "dsp/kernels/HighPassBlockDesign.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// One second-order high-pass section as a state-variable filter in trapezoidal form: the bilinear
// transform of the analog s^2 / (s^2 + s k w + w^2), prewarped so its corner lands exactly. Its
// memories are the analog circuit's own, so the corner and the damping may move every sample
// without the ringing or blow-ups of a biquad whose coefficients move. It computes in double: at a
// low corner and a high rate (20 Hz at 96 kHz, where tan (pi f / rate) is 0.00065) the memories'
// steps fall below a float's resolution, and the response far below the corner goes wrong.
struct HighPassDesign
{
    double k = 1.41421356; // 1 / Q
    double a1 = 1.0, a2 = 0.0, a3 = 0.0;

    // `warp` is tan (pi corner / rate), from highPassWarp.
    static HighPassDesign of (double warp, double k) noexcept
    {
        HighPassDesign design;
        design.k = k;
        design.a1 = 1.0 / (1.0 + warp * (warp + k));
        design.a2 = warp * design.a1;
        design.a3 = warp * design.a2;
        return design;
    }
};

// The prewarped corner, tan (pi f / rate), with the corner kept below 0.45 of the rate so that a
// low host rate never puts it at or beyond Nyquist.
inline double highPassWarp (double cornerHz, double sampleRate) noexcept
{
    const auto corner = juce::jlimit (1.0, 0.45 * sampleRate, cornerHz);
    return std::tan (juce::MathConstants<double>::pi * corner / sampleRate);
}

// 1 / Q of Butterworth sections: one alone (12 dB per octave), and the pair of a 24 dB cascade.
constexpr double butterworthDamping = 1.4142135623730951;
constexpr double butterworthPairDamping[2] = { 1.8477590650225735, 0.7653668647301796 };

// One channel's memory of a section: the state-variable filter's two memories, and the last two
// samples in and out, from which a section at rest runs on in blocks (HighPassBlocks.h).
struct HighPassMemory
{
    double s1 = 0.0, s2 = 0.0;
    HighPassHistory history;

    float process (const HighPassDesign& d, float input) noexcept
    {
        const auto x = static_cast<double> (input);
        const auto v3 = x - s2;
        const auto v1 = d.a1 * s1 + d.a2 * v3;
        const auto v2 = s2 + d.a2 * s1 + d.a3 * v3;
        s1 = 2.0 * v1 - s1;
        s2 = 2.0 * v2 - s2;
        const auto y = x - d.k * v1 - v2;
        history = { x, history.in1, y, history.out1 };
        return static_cast<float> (y);
    }

    // A memory too small to matter becomes exactly zero, as JUCE's filters do after a block.
    void snapToZero() noexcept
    {
        for (auto* value : { &s1, &s2, &history.out1, &history.out2 })
            if (std::abs (*value) < 1.0e-15)
                *value = 0.0;
    }
};

#pragma once

// A high-pass section at rest as the coefficients of a block of four samples (see HighPassBlocks.h).
// The section is b0 (1 - z^-1)^2 / (1 + c1 z^-1 + c2 z^-2): each of four outputs comes straight
// from u, the inputs' second difference (x - 2 x[-1] + x[-2]), and the two outputs before the four,
// so the outputs are all the block hands on.
struct HighPassBlockDesign
{
    double fromDifference[4]; // output k from u[k - j]: the all-pole part's first four answers
    double fromLastOutput[4]; // output k from the output one before the four
    double fromOutputBefore[4]; // and from the one before that

    // The state-variable filter's memories back from the last two samples in and out:
    // memories = fromOutputs (out1, out2) + fromInputs (in1, in2).
    double memoryFromOutputs[2][2];
    double memoryFromInputs[2][2];
};

// One channel's last two samples into a section and out of it.
struct HighPassHistory
{
    double in1 = 0.0, in2 = 0.0, out1 = 0.0, out2 = 0.0;
};

// A stereo pair's run through a section at rest: from the inputs into the outputs, which may be
// the inputs themselves.
struct HighPassPairRun
{
    const float* inLeft;
    const float* inRight;
    float* outLeft;
    float* outRight;
    int numFrames;
};

#pragma once

#include "dsp/kernels/HighPassBlockDesign.h"
#include "dsp/kernels/HighPassSection.h"

// A high-pass section at rest, run four samples at a time. The section's memories are the
// state-variable filter's own (HighPassMemory), so a run here and a run of the per-sample filter
// (while the corner glides) follow one another seamlessly. Four outputs and the memories four
// samples on are each worked out from the memories and the four inputs directly, so the samples no
// longer wait on one another: the per-sample filter's chain of dependent multiplies, not its
// arithmetic, was what it cost.
HighPassBlockDesign blockDesignOf (const HighPassDesign& design) noexcept;

// Both channels of a pair in place, in step, on the vector path in force; any last samples short
// of four run per sample.
void highPassPairAtRest (const HighPassDesign& design, const HighPassBlockDesign& blocks, HighPassMemory& leftMemory,
                         HighPassMemory& rightMemory, float* left, float* right, int numSamples) noexcept;

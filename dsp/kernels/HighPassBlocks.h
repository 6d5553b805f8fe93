#pragma once

#include "dsp/kernels/HighPassBlockDesign.h"
#include "dsp/kernels/HighPassSection.h"

// A high-pass section at rest, run four samples at a time. Every run of a section, here or per
// sample (while the corner glides), ends with the last two samples in and out in its memory
// (HighPassMemory); a run here goes on from those, and hands the state-variable filter's memories,
// worked out from them, to the next per-sample run, so the two follow one another seamlessly. Each
// of four outputs comes straight from the inputs and the two outputs before the four, so the
// samples no longer wait on one another: the per-sample filter's chain of dependent multiplies,
// not its arithmetic, was what it cost.
HighPassBlockDesign blockDesignOf (const HighPassDesign& design) noexcept;

// Both channels of a pair, in step, on the vector path in force, from `in` into `out` (which may
// be `in`); any last samples short of four run per sample.
void highPassPairAtRest (const HighPassDesign& design, const HighPassBlockDesign& blocks, HighPassMemory& leftMemory,
                         HighPassMemory& rightMemory, const HighPassPairRun& run) noexcept;

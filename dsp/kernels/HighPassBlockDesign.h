#pragma once

// A high-pass section at rest as the coefficients of a block of four samples (see HighPassBlocks.h):
// four outputs and the section's memories four samples on, each straight from the memories before
// the four and the four inputs.
struct HighPassBlockDesign
{
    double outputFromMemory[4][2]; // output k from the memories before the four
    double outputFromInput[4][4];  // output k from input j <= k (zero above)
    double memoryFromMemory[2][2]; // the memories four samples on
    double memoryFromInput[2][4];
};

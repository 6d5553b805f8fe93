#pragma once

// The crossovers' course worked out by hand, for tests to compare against: from rest to rest,
// leaving and arriving with no speed and no bend, x^3 (10 - 15 x + 6 x^2) for x from 0 to 1.
inline double referenceSCurve (double x)
{
    return x * x * x * (10.0 - 15.0 * x + 6.0 * x * x);
}

#pragma once
// The one seeded random source. Every call names which ends of its range it includes.
#include <cstdint>

namespace eng {

class Random {
public:
    /// Restart the sequence; the same seed replays the same draws.
    static void Seed(uint64_t seed);
    /// Uniform integer in [min, maxExclusive); returns min when the range is empty.
    static int RangeExclusive(int min, int maxExclusive);
    /// Uniform integer in [min, maxInclusive]; returns min when the range is empty.
    static int RangeInclusive(int min, int maxInclusive);
    /// Uniform float in [min, max] (both ends may come up).
    static float Range(float min, float max);
    /// Uniform float in [0, 1].
    static float Value();
    static uint64_t NextBits();
};

}  // namespace eng

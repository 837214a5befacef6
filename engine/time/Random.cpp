/*
 * Draws all its numbers from one global state, g_s, which every call advances, so an extra draw
 * anywhere shifts all later results. The state has no lock.
 */
#include "engine/time/Random.h"

namespace eng {
namespace {
// xoshiro256** seeded through splitmix64: small, fast, and the same on every platform.
uint64_t g_s[4];

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must be 1 to 63: 0 would shift by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Seeds at startup, since an all-zero state would yield zeros forever.
struct AutoSeed {
    AutoSeed() { Random::Seed(0x5eed5eedULL); }
} g_autoSeed;

// Uniform in [0, bound) without modulo bias.
uint64_t Below(uint64_t bound) {
    // The largest multiple of bound that fits; draws from there up are repeated. bound must not be
    // 0.
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t r;
    do r = Random::NextBits();
    while (r >= limit);
    return r % bound;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances seed by reference, so each word differs.
    for (auto& s : g_s) s = SplitMix(seed);
}

uint64_t Random::NextBits() {
    uint64_t result = Rotl(g_s[1] * 5, 7) * 9;
    uint64_t t = g_s[1] << 17;
    g_s[2] ^= g_s[0];
    g_s[3] ^= g_s[1];
    g_s[1] ^= g_s[2];
    g_s[0] ^= g_s[3];
    g_s[2] ^= t;
    g_s[3] = Rotl(g_s[3], 45);
    return result;
}

int Random::RangeExclusive(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the span of two ints can overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(Below(span)));
}

int Random::RangeInclusive(int min, int maxInclusive) {
    if (maxInclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - min) + 1;
    return static_cast<int>(min + static_cast<int64_t>(Below(span)));
}

// The top 24 bits, which a float holds exactly, divided by their maximum, so 0 and 1 both occur.
float Random::Value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>((1ULL << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace eng

#pragma once
// The game's counts and amounts (coins, tokens, the daily streak, battle pass experience, the
// match purse) stay within a stated range, and adding to one saturates at its end rather than
// wrapping round: a purse at its top stays at its top.
#include <algorithm>
#include <cstdint>

namespace amounts {

/// The most any coin, token, streak or experience count holds (a billion less one: far above
/// anything a player earns, and twice it still fits an int).
inline constexpr int kMax = 999'999'999;

/// a + b kept within -kMax .. kMax.
constexpr int Add(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, -kMax, kMax));
}

/// a * b kept within -kMax .. kMax (a doubled reward).
constexpr int Times(int a, int b) {
    const int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int>(std::clamp<int64_t>(product, -kMax, kMax));
}

/// A float amount (a bonus on a purse) as a whole number within -kMax .. kMax, toward zero.
inline int FromFloat(float v) {
    if (!(v == v)) return 0;  // NaN
    // In double: kMax itself is no float (it rounds up to a billion).
    return static_cast<int>(std::clamp(static_cast<double>(v), -static_cast<double>(kMax), static_cast<double>(kMax)));
}

}  // namespace amounts

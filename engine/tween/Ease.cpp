/*
 * Turns linear progress into eased progress with closed-form curves, and looks curves up by name.
 * Both functions are stateless, so the same input gives the same result.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
// Four parabolas that meet at 1. As 7.5625 is 2.75 squared, the first reaches 1 at t = 1/2.75;
// each later one is centred on its own span and lifted so that its edges are 1 too, e.g. 0.25 +
// 0.75.
float Bounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    // Returned before the curves, so the ends are exact whatever the rounding of sin and cos.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // Both halves give 0.5 at t = 0.5, so the curve has no jump.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::OutBounce: return Bounce(t);
    }
    return t;
}

// Names must match exactly, case included; `out` is left untouched on false.
bool EaseFromName(const char* name, Ease& out) {
    static const struct {
        const char* name;
        Ease ease;
    } kNames[] = {{"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},   {"OutQuad", Ease::OutQuad},
                  {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
                  {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},   {"OutSine", Ease::OutSine},
                  {"InOutSine", Ease::InOutSine},   {"OutBack", Ease::OutBack}, {"OutBounce", Ease::OutBounce}};
    if (!name) return false;
    for (auto& n : kNames)
        if (std::strcmp(n.name, name) == 0) {
            out = n.ease;
            return true;
        }
    return false;
}

}  // namespace eng

#pragma once
// Easing curves: map linear progress 0..1 to eased progress (0 -> 0, 1 -> 1).
namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  ///< the default of every tween
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutBounce,
};

/// The eased value of progress `t` (clamped to 0..1).
float EaseValue(Ease ease, float t);
/// Parses a curve name as written in data ("OutQuad"); false when unknown.
bool EaseFromName(const char* name, Ease& out);

}  // namespace eng

/*
 * Turns world points and interface rectangles into screen pixels, and feeds one finger's press and
 * later release into the input.
 */
#include "game/sandbox/TapPoints.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace tap_points {

std::optional<eng::Vec2> OfWorld(eng::Vec2 world) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint(world);
}

std::optional<eng::Vec2> OfUi(const eng::RectTransform& rect) {
    const eng::Rect r = rect.rect();
    eng::Vec2 screen;
    if (!rect.LocalPointToScreenPoint({r.x + r.w / 2, r.y + r.h / 2}, screen)) return std::nullopt;
    return screen;
}

bool Tapper::Tap(eng::Input& input, eng::Vec2 screen) {
    if (Busy()) return false;
    input.InjectTouch(eng::TouchAction::Down, finger_, screen);
    at_ = screen;
    downFrames_ = 1;
    return true;
}

void Tapper::Update(eng::Input& input) {
    if (downFrames_ == 0) return;
    // Tap leaves the count at 1, so the next Update makes it 2 and lifts the finger where it went
    // down; 0 means no tap is under way.
    if (++downFrames_ >= 2) {
        input.InjectTouch(eng::TouchAction::Up, finger_, at_);
        downFrames_ = 0;
    }
}

}  // namespace tap_points

/*
 * Reduces a tap on a world point or an interface element to a screen point, then sends it through
 * TapScreen, which steps the scene between press and release. The reading half walks the transform
 * tree from a root and keeps the texts of labels that IsDrawn accepts.
 */
#include "kit/PlayerHands.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace testkit {

void PlayerHands::TapScreen(eng::Vec2 screen) {
    eng::Input& input = eng::Input::Of(w_.scene());
    input.InjectTouch(eng::TouchAction::Down, finger_, screen);
    w_.Step();
    input.InjectTouch(eng::TouchAction::Up, finger_, screen);
    w_.Step();
}

bool PlayerHands::TapWorld(eng::Vec2 world) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return false;
    const eng::Vec2 at = cam->WorldToScreenPoint(world);
    // The far edges still count as on screen: x = 720 is tapped, x = 720.5 is not.
    if (at.x < 0 || at.y < 0 || at.x > 720 || at.y > 1280) return false;
    TapScreen(at);
    return true;
}

bool PlayerHands::TapUi(const eng::RectTransform& rect) {
    const eng::Rect r = rect.rect();
    eng::Vec2 at;
    if (!rect.LocalPointToScreenPoint({r.x + r.w / 2, r.y + r.h / 2}, at)) return false;
    TapScreen(at);
    return true;
}

// A null object, or one without a RectTransform, gives false and no touch is sent.
bool PlayerHands::TapUi(eng::GameObject* obj) {
    auto* rect = obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
    return rect && TapUi(*rect);
}

bool IsDrawn(eng::GameObject* obj) {
    if (!obj || !obj->activeInHierarchy()) return false;
    if (auto* g = obj->GetComponent<eng::Graphic>(); g && (!g->enabled() || g->color.a <= 0)) return false;
    return eng::GroupState::Of(*obj).alpha > 0;
}

namespace {
void Collect(eng::Transform& t, std::vector<std::string>& out) {
    // The object's own flag is enough here: DrawnTexts has already checked the root's ancestors,
    // and stopping at an inactive object leaves out its whole subtree.
    if (!t.gameObject().activeSelf()) return;
    if (auto* text = t.gameObject().GetComponent<eng::Text>(); text && !text->text().empty() && IsDrawn(&t.gameObject()))
        out.push_back(text->text());
    for (eng::Transform* c : t.children()) Collect(*c, out);
}
}  // namespace

std::vector<std::string> DrawnTexts(eng::GameObject* root) {
    std::vector<std::string> out;
    if (root && root->activeInHierarchy()) Collect(root->transform(), out);
    return out;
}

}  // namespace testkit

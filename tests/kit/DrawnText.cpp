/*
 * Reads the live interface tree instead of pixels: a depth-first walk gathers label texts, with a
 * shared visibility test deciding which count.
 */
#include "kit/DrawnText.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace testkit {

eng::Vec2 CentreOf(const eng::RectTransform& rect) {
    const eng::Rect r = rect.rect();
    eng::Vec2 at;
    if (!rect.LocalPointToScreenPoint({r.x + r.w / 2, r.y + r.h / 2}, at)) return {-1, -1};
    return at;
}

bool IsDrawn(eng::GameObject* obj) {
    if (!obj || !obj->activeInHierarchy()) return false;
    // An object without a Graphic passes this check; only activity and group fading can then hide
    // it.
    if (auto* g = obj->GetComponent<eng::Graphic>(); g && (!g->enabled() || g->color.a <= 0)) return false;
    return eng::GroupState::Of(*obj).alpha > 0;
}

namespace {
void Collect(eng::Transform& t, std::vector<std::string>& out) {
    // An inactive object cuts off its whole subtree, whereas a disabled or transparent label loses
    // only its own text and its children are still visited.
    if (!t.gameObject().activeSelf()) return;
    if (auto* text = t.gameObject().GetComponent<eng::Text>();
        text && !text->text().empty() && IsDrawn(&t.gameObject()))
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

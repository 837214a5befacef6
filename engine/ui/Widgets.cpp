/*
 * Turns pointer events into control state and places rectangles for scrolling and layout.
 * Selectable holds the pressed state and the tint shared by Button and Toggle, whose clicks are
 * dropped when the control is not interactable. A Toggle in a group switches the other members off
 * before telling its own listeners. ScrollRect measures its content in the viewport's space, where
 * y grows upwards, and scrolling by drag or by normalized position passes through ScrollBy and
 * then Clamp. LayoutGroup sizes itself first if asked, then positions its children from its
 * top-left corner.
 */
#include "engine/ui/Widgets.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"

namespace eng {

namespace {
// Logs only when the object was found but lacks the component. An unresolved field gives a quiet
// nullptr here, and the Load methods then keep the reference they already had.
template <class T>
T* ResolveComponent(const nlohmann::json& d, const char* key, const TemplateContext& ctx) {
    GameObject* g = ctx.ResolveField(d, key);
    if (!g) return nullptr;
    T* c = g->GetComponent<T>();
    if (!c) Log::Error("{}: '{}' has no such component", key, g->name());
    return c;
}
// Unlike ResolveComponent, this adds the missing component, so a plain object can serve as content
// or viewport.
RectTransform* RectOf(const nlohmann::json& d, const char* key, const TemplateContext& ctx) {
    GameObject* g = ctx.ResolveField(d, key);
    if (!g) return nullptr;
    auto* rt = g->GetComponent<RectTransform>();
    return rt ? rt : g->AddComponent<RectTransform>();
}
}  // namespace

// ---- Selectable --------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupState::Of(gameObject()).interactable;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Recomputes the look from scratch each time, so a change in a canvas group above shows without
// any notification. Losing interactability also drops the press, so a control enabled again does
// not come back pressed.
void Selectable::Update() {
    if (!targetGraphic) return;
    bool on = IsInteractable();
    if (!on) pressed_ = false;
    if (!pressed_) ShowPress(false);
    targetGraphic->tint = !on ? disabledColor : pressed_ ? pressedColor : normalColor;
}

// shrunk_ is set only when the scale was really changed. A press on a visible graphic returns
// early and leaves it false, so the later release does not write a stale restScale_. The rest
// scale is taken at each press, which keeps a scale set by other code between presses.
void Selectable::ShowPress(bool on) {
    if (on == shrunk_) return;
    if (on) {
        if (!targetGraphic || targetGraphic->color.a > 0.01f) return;  // the tint shows it
        restScale_ = transform().localScale();
        transform().SetLocalScale(restScale_ * pressedScale);
    } else {
        transform().SetLocalScale(restScale_);
    }
    shrunk_ = on;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ShowPress(true);
}
void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ShowPress(false);
}

void Selectable::Load(const nlohmann::json& d, const TemplateContext& ctx) {
    ui_json::ReadBool(d, "interactable", interactable);
    if (auto* g = ResolveComponent<Graphic>(d, "targetGraphic", ctx)) targetGraphic = g;
    ui_json::ReadColor(d, "normalColor", normalColor);
    ui_json::ReadColor(d, "pressedColor", pressedColor);
    ui_json::ReadColor(d, "disabledColor", disabledColor);
    ui_json::ReadFloat(d, "pressedScale", pressedScale);
}

void Button::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (clickSound) clickSound();
    onClick.Invoke();
}

// ---- Toggle ------------------------------------------------------------------------------

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

// The graphic is shown and hidden by enabling the component, not its object, so children of that
// object are not switched by this.
void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

// The early return stops repeated notifications. isOn_ is set before the others are switched off,
// and their nested calls pass false, which skips the group loop, so the recursion ends after one
// level. Listeners of the toggle going off hear false before this one's hear true.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    if (on && group_) {
        // Iterates over a copy because a listener may call SetGroup, which edits members_ and
        // would invalidate the iterators.
        for (auto& m : std::vector<Ref<Toggle>>(group_->members_))
            if (m && m.get() != this && m->isOn()) m->SetIsOn(false);
    }
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    // Returns before the click sound, so tapping the active radio button is silent as well as
    // without effect.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    if (clickSound) clickSound();
    SetIsOn(!isOn_);
}

// The same-group check keeps a toggle from being listed twice. Leaving a group also sweeps out its
// empty references.
void Toggle::SetGroup(ToggleGroup* g) {
    if (group_.get() == g) return;
    if (auto* old = group_.get())
        std::erase_if(old->members_, [this](const Ref<Toggle>& m) { return m.get() == this || !m; });
    group_ = g;
    if (g) g->members_.push_back(this);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& m : members_)
        if (m && m->group() == this && m->isOn()) return m.get();
    return nullptr;
}

void ToggleGroup::Load(const nlohmann::json& d, const TemplateContext&) {
    ui_json::ReadBool(d, "allowSwitchOff", allowSwitchOff);
}

// isOn goes straight into the field, so loading notifies no listener and switches off no other
// member; ShowGraphic in Awake brings the graphic in step.
void Toggle::Load(const nlohmann::json& d, const TemplateContext& ctx) {
    Selectable::Load(d, ctx);
    ui_json::ReadBool(d, "isOn", isOn_);
    if (auto* g = ResolveComponent<Graphic>(d, "graphic", ctx)) graphic = g;
    if (auto* g = ResolveComponent<ToggleGroup>(d, "group", ctx)) SetGroup(g);
}

// ---- ScrollRect --------------------------------------------------------------------------

RectTransform* ScrollRect::View() const {
    if (viewport) return viewport.get();
    return GetComponent<RectTransform>();
}

// Gives both rectangles in the viewport's local space. Mapping two opposite corners is enough
// while the content is not rotated against the viewport; min and abs keep the result valid if a
// negative scale swaps the corners.
bool ScrollRect::Bounds(Rect& view, Rect& cont) const {
    RectTransform* v = View();
    if (!v || !content) return false;
    view = v->rect();
    Rect c = content->rect();
    Affine2 toView = v->transform().worldToLocal() * content->transform().localToWorld();
    Vec2 a = toView.Apply({c.x, c.y}), b = toView.Apply({c.x + c.w, c.y + c.h});
    cont = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    return true;
}

// The delta is in the viewport's space, but the anchored position lives in the space of the
// content's parent, so it is converted as a vector, without translation. Listeners are told after
// clamping, even when the clamp took the whole move back.
void ScrollRect::ScrollBy(Vec2 d) {
    RectTransform* v = View();
    if (!v || !content) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (d.x == 0 && d.y == 0) return;
    Transform* cp = content->transform().parent();
    Vec2 local = cp ? (cp->worldToLocal() * v->transform().localToWorld()).ApplyVector(d) : d;
    content->SetAnchoredPosition(content->anchoredPosition() + local);
    Clamp();
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

// Works on both axes whatever the enabled flags say. With a view from 0 to 100 and content 300
// high at y = -220, the content's top is at 80, so it moves up by 20. At y = 30 there is a gap
// below, so it moves down by 30. Smaller content is pinned to the top and left.
void ScrollRect::Clamp() {
    Rect view, c;
    if (!Bounds(view, c)) return;
    Vec2 d;
    if (c.h <= view.h) {
        d.y = (view.y + view.h) - (c.y + c.h);
    } else if (c.y + c.h < view.y + view.h) {
        d.y = (view.y + view.h) - (c.y + c.h);
    } else if (c.y > view.y) {
        d.y = view.y - c.y;
    }
    if (c.w <= view.w) {
        d.x = view.x - c.x;
    } else if (c.x > view.x) {
        d.x = view.x - c.x;
    } else if (c.x + c.w < view.x + view.w) {
        d.x = (view.x + view.w) - (c.x + c.w);
    }
    // Skips rounding noise, so content already in place is not rewritten at each call.
    if (std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f) return;
    Transform* cp = content->transform().parent();
    Vec2 local = cp ? (cp->worldToLocal() * View()->transform().localToWorld()).ApplyVector(d) : d;
    content->SetAnchoredPosition(content->anchoredPosition() + local);
}

// s is how far the content's top has moved above the view's top. With content 300 and view 100
// high, s = 50 gives 1 - 50 / 200 = 0.75. Content that fits counts as being at the top, which also
// avoids dividing by zero.
float ScrollRect::verticalNormalizedPosition() const {
    Rect view, c;
    if (!Bounds(view, c) || c.h <= view.h) return 1;
    float s = (c.y + c.h) - (view.y + view.h);
    return std::clamp(1 - s / (c.h - view.h), 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    Rect view, c;
    if (!Bounds(view, c) || c.h <= view.h) return;
    float want = (1 - std::clamp(v, 0.f, 1.f)) * (c.h - view.h);
    float now = (c.y + c.h) - (view.y + view.h);
    // ScrollBy zeroes the disabled axes, so the flags are switched for the call to move this axis
    // alone, even if dragging along it is off.
    bool h = horizontal, vv = vertical;
    horizontal = false;
    vertical = true;
    ScrollBy({0, want - now});
    horizontal = h;
    vertical = vv;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect view, c;
    if (!Bounds(view, c) || c.w <= view.w) return 0;
    return std::clamp((view.x - c.x) / (c.w - view.w), 0.f, 1.f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    Rect view, c;
    if (!Bounds(view, c) || c.w <= view.w) return;
    float want = std::clamp(v, 0.f, 1.f) * (c.w - view.w);
    float now = view.x - c.x;
    bool h = horizontal, vv = vertical;
    horizontal = true;
    vertical = false;
    // Negative because the content moves left as the position grows: content 300 and view 100
    // wide, going from 0 to 0.25, gives -50.
    ScrollBy({-(want - now), 0});
    horizontal = h;
    vertical = vv;
}

// Divides by the canvas scale to get canvas units and flips y, which grows downwards in the event.
// At scale 2, a drag of (10, 10) scrolls by (5, -5).
void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* v = View();
    Canvas* c = v ? v->canvas() : nullptr;
    float k = c ? c->scaleFactor() : 1.f;
    ScrollBy({e.delta.x / k, -e.delta.y / k});
}

void ScrollRect::Load(const nlohmann::json& d, const TemplateContext& ctx) {
    if (auto* rt = RectOf(d, "content", ctx)) content = rt;
    if (auto* rt = RectOf(d, "viewport", ctx)) viewport = rt;
    ui_json::ReadBool(d, "horizontal", horizontal);
    ui_json::ReadBool(d, "vertical", vertical);
}

// ---- layout groups -----------------------------------------------------------------------

void LayoutGroup::Arrange(RectTransform& self) {
    std::vector<RectTransform*> kids;
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf()) continue;
        if (auto* rt = g.GetComponent<RectTransform>()) kids.push_back(rt);
    }
    // Three children of 40 with spacing 10 make a total of 140. With fitContent the inner length
    // then equals the total, so alignment along the axis has no effect.
    const bool vert = isVertical();
    float total = 0;
    for (auto* k : kids) total += vert ? k->sizeDelta().y : k->sizeDelta().x;
    if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
    Rect r = self.rect();
    if (fitContent) {
        Vec2 s{r.w, r.h};
        if (vert) s.y = total + paddingTop + paddingBottom;
        else s.x = total + paddingLeft + paddingRight;
        self.SetSize(s);
        r = self.rect();
    }
    const float innerW = r.w - paddingLeft - paddingRight, innerH = r.h - paddingTop - paddingBottom;
    // Relies on TextAnchor being ordered row by row, three to a row: value 5 gives column 2 and
    // row 1, the right edge at middle height.
    const int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    // Goes negative when the children overflow a centred or end-aligned group: inner height 100
    // and total 140 start a middle-aligned column at -20.
    float along = 0;  // offset from the padded start (down for columns, right for rows)
    if (vert) along = row == 0 ? 0 : row == 1 ? (innerH - total) * 0.5f : innerH - total;
    else along = col == 0 ? 0 : col == 1 ? (innerW - total) * 0.5f : innerW - total;
    for (auto* k : kids) {
        k->SetAnchors({0, 1}, {0, 1});
        Vec2 sz = k->sizeDelta();
        if (vert && controlChildWidth) sz.x = innerW;
        if (!vert && controlChildHeight) sz.y = innerH;
        k->SetSizeDelta(sz);
        float x, yDown;  // the child's top-left, from the group's top-left
        if (vert) {
            x = paddingLeft + (col == 0 ? 0 : col == 1 ? (innerW - sz.x) * 0.5f : innerW - sz.x);
            yDown = paddingTop + along;
            along += sz.y + spacing;
        } else {
            x = paddingLeft + along;
            yDown = paddingTop + (row == 0 ? 0 : row == 1 ? (innerH - sz.y) * 0.5f : innerH - sz.y);
            along += sz.x + spacing;
        }
        // Converts the top-left corner to the pivot's position, with y pointing up from the
        // parent's top-left anchor. A 100 by 40 child at x = 10, yDown = 20 with its pivot in the
        // centre lands at (60, -40).
        k->SetAnchoredPosition({x + k->pivot().x * sz.x, -yDown - (1 - k->pivot().y) * sz.y});
    }
}

// Padding is one number for all sides or an array in the order left, right, top, bottom. An array
// of another length is ignored, and an unreadable entry keeps that side's value.
void LayoutGroup::Load(const nlohmann::json& d, const TemplateContext&) {
    if (auto it = d.find("padding"); it != d.end()) {
        if (auto all = json_read::As<float>(*it)) {
            paddingLeft = paddingRight = paddingTop = paddingBottom = *all;
        } else if (it->is_array() && it->size() == 4) {
            float* p[4] = {&paddingLeft, &paddingRight, &paddingTop, &paddingBottom};
            for (size_t i = 0; i < 4; ++i)
                if (auto v = json_read::As<float>((*it)[i])) *p[i] = *v;
        }
    }
    ui_json::ReadFloat(d, "spacing", spacing);
    std::string a;
    ui_json::ReadString(d, "childAlignment", a);
    if (!a.empty() && !TextAnchorFromName(a, childAlignment)) Log::Error("LayoutGroup: unknown childAlignment {}", a);
    ui_json::ReadBool(d, "controlChildWidth", controlChildWidth);
    ui_json::ReadBool(d, "controlChildHeight", controlChildHeight);
    ui_json::ReadBool(d, "fitContent", fitContent);
}

}  // namespace eng

/*
 * Turns touches on the joystick area into a walking direction. Awake must find the base and the
 * knob first; pointer events are then converted by ToArea and move the two. The direction is not
 * stored: GetMovePos works it out from the knob's offset and falls back to the keys when the knob
 * is centred. The PlayerSit message switches the whole object off.
 */
#include "game/roles/JoyStickControl.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MessageManager.h"

namespace {
float Length(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The base and the knob are placed by their anchored positions (anchored at their parent's
// centre, so that is the point in the parent's local space); a bare transform by its position.
eng::Vec2 Place(const eng::Transform* t) {
    if (!t) return {};
    if (auto* rt = t->gameObject().GetComponent<eng::RectTransform>()) return rt->anchoredPosition();
    return t->localPosition();
}
void SetPlace(eng::Transform* t, eng::Vec2 p) {
    if (!t) return;
    if (auto* rt = t->gameObject().GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition(p);
    else t->SetLocalPosition(p);
}
}  // namespace

void JoyStickControl::Load(const nlohmann::json& data, const eng::TemplateContext& ctx) {
    ctx.reader().Read(data, "baseWidth", baseWidth);
}

void JoyStickControl::Awake() {
    bus_.Listen(LocalMsg::PlayerSit, this, &JoyStickControl::OnSetSitBool);
    Joy = transform().GetChild(0);
    thumb = Joy ? Joy->GetChild(0) : nullptr;
    // The loaded width is only a fallback; a base with a RectTransform gives the radius from its
    // real size.
    radius = baseWidth / 2;
    if (auto* base = Joy ? Joy->gameObject().GetComponent<eng::RectTransform>() : nullptr) radius = base->size().x / 2;
    // The resting place, to which PointerUp returns the base after it has jumped to a finger.
    oldPos = Place(Joy);
}

// Awake registered this object as the listener, so the subscriptions are dropped before it goes.
void JoyStickControl::OnDestroy() { bus_.Clear(); }

eng::Vec2 JoyStickControl::Limit(eng::Vec2 v, float r) {
    const float len = Length(v);
    if (len > r) {
        // Reached only when r itself is below 1e-5; it avoids dividing by a length near zero.
        if (len <= 1e-5f) return {};
        // Shortens v but keeps its direction: (30, 40) with radius 25 has length 50 and becomes
        // (15, 20).
        return v * (r / len);
    }
    return v;
}

void JoyStickControl::PointerDownAt(eng::Vec2 local) {
    if (!Joy || !thumb) return;
    // The base moves first, because the next line measures the knob's offset from the base's new
    // place.
    SetPlace(Joy, local);
    SetPlace(thumb, Limit(local - Place(Joy), radius));
}

void JoyStickControl::DragAt(eng::Vec2 local) {
    if (!Joy || !thumb) return;
    SetPlace(thumb, Limit(local - Place(Joy), radius));
}

void JoyStickControl::PointerUp() {
    // Needs no null test, as SetPlace ignores a null transform. Centring the knob also ends the
    // touch's direction.
    SetPlace(thumb, {});
    SetPlace(Joy, oldPos);
}

eng::Vec2 JoyStickControl::ToArea(const eng::PointerEvent& e) const {
    if (auto* area = GetComponent<eng::RectTransform>()) {
        eng::Vec2 local;
        if (eng::RectTransform::ScreenPointToLocalPointInRectangle(*area, e.position, local)) return local;
    }
    // Used when there is no rectangle or the point could not be converted; without a UI camera the
    // screen position stands in for the canvas position.
    eng::Vec2 canvas = e.position;
    if (eng::UICamera* ui = eng::UICamera::Main()) canvas = ui->ScreenToCanvas(e.position);
    return transform().InverseTransformPoint(canvas);
}

void JoyStickControl::OnPointerDown(const eng::PointerEvent& e) { PointerDownAt(ToArea(e)); }
void JoyStickControl::OnDrag(const eng::PointerEvent& e) { DragAt(ToArea(e)); }
void JoyStickControl::OnPointerUp(const eng::PointerEvent&) { PointerUp(); }

eng::Vec2 JoyStickControl::GetMovePos() const {
    if (thumb) {
        const eng::Vec2 p = Place(thumb);
        const float len = Length(p);
        // Dividing by the length drops how far the knob was pulled, so a small offset counts as
        // much as a full one.
        if (len > 1e-5f) return p * (1.f / len);
    }
    // Desktop: arrows and WASD, with the same one speed.
    using eng::Key;
    using Keys = eng::Input;
    eng::Vec2 k;
    // Opposite keys cancel out, and a diagonal (1, 1) is scaled below to about (0.71, 0.71), so it
    // is no faster than a straight walk.
    if (Keys::GetKey(Key::Left) || Keys::GetKey(Key::A)) k.x -= 1;
    if (Keys::GetKey(Key::Right) || Keys::GetKey(Key::D)) k.x += 1;
    if (Keys::GetKey(Key::Down) || Keys::GetKey(Key::S)) k.y -= 1;
    if (Keys::GetKey(Key::Up) || Keys::GetKey(Key::W)) k.y += 1;
    const float len = Length(k);
    return len > 1e-5f ? k * (1.f / len) : eng::Vec2{};
}

void JoyStickControl::OnSetSitBool(int) { gameObject().SetActive(false); }

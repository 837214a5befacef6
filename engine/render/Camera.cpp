/*
 * Keeps a list of enabled cameras per camera type and converts points between world, screen and
 * canvas space. The lifecycle hooks add and remove each camera, and Main searches the list for one
 * in the active scene. World conversions share one scale, pixels per unit, while the UI uses a
 * ratio per axis. The two directions of a conversion undo each other, so a change to one needs the
 * matching change in the other.
 */
#include "engine/render/Camera.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace eng {
namespace {
template <class T>
std::vector<T*>& Enabled() {
    static std::vector<T*> list;
    return list;
}
template <class T>
void Remove(T* c) {
    auto& l = Enabled<T>();
    // Removing a camera that is not in the list does nothing, so OnDisable and OnDestroy can both
    // call this.
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
}
template <class T>
T* First() {
    Scene* active = Scene::Active();
    for (T* c : Enabled<T>())
        if (&c->scene() == active) return c;
    return nullptr;
}
constexpr float kViewW = RenderDevice::kLogicalWidth, kViewH = RenderDevice::kLogicalHeight;
}  // namespace

Camera* Camera::Main() { return First<Camera>(); }
void Camera::OnEnable() { Enabled<Camera>().push_back(this); }
void Camera::OnDisable() { Remove(this); }
void Camera::OnDestroy() { Remove(this); }

// At the default size 5 and a height of 1280 this gives 640 / 5 = 128. The floor prevents a
// division by zero.
float Camera::PixelsPerUnit() const { return kViewH * 0.5f / std::max(orthographicSize, 1e-3f); }
Vec2 Camera::HalfExtents() const {
    float h = std::max(orthographicSize, 1e-3f);
    // The width follows the screen's shape: size 5 at 720 x 1280 gives a half width of 2.8125.
    return {h * kViewW / kViewH, h};
}
Rect Camera::ViewRect() const {
    Vec2 c = transform().position(), e = HalfExtents();
    return {c.x - e.x, c.y - e.y, 2 * e.x, 2 * e.y};
}
Vec2 Camera::WorldToScreenPoint(Vec2 w) const {
    Vec2 c = transform().position();
    float ppu = PixelsPerUnit();
    // Screen y grows downward, so the y offset is subtracted.
    return {kViewW * 0.5f + (w.x - c.x) * ppu, kViewH * 0.5f - (w.y - c.y) * ppu};
}
Vec2 Camera::ScreenToWorldPoint(Vec2 s) const {
    Vec2 c = transform().position();
    float ppu = PixelsPerUnit();
    return {c.x + (s.x - kViewW * 0.5f) / ppu, c.y - (s.y - kViewH * 0.5f) / ppu};
}
WorldView Camera::MakeView(RenderDevice& device) const {
    // The point conversions above leave the shake out, so their results stay steady while the
    // picture moves.
    return WorldView{device, transform().position() + shakeOffset, PixelsPerUnit(), kViewW, kViewH};
}

void Camera::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Component::Load(data, ctx);
    ctx.reader().Read(data, "orthographicSize", orthographicSize);
    if (auto it = data.find("backgroundColor"); it != data.end() && !ColorFromJson(*it, backgroundColor))
        ctx.reader().Wrong("backgroundColor", "\"#rrggbb(aa)\" or [r, g, b(, a)]", *it);
}

UICamera* UICamera::Main() { return First<UICamera>(); }
void UICamera::OnEnable() { Enabled<UICamera>().push_back(this); }
void UICamera::OnDisable() { Remove(this); }
void UICamera::OnDestroy() { Remove(this); }

Vec2 UICamera::CanvasToScreen(Vec2 p) const {
    float sx = kViewW / referenceWidth, sy = kViewH / referenceHeight;
    // At the default reference size, canvas (0, 0) maps to screen (0, 1280), the bottom-left
    // corner.
    return {p.x * sx, kViewH - p.y * sy};
}
Vec2 UICamera::ScreenToCanvas(Vec2 s) const {
    float sx = kViewW / referenceWidth, sy = kViewH / referenceHeight;
    return {s.x / sx, (kViewH - s.y) / sy};
}

void UICamera::Load(const nlohmann::json& data, const TemplateContext& ctx) {
    Component::Load(data, ctx);
    ctx.reader().Read(data, "referenceWidth", referenceWidth);
    ctx.reader().Read(data, "referenceHeight", referenceHeight);
}

}  // namespace eng

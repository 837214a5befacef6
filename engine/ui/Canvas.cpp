/*
 * Maps screen pixels to canvas units, keeps the list of enabled canvases and folds nested groups
 * into one state. The conversions and size() go through scaleFactor(), which asks the CanvasScaler
 * on each call, so a changed reference resolution counts at once. OnEnable and OnDisable keep the
 * shared list in step. The Load methods fill the fields from JSON.
 */
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"

namespace eng {

// A disabled scaler counts as none: the factor is then 1.
float Canvas::scaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled()) return s->ScaleFor(screen_);
    return 1;
}

Vec2 Canvas::size() const {
    float k = scaleFactor();
    return screen_ / k;
}

// Subtracting y from the half height flips the axis. On a 720x1280 screen at factor 1, pixel (0,
// 0) becomes (-360, 640).
Vec2 Canvas::ScreenToCanvas(Vec2 s) const {
    float k = scaleFactor();
    return {(s.x - screen_.x * 0.5f) / k, (screen_.y * 0.5f - s.y) / k};
}

Vec2 Canvas::CanvasToScreen(Vec2 c) const {
    float k = scaleFactor();
    return {screen_.x * 0.5f + c.x * k, screen_.y * 0.5f - c.y * k};
}

namespace {
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> live;
    return live;
}
}  // namespace

const std::vector<Canvas*>& Canvas::Live() { return LiveCanvases(); }

RectTransform& Canvas::rectTransform() {
    if (rect_ && !rect_->IsDestroyed()) return *rect_;
    rect_ = GetComponent<RectTransform>();
    if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
    return *rect_;
}

void Canvas::Awake() { rectTransform(); }

void Canvas::OnEnable() { LiveCanvases().push_back(this); }

void Canvas::OnDisable() { std::erase(LiveCanvases(), this); }

void Canvas::Load(const nlohmann::json& d, const TemplateContext&) {
    ui_json::ReadInt(d, "sortingOrder", sortingOrder);
}

// For a 1080x1280 screen and a 720x1280 reference, sx is 1.5 and sy is 1: Expand gives 1, Shrink
// 1.5. The guard keeps zero sizes out of the divisions and logarithms.
float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
            // Blending logarithms lets doubling and halving cancel: sx 2, sy 0.5 and m 0.5 give 1,
            // where a plain average gives 1.25.
            return std::pow(2.f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
        }
    }
    return 1;
}

void CanvasScaler::Load(const nlohmann::json& d, const TemplateContext&) {
    ui_json::ReadVec2(d, "referenceResolution", referenceResolution);
    std::string mode;
    ui_json::ReadString(d, "screenMatchMode", mode);
    // A name that matches none of the three leaves the mode as it was.
    if (mode == "Expand") screenMatchMode = ScreenMatchMode::Expand;
    if (mode == "Shrink") screenMatchMode = ScreenMatchMode::Shrink;
    if (mode == "MatchWidthOrHeight") screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    ui_json::ReadFloat(d, "matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasGroup::Load(const nlohmann::json& d, const TemplateContext&) {
    ui_json::ReadFloat(d, "alpha", alpha);
    ui_json::ReadBool(d, "interactable", interactable);
    ui_json::ReadBool(d, "blocksRaycasts", blocksRaycasts);
    ui_json::ReadBool(d, "ignoreParentGroups", ignoreParentGroups);
}

GroupState GroupState::Of(const GameObject& obj) {
    GroupState s;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (auto* grp = g.GetComponent<CanvasGroup>(); grp && grp->enabled()) {
            s.alpha *= grp->alpha;
            s.interactable = s.interactable && grp->interactable;
            s.blocksRaycasts = s.blocksRaycasts && grp->blocksRaycasts;
            // The stop comes after this group's own values are applied, so ignoreParentGroups
            // drops only the groups above it. Likewise a group on the canvas object itself still
            // counts.
            if (grp->ignoreParentGroups) break;
        }
        if (g.GetComponent<Canvas>()) break;
    }
    return s;
}

}  // namespace eng

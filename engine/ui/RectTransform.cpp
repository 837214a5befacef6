/*
 * Turns anchors, pivot, offset and size delta into a size and a Transform local position. The
 * setters store inputs and mark the subtree changed; Refresh then recomputes the result from the
 * parent's rectangle. Both Refresh and SetAnchoredPosition note the Transform version they wrote,
 * so a differing version later means something else moved the object, and that position wins over
 * the stored offset. Screen conversions go through the nearest Canvas and fail without one.
 */
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiJson.h"

namespace eng {

// The point the offset counts from: the pivot's share of the way between the two anchors. With a
// parent at x -100 and 200 wide, anchors at 0.5 and 1 lie at 0 and 100, so pivot 0.5 gives x 50.
Vec2 RectTransform::AnchorReference(const Rect& p) const {
    Vec2 amin{p.x + anchorMin_.x * p.w, p.y + anchorMin_.y * p.h};
    Vec2 amax{p.x + anchorMax_.x * p.w, p.y + anchorMax_.y * p.h};
    return {amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
}

Vec2 RectTransform::anchoredPosition() const {
    const Transform& t = transform();
    // The Transform was moved from outside since our last write, so the offset is worked back from
    // where it stands now.
    if (refreshed_ && t.version() != writtenVersion_) return t.localPosition() - AnchorReference(parentRect_);
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Followers (health bars) set it every frame; one that stayed put leaves its subtree alone.
    if (refreshed_ && p == anchoredPosition_ && transform().version() == writtenVersion_) return;
    anchoredPosition_ = p;
    Changed();
    if (refreshed_) {
        // Place it now so a position read before the next layout pass is already right.
        transform().SetLocalPosition(AnchorReference(parentRect_) + p);
        // Noted after the write, so our own move is not taken for an outside one.
        writtenVersion_ = transform().version();
    }
}

void RectTransform::SetPivot(Vec2 p) {
    if (p == pivot_) return;
    pivot_ = p;
    Changed();
}

void RectTransform::SetSizeDelta(Vec2 s) {
    if (s == sizeDelta_) return;
    sizeDelta_ = s;
    Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 pivotAt) {
    SetAnchors(anchor, anchor);
    SetPivot(pivotAt);
    SetSizeDelta(size);
}

// Before the first Refresh there is no parent rectangle to measure, so sizeDelta_ stands in.
// Afterwards a new sizeDelta shows here once Refresh has run again, while SetSize shows at once.
Vec2 RectTransform::size() const {
    if (refreshed_) return size_;
    return sizeDelta_;
}

void RectTransform::SetSize(Vec2 s) {
    // Uses the parent rectangle of the last Refresh. With anchors 0 to 1 in a parent 200 wide, a
    // width of 150 stores a sizeDelta of -50.
    Vec2 span{(anchorMax_.x - anchorMin_.x) * parentRect_.w, (anchorMax_.y - anchorMin_.y) * parentRect_.h};
    sizeDelta_ = s - span;
    size_ = s;
    Changed();
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Refresh(const Rect& parent) {
    Transform& t = transform();
    // Must come before parentRect_ is replaced: the outside move was made relative to the old
    // parent rectangle.
    if (refreshed_ && t.version() != writtenVersion_)
        anchoredPosition_ = t.localPosition() - AnchorReference(parentRect_);
    parentRect_ = parent;
    refreshed_ = true;
    size_ = {(anchorMax_.x - anchorMin_.x) * parent.w + sizeDelta_.x,
             (anchorMax_.y - anchorMin_.y) * parent.h + sizeDelta_.y};
    Vec2 lp = AnchorReference(parent) + anchoredPosition_;
    if (!(t.localPosition() == lp)) t.SetLocalPosition(lp);
    writtenVersion_ = t.version();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vec2 screen, Vec2& local) {
    Canvas* c = rt.canvas();
    if (!c) return false;
    Vec2 canvasPoint = c->ScreenToCanvas(screen);
    // Local to world to canvas, then inverted, so the canvas point comes back in rt's own space
    // with rotation and scale undone.
    Affine2 toLocal = (c->transform().worldToLocal() * rt.transform().localToWorld()).Inverse();
    local = toLocal.Apply(canvasPoint);
    return true;
}

bool RectTransform::LocalPointToScreenPoint(Vec2 localPoint, Vec2& screen) const {
    Canvas* c = canvas();
    if (!c) return false;
    Affine2 toCanvas = c->transform().worldToLocal() * transform().localToWorld();
    screen = c->CanvasToScreen(toCanvas.Apply(localPoint));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(*this, screen, local) && rect().Contains(local);
}

bool RectTransform::ScreenCorners(Vec2 out[4]) const {
    Rect r = rect();
    return LocalPointToScreenPoint({r.x, r.y + r.h}, out[0]) &&
           LocalPointToScreenPoint({r.x + r.w, r.y + r.h}, out[1]) &&
           LocalPointToScreenPoint({r.x + r.w, r.y}, out[2]) && LocalPointToScreenPoint({r.x, r.y}, out[3]);
}

void RectTransform::Load(const nlohmann::json& d, const TemplateContext&) {
    ui_json::ReadVec2(d, "anchorMin", anchorMin_);
    ui_json::ReadVec2(d, "anchorMax", anchorMax_);
    // Later keys override earlier ones: "anchor" replaces both anchors, "stretch" replaces those
    // and zeroes sizeDelta, and a "sizeDelta" or "size" read below can still set a margin on a
    // stretched rectangle.
    if (auto it = d.find("anchor"); it != d.end()) {
        ui_json::ReadVec2(d, "anchor", anchorMin_);
        anchorMax_ = anchorMin_;
    }
    if (auto it = d.find("stretch"); it != d.end() && it->is_boolean() && it->get<bool>()) {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        sizeDelta_ = {0, 0};
    }
    ui_json::ReadVec2(d, "pivot", pivot_);
    ui_json::ReadVec2(d, "anchoredPosition", anchoredPosition_);
    ui_json::ReadVec2(d, "sizeDelta", sizeDelta_);
    ui_json::ReadVec2(d, "size", sizeDelta_);  // with meeting anchors size and sizeDelta agree
}

}  // namespace eng

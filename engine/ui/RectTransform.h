#pragma once
// RectTransform: the rectangle of a UI element inside its parent's rectangle, placed by
// anchors (fractions of the parent's rectangle), a pivot (fraction of its own rectangle),
// anchoredPosition (pivot offset from the anchors' reference point) and sizeDelta (size
// beyond the anchors' span). It writes the object's Transform local position; rotation and
// scale stay the Transform's own. UI units are canvas units: y points up, the canvas's
// origin is its centre (see Canvas.h for the mapping to screen pixels).
//
/// The rectangle is brought up to date by the canvas's layout pass (UiSystem, before drawing
/// and before pointer routing). Moving the Transform directly (tweens) is picked up by the
/// next pass as a new anchoredPosition. The setters tell the pass what changed, so it can
/// leave alone the subtrees in which nothing did.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s);
    /// Width and height as of the last layout pass (or from sizeDelta when the anchors meet).
    Vec2 size() const;
    /// Sets the size keeping the anchors (sizeDelta becomes size minus the anchors' span).
    void SetSize(Vec2 size);
    void SetAnchors(Vec2 min, Vec2 max);
    /// Anchors at one point and a fixed size (a common set-up for list entries and icons).
    void SetFixed(Vec2 anchor, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});

    /// The rectangle in this object's local space (the pivot is the origin).
    Rect rect() const;
    /// The parent's RectTransform, or nullptr.
    RectTransform* parentRect() const;
    /// The nearest Canvas at or above this object, or nullptr.
    Canvas* canvas() const;

    /// Screen pixel (origin top-left) -> a point in this rectangle's local space.
    /// False when there is no canvas (the point is then left alone).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);
    /// A point in this rectangle's local space -> screen pixels (false without a canvas).
    bool LocalPointToScreenPoint(Vec2 local, Vec2& screen) const;
    /// True when the screen point falls inside this rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The rectangle's four corners in screen pixels (top-left, top-right, bottom-right, bottom-left).
    bool ScreenCorners(Vec2 out[4]) const;

    /// Recomputes the rectangle from the parent's rectangle (in the parent's local space)
    /// and writes the Transform's local position. Called by the layout pass.
    void Refresh(const Rect& parent);

    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

private:
    Vec2 AnchorReference(const Rect& parent) const;
    /// Tells the layout pass that this rectangle's inputs changed.
    void Changed() { transform().NoteSubtreeChanged(); }
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
    Rect parentRect_{};    // as of the last Refresh
    Vec2 size_{100, 100};  // as of the last Refresh
    bool refreshed_ = false;
    bool plainSubtree_ = false;  // no layout group or scroll view here or below (the layout pass's note)
    friend class UiSystem;
    friend struct LayoutPass;
    unsigned writtenVersion_ = ~0u;  // the Transform version we last wrote
};

}  // namespace eng

#pragma once
#include <vector>
// Canvas: the root of a screen-space UI, drawn after the world. Its rectangle covers the
// screen in canvas units: screen pixels divided by the scale factor (CanvasScaler), origin
// at the screen's centre, y up. Several canvases draw in sortingOrder (higher on top).
// CanvasGroup: alpha and input switches for a subtree. RectMask2D: clips a subtree.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

class RectTransform;

class Canvas : public Component {
public:
    ~Canvas() override;
    /// Every canvas that has woken (Awake) and is not yet freed, of any scene, in no particular
    /// order: the UiSystem finds its scene's canvases here instead of searching every object of
    /// the scene each frame. A canvas on an object never active wakes, and joins, when activated.
    static const std::vector<Canvas*>& All();

    int sortingOrder = 0;

    /// Canvas units per screen pixel are 1 / scaleFactor (from the CanvasScaler, else 1).
    float scaleFactor() const;
    Vec2 screenSize() const { return screen_; }
    /// The screen in pixels; the UiSystem sets it every frame from its painter.
    void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
    /// The canvas's own rectangle size in canvas units.
    Vec2 size() const;
    /// Screen pixel (origin top-left, y down) <-> canvas point (origin centre, y up).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    RectTransform& rectTransform();
    void Awake() override;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

private:
    Vec2 screen_{720, 1280};
};

/// How the canvas's units follow the screen, as in common UI toolkits:
/// Expand scales by min(w / refW, h / refH) (the whole reference area stays visible, the
/// canvas grows along the other axis); Shrink by max(...) (the canvas shrinks to the
/// reference along one axis, crops along the other); MatchWidthOrHeight blends
/// logarithmically between width (0) and height (1).
class CanvasScaler : public Component {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    Vec2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;

    float ScaleFor(Vec2 screenPixels) const;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
};

/// Alpha and input for this object and everything under it. Nested groups multiply their
/// alpha and AND their switches (unless ignoreParentGroups).
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
};

/// Clips everything under this object to its rectangle (pictures and taps alike).
class RectMask2D : public Component {
public:
    void Load(const nlohmann::json&, const TemplateContext&) override {}
};

/// The effective group state of an object: alpha, interactable and blocksRaycasts after
/// every enabled CanvasGroup from the object up to its canvas.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static GroupState Of(const GameObject& obj);
};

}  // namespace eng

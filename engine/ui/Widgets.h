#pragma once
// Interactive widgets and layout: Button, Toggle, ScrollRect, Vertical/HorizontalLayoutGroup.
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"
#include "engine/ui/Graphic.h"

namespace eng {

class RectTransform;

/// A list of listeners. Listeners added or removed while it runs take effect on the next Invoke.
template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;
    /// Returns an id for RemoveListener.
    int AddListener(Listener l) {
        listeners_.push_back({++nextId_, std::move(l)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(A... args) {
        auto copy = listeners_;
        for (auto& [id, l] : copy)
            if (l) l(args...);
    }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

/// The common part of buttons and toggles: interactable (with the canvas groups above),
/// and a tint of the target graphic for the pressed and disabled looks.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  ///< default: the Graphic on this object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// A see-through target (alpha 0: the hit area of a picture drawn by its children) shows its
    /// press by shrinking the control to this share of its size, since a tint would not show.
    float pressedScale = 0.92f;

    /// Heard on every click of an interactable button or toggle (the game plays its click sound).
    static inline std::function<void()> clickSound;

    /// Interactable itself, enabled and active, and every canvas group above lets it.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void Awake() override;
    void Update() override;  // keeps the tint in step
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

protected:
    bool pressed_ = false;

private:
    void ShowPress(bool on);
    bool shrunk_ = false;
    Vec2 restScale_{1, 1};
};

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;
    void OnPointerClick(const PointerEvent&) override;
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;  ///< shown while on (e.g. the check mark)
    /// Radio buttons: switching this on switches the group's other toggles off (nullptr: none).
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Changes the state; listeners hear of it when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEvent&) override;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

private:
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

/// Makes its toggles radio buttons: at most one is on. Without allowSwitchOff, tapping the
/// toggle that is on leaves it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    /// The group's toggle that is on (nullptr when none).
    Toggle* ActiveToggle() const;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

private:
    friend class Toggle;
    std::vector<Ref<Toggle>> members_;
};

/// A scrolling view: dragging moves `content` inside `viewport` (default: this object) along
/// the enabled axes, kept so the content always covers the viewport (or sits at its top-left
/// when smaller). Put a RectMask2D on the viewport to clip the content.
class ScrollRect : public Component, public DragHandler, public PointerDownHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    UiEvent<Vec2> onValueChanged;

    /// 0..1; 1 shows the top (vertical) / 0 the left (horizontal) end.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    /// Moves the content by a delta in canvas units, then keeps it in bounds.
    void ScrollBy(Vec2 canvasDelta);
    /// Keeps the content in bounds (the layout pass calls it every frame).
    void Clamp();

    void OnPointerDown(const PointerEvent&) override {}
    void OnDrag(const PointerEvent& e) override;
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;

private:
    bool Bounds(Rect& view, Rect& cont) const;
    RectTransform* View() const;
};

/// Lays out the active children with a RectTransform in a column (vertical) or a row.
/// Children keep their own size except along the cross axis when controlChild* is set.
/// With fitContent, the group's own size along its axis follows the children (scroll lists).
class LayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;   ///< vertical groups: children take the inner width
    bool controlChildHeight = false;  ///< horizontal groups: children take the inner height
    bool fitContent = false;

    virtual bool isVertical() const = 0;
    /// Places the children; called by the layout pass after this object's own rectangle.
    void Arrange(RectTransform& self);
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    bool isVertical() const override { return true; }
};
class HorizontalLayoutGroup : public LayoutGroup {
public:
    bool isVertical() const override { return false; }
};

}  // namespace eng

#pragma once
// JoyStickControl: the floating on-screen joystick that steers the player's walk. Its own
// rectangle is the touch area (the template gives it the lower half of the screen, with an
// invisible image so pointers reach it); the base (child 0) jumps under the finger, the knob
// (the base's child 0) follows the drag within the base's radius (half the base's width).
// Only the direction counts: the walk has one speed. Arrow keys and WASD steer too while no
// finger holds the knob. Hidden for good once the player lies down.
#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"
#include "game/core/MessageManager.h"

class JoyStickControl : public eng::Component,
                        public eng::PointerDownHandler,
                        public eng::DragHandler,
                        public eng::PointerUpHandler {
public:
    /// The walking direction: the knob's position over its length (above 1e-5), else the keys'.
    eng::Vec2 GetMovePos() const;
    void OnSetSitBool(int id);
    float Radius() const { return radius; }

    /// Pointer handling in the joystick area's local units (canvas units, the area's pivot at 0).
    void PointerDownAt(eng::Vec2 localInArea);
    void DragAt(eng::Vec2 localInArea);
    void PointerUp();

    void OnPointerDown(const eng::PointerEvent& e) override;
    void OnDrag(const eng::PointerEvent& e) override;
    void OnPointerUp(const eng::PointerEvent& e) override;
    void Load(const nlohmann::json& data, const eng::TemplateContext& ctx) override;

    /// Limits v to the radius (a v of length 1e-5 or less becomes zero).
    static eng::Vec2 Limit(eng::Vec2 v, float radius);

private:
    void Awake() override;
    void OnDestroy() override;
    eng::Vec2 ToArea(const eng::PointerEvent& e) const;
    eng::Transform* Joy = nullptr;
    eng::Transform* thumb = nullptr;
    float baseWidth = 200;
    float radius = 100;
    eng::Vec2 oldPos;
    BusSubscriptions bus_;
};

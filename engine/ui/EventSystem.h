#pragma once
// Pointer routing at frame begin (after input): UI first, then the world.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Hooks.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace eng {

/// One pointer change, in screen pixels (origin top-left).
struct PointerInput {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    int pointerId = 0;
    Vec2 position;
};

/// Finds the scene object under a screen point on the tappable layers (a physics point
/// query through the world camera). The physics module provides the real one.
class WorldPointerPicker {
public:
    virtual ~WorldPointerPicker() = default;
    /// The object whose collider is under `screen`, or nullptr; `world` gets the world point.
    virtual GameObject* Pick(Scene& scene, Vec2 screen, uint32_t layerMask, Vec2& world) = 0;
};

/// The real one: the main camera's screen-to-world point, then Physics2D::OverlapPoint.
class PhysicsWorldPicker : public WorldPointerPicker {
public:
    GameObject* Pick(Scene& scene, Vec2 screen, uint32_t layerMask, Vec2& world) override;
};

/// Routes pointers: down, drag and up go to the topmost UI element that takes taps, else to
/// the scene object under the point. Handlers are looked up from the hit object upwards
/// (the first enabled PointerDownHandler / DragHandler / PointerUpHandler / PointerClickHandler).
/// A click reaches the handler that had the press when the pointer goes up over it again,
/// unless a drag of another handler (a scroll view) took the pointer first.
/// Pointers come from the scene's Input (its touches, mouse included) and from Push.
///
/// Guarded layers (a screen's root, marked with GuardLayer) keep taps on the screen they were
/// aimed at: for `guardSeconds` of unscaled game time after any of them showed or hid
/// (LayerChanged), a press that lands on one of them is taken by no one, neither the layer nor
/// the world behind it; a press held on one of them when one changes still gets its release
/// but no click. A held press that landed on nothing, or that the guard refused, is offered
/// again every frame to a control outside every guarded layer that is now under it, so a
/// control that appears under a resting finger (a joystick made on a screen's first frame)
/// takes it; a refused press never reaches the world.
class EventSystem : public SceneSystem {
public:
    static EventSystem& For(Scene& scene);

    /// Layers whose objects can be tapped in the world (default: all).
    uint32_t tappableLayers = 0xFFFFFFFFu;
    /// Pixels a pointer must move before a drag starts.
    float dragThreshold = 10;
    /// Seconds after a guarded layer's change during which presses on guarded layers are refused.
    float guardSeconds = 0.3f;

    /// Marks a screen's root whose presses the guard watches (kept while the object lives).
    void GuardLayer(GameObject& layer);
    /// A guarded layer showed or hid now.
    void LayerChanged();
    /// True while a press on a guarded layer would be refused.
    bool Guarding() const;
    /// Presses refused by the guard since the scene began (tests and logs read it).
    int refusedPresses() const { return refused_; }

    /// Queues an input for the next frame begin.
    void Push(PointerInput in) { queue_.push_back(in); }
    void PointerDown(Vec2 p, int id = 0) { Push({PointerInput::Phase::Down, id, p}); }
    void PointerMove(Vec2 p, int id = 0) { Push({PointerInput::Phase::Move, id, p}); }
    void PointerUp(Vec2 p, int id = 0) { Push({PointerInput::Phase::Up, id, p}); }
    void Tap(Vec2 p, int id = 0) {
        PointerDown(p, id);
        PointerUp(p, id);
    }
    /// Pulled at every frame begin (the input module appends its touches).
    void SetInputSource(std::function<void(std::vector<PointerInput>&)> source) { source_ = std::move(source); }
    /// Not owned; nullptr: no world taps. Default: PhysicsWorldPicker.
    void SetWorldPicker(WorldPointerPicker* picker) { picker_ = picker; }
    /// Read the touches of the scene's Input every frame (default true).
    bool readInput = true;

    /// True when a UI element that takes taps is under the point.
    bool IsPointerOverUI(Vec2 screen);
    /// The object that got the press of a pointer still down (nullptr when none).
    GameObject* pressedObject(int pointerId = 0) const;

    void FrameBegin(Scene& scene) override;
    /// Handles queued inputs at once (tests; normally FrameBegin does it).
    void Process(Scene& scene);

private:
    struct Pointer {
        int id = 0;
        Vec2 pressPos, lastPos;
        Vec2 world;
        Ref<GameObject> hit;  // what was under the press
        Ref<Component> down, drag, click;
        bool dragging = false;
        bool overWorld = false;
        bool landed = false;   // the press found something under it
        bool refused = false;  // the guard took the press: nothing gets this pointer
    };
    GameObject* HitAt(Scene& scene, Vec2 screen, Vec2& world, bool& overWorld);
    bool OnGuardedLayer(GameObject* hit) const;
    void Press(Scene& scene, Pointer& p, PointerEvent& ev);
    void OfferUntakenPresses(Scene& scene);
    Pointer* Find(int id);
    std::vector<PointerInput> queue_;
    std::vector<Pointer> pointers_;
    std::vector<Ref<GameObject>> guarded_;
    double lastLayerChange_ = -1e9;
    int refused_ = 0;
    std::function<void(std::vector<PointerInput>&)> source_;
    PhysicsWorldPicker physicsPicker_;
    WorldPointerPicker* picker_ = &physicsPicker_;
};

}  // namespace eng

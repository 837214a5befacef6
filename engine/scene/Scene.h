#pragma once
// The scene: owns every GameObject, runs the frame, and hosts the engine's systems.
//
/// Frame order (Scene::Step):
///   1. frame begin: main-thread tasks, then systems' FrameBegin (input)
///   2. pending Starts
///   3. fixed steps while the accumulator holds 0.02 s of scaled time:
///        systems' FixedStep (physics, then its contact callbacks), then FixedUpdate, then
///        systems' AfterFixedStep (physics notes where its bodies ended the step)
///   4. pending Starts of components added during the fixed steps, then Update
///   5. routines
///   6. systems' AfterUpdate (tweens)
///   7. LateUpdate
///   8. end-of-frame destruction
///   9. systems' Render
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {

/// An engine module that takes part in the frame (physics, input, tweens, rendering ...).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FrameBegin(Scene&) {}
    virtual void FixedStep(Scene&, float /*fixedDt*/) {}
    /// After the fixed step's FixedUpdate: the step's placements are final.
    virtual void AfterFixedStep(Scene&) {}
    virtual void AfterUpdate(Scene&, float /*dt*/) {}
    virtual void Render(Scene&) {}
    /// Called once per destroyed object, before its components are freed.
    virtual void ObjectDestroyed(Scene&, GameObject&) {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene that free functions (Instantiate, Destroy, GameObject::Find) act on:
    /// the most recently made one that still exists.
    static Scene* Active();

    /// A new empty object, active, under `parent` (nullptr: a scene root), as its last child.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<Transform*>& roots() const { return roots_; }
    /// The first active object named `name`, depth first over the roots; nullptr when none.
    GameObject* Find(std::string_view name) const;
    size_t objectCount() const { return objects_.size(); }

    /// Destroy at the end of this frame (children too). OnDestroy runs then.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    /// Destroy at once: OnDestroy runs and Refs are empty before this returns
    /// (the memory itself is freed after the current or next frame, so a caller on the stack is safe).
    void DestroyImmediate(GameObject* obj);
    void DestroyImmediate(Component* c);
    /// Destroys every object at once (scene teardown).
    void Clear();
    /// True while Clear() (or the scene's end) destroys everything: an OnDestroy can tell a
    /// teardown from an object going in play.
    bool closing() const { return closing_; }

    /// One frame with `unscaledDt` seconds of real time.
    void Step(float unscaledDt);
    /// Hard cap on fixed steps per frame, so a long stall does not spiral.
    void SetMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n; }
    /// How far this frame lies between the last fixed step and the next one, 0..1 (the time
    /// left in the accumulator over the fixed step): what drawing interpolates by.
    float fixedStepFraction() const { return fixedFraction_; }
    /// Render only (used when paused: no frame advances but the window still repaints).
    void RenderOnly();

    /// Adds a system; systems run in the order added. The scene owns it.
    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back({std::type_index(typeid(T)), std::move(s)});
        return raw;
    }
    /// False when nothing of this scene is ever seen (a renderer on the null device: the
    /// simulator's matches). Work that only shows on the screen (particles, bar placement, button
    /// tints) may then be left out; it must change nothing that the rules read.
    bool seen() const { return seen_; }
    void SetSeen(bool seen) { seen_ = seen; }
    /// The first system that is a T, or nullptr. Found once, then remembered by the address
    /// of T's type information (systems are never removed), since game code asks every frame.
    template <class T>
    T* GetSystem() const {
        const void* key = &typeid(T);
        for (const auto& [k, found] : systemCache_)
            if (k == key) return static_cast<T*>(found);
        for (auto& [type, s] : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                systemCache_.emplace_back(key, t);
                return t;
            }
        return nullptr;
    }

    // Used by Component, GameObject and Transform.
    void QueueStart(Component* c) { pendingStart_.push_back(c); }
    /// Something that decides who gets frame steps changed (objects, components, activity,
    /// order): the cached frame lists are rebuilt before their next use. `at` is the transform
    /// whose own components, activity or children changed: only the subtrees that hold a
    /// change are walked again (without one, the whole tree is).
    void MarkStructureChanged(Transform& at);
    void MarkStructureChanged() {
        ++structureVersion_;
        everyStepDirty_ = true;
    }
    /// Grows with every change of objects, components, hierarchy or activity.
    unsigned structureVersion() const { return structureVersion_; }
    void StartRoutine(Component* owner, Routine r);
    void StopRoutines(Component* owner);

private:
    friend class GameObject;
    friend class Transform;
    struct RoutineEntry {
        Ref<Component> owner;
        Routine routine;
    };
    void RunStarts();
    /// The started, enabled components on active objects, in hierarchy order, that take
    /// part in one frame step (a component whose step is the base one drops out of it).
    struct FrameList {
        std::vector<Component*> items;
        unsigned version = ~0u;
    };
    /// Refills the fixed, update and late step lists in one walk of the tree; a subtree with no
    /// change since the last walk gives its entries of the last lists again, unwalked.
    void CollectComponents();
    /// Appends `t`'s subtree to the lists. `lastBegin`: where its parent's entries began in the
    /// last lists, when `t`'s placement there is known (else nullptr); `parentBegin`: where they
    /// begin in the new ones.
    void CollectSubtree(Transform& t, const uint32_t* lastBegin, const uint32_t* parentBegin);
    void RunStep(FrameList& list, void (Component::*step)());
    void RunRoutines();
    void FlushDestroyed();
    void DestroyTree(GameObject& obj);
    /// Frees destroyed objects; called only where no frame step is running.
    void FreeDestroyed();
    void RemoveRoot(Transform* t);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<RoutineEntry> routines_;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
    mutable std::vector<std::pair<const void*, void*>> systemCache_;
    FrameList fixedList_, updateList_, lateList_;
    std::vector<Component*> lastLists_[3];  // the lists as the walk before this one left them
    unsigned collectGeneration_ = 0;
    bool everyStepDirty_ = true;
    bool seen_ = true;
    unsigned structureVersion_ = 0;
    unsigned startsCheckedAt_ = ~0u;
    double fixedAccumulator_ = 0;
    float fixedFraction_ = 0;
    int maxFixedSteps_ = 8;
    bool closing_ = false;
};

// Free functions on the active scene, as game code writes them.
void Destroy(GameObject* obj);
void Destroy(Component* c);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);

}  // namespace eng

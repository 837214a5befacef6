#pragma once
// Components: the behaviour attached to a GameObject.
//
/// Lifecycle, in this order:
///   Awake       once, when the component exists and its object is active in the hierarchy
///               (for a template: after the whole tree and every component's data exist)
///   OnEnable    every time it becomes enabled and active in the hierarchy
///   Start       once, before the first frame step it takes part in
///   FixedUpdate every fixed step (0.02 s of scaled time), after physics and its contacts
///   Update      every frame
///   LateUpdate  every frame, after routines and tweens
///   OnDisable   when it stops being enabled and active
///   OnDestroy   once, when it or its object is destroyed; every Ref to it is empty after it
/// A disabled component, or one on an inactive object, gets no frame steps.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Hooks.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class TemplateContext;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Runs `r` at once up to its first wait, then once a frame after Update until it ends,
    /// this component is destroyed, or StopAllRoutines is called. Paused while the object is inactive.
    void StartRoutine(Routine r);
    void StopAllRoutines();

    /// Template data for this component (the JSON object of its entry), before Awake.
    /// `ctx` resolves references to other objects of the same template.
    virtual void Load(const nlohmann::json& data, const TemplateContext& ctx);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base steps do nothing but note that this class has no such step, so the scene
    // stops calling it (per-frame work is opt-in: override the step to take part).
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    static constexpr unsigned kFixedUpdateStep = 1, kUpdateStep = 2, kLateUpdateStep = 4;
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter2D(const Contact2D&) {}
    virtual void OnTriggerExit2D(const Contact2D&) {}
    virtual void OnCollisionEnter2D(const Contact2D&) {}
    virtual void OnCollisionExit2D(const Contact2D&) {}

    /// The registered type name (templates), or "" for unregistered components.
    const std::string& typeName() const { return typeName_; }

protected:
    /// Takes this component out of the lists of the given steps (kUpdateStep ...) or puts it
    /// back, for one that has nothing to do for a while: a step it is out of is not called.
    void SetStepping(unsigned steps, bool on);

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentRegistry;
    friend struct TemplateBuilder;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyQueued_ = false;
    unsigned baseSteps_ = 0;  // steps found to be the base (empty) ones
    void NoteBaseStep(unsigned bit);
    void DestroyNow();
    /// Brings Awake / OnEnable / OnDisable up to date with the object's activity.
    void RefreshState(bool objectActive);
    friend void UpdateActivation(GameObject&);
};

}  // namespace eng

#include "engine/scene/GameObject.h"

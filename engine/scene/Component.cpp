/*
 * Keeps a component's lifecycle callbacks paired and tells the scene when its steps change.
 * RefreshState records what it has delivered in awoken_ and enabledNotified_, and DestroyNow reads
 * the same flags to send only the closing calls still owed.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const {
    return !IsDestroyed() && enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (IsDestroyed() || !owner_) return;
    owner_->scene().MarkStructureChanged(owner_->transform());
    RefreshState(owner_->activeInHierarchy());
}

void Component::NoteBaseStep(unsigned bit) {
    if (baseSteps_ & bit) return;
    baseSteps_ |= bit;
    if (owner_) owner_->scene().MarkStructureChanged(owner_->transform());
}

// A set bit means out of that step, so switching on clears bits: from 6, turning on kUpdateStep
// (2) leaves 4, with LateUpdate still out.
void Component::SetStepping(unsigned steps, bool on) {
    const unsigned before = baseSteps_;
    baseSteps_ = on ? baseSteps_ & ~steps : baseSteps_ | steps;
    if (baseSteps_ != before && owner_) owner_->scene().MarkStructureChanged(owner_->transform());
}

// An override that calls this base version also marks its own step as empty.
void Component::FixedUpdate() { NoteBaseStep(kFixedUpdateStep); }
void Component::Update() { NoteBaseStep(kUpdateStep); }
void Component::LateUpdate() { NoteBaseStep(kLateUpdateStep); }

void Component::StartRoutine(Routine r) { scene().StartRoutine(this, std::move(r)); }
void Component::StopAllRoutines() { scene().StopRoutines(this); }

void Component::Load(const nlohmann::json&, const TemplateContext&) {}

void Component::RefreshState(bool objectActive) {
    if (IsDestroyed()) return;
    if (objectActive && !awoken_) {
        // Set before the call, so a SetEnabled inside Awake cannot run Awake again.
        awoken_ = true;
        Awake();
        if (IsDestroyed()) return;
    }
    // Worked out after Awake, so a component that disables itself there gets no OnEnable.
    bool want = objectActive && enabled_ && awoken_ && !destroyQueued_;
    if (want && !enabledNotified_) {
        enabledNotified_ = true;
        OnEnable();
    } else if (!want && enabledNotified_) {
        enabledNotified_ = false;
        OnDisable();
    }
}

void Component::DestroyNow() {
    if (IsDestroyed()) return;
    if (owner_) owner_->ForgetLookups();
    if (enabledNotified_) {
        enabledNotified_ = false;
        OnDisable();
    }
    if (awoken_) OnDestroy();
    // Marked only after the callbacks, so GetComponent can still find this component during
    // OnDestroy.
    MarkDestroyed();
    if (owner_) owner_->ForgetLookups();  // OnDestroy may have asked again
}

}  // namespace eng

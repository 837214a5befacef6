/*
 * Holds an object's components and passes changes of its active state down the hierarchy.
 * SetActive flips the object's own flag, and UpdateActivation then refreshes its components before
 * visiting the children. Attach is the path by which AddComponent brings in a new component.
 */
#include "engine/scene/GameObject.h"

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace eng {

void UpdateActivation(GameObject& g) {
    if (g.IsDestroyed()) return;
    bool active = g.activeInHierarchy();
    // Indexed, with the size read each time, because a callback may add components and reallocate
    // the vector.
    for (size_t i = 0; i < g.components_.size(); ++i) g.components_[i]->RefreshState(active);
    auto children = g.transform_.children();  // a callback may reparent
    for (Transform* child : children) UpdateActivation(child->gameObject());
}

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32) {
        Log::Error("layer {} of '{}' is outside 0..31", layer, name_);
        return;
    }
    if (layer != layer_ && transform_.watched()) Transform::NoteWatchedChange();
    layer_ = layer;
}

// An inactive ancestor is enough to make the result false, while the object's own flag stays as it
// was; reactivating a parent therefore leaves a child that was switched off itself inactive.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    scene_.MarkStructureChanged(transform_);
    UpdateActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c, bool awakeNow) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    ForgetLookups();
    scene_.MarkStructureChanged(transform_);
    scene_.QueueStart(raw);
    // Awake comes last: by now the owner is set and old lookup answers, including a remembered
    // nullptr, are forgotten, so Awake can find this component through GetComponent.
    if (awakeNow) raw->RefreshState(activeInHierarchy());
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) return nullptr;
    Component* raw = c.get();
    Attach(std::move(c), true);
    return raw;
}

GameObject* GameObject::Find(std::string_view name) {
    Scene* s = Scene::Active();
    return s ? s->Find(name) : nullptr;
}

}  // namespace eng

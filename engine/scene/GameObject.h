#pragma once
// A scene object: name, tag, layer, active flag, a Transform, and its components.
// Objects are created and destroyed through their Scene (or the free functions of Scene.h).
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace eng {

class Component;
class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    /// Adds a component. Its Awake runs at once (if this object is active), Start before its next frame.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    /// Adds a component by its registered type name; nullptr (and a log line) when unknown.
    Component* AddComponent(std::string_view typeName);

    /// The first live component that is a T, or nullptr. Answers are remembered per kind
    /// until this object's components change: game code asks the same question every frame,
    /// and a failed dynamic_cast costs string compares of type names on this platform.
    template <class T>
    T* GetComponent() const {
        const void* key = &typeid(T);
        for (const auto& [k, found] : lookup_)
            if (k == key) return static_cast<T*>(found);
        T* result = nullptr;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    result = t;
                    break;
                }
        lookup_.emplace_back(key, result);
        return result;
    }
    /// Forgets the remembered GetComponent answers (the component list changed).
    void ForgetLookups() const { lookup_.clear(); }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object's and its descendants' components of type T, in hierarchy order
    /// (depth first, children in sibling order). Only active objects unless includeInactive.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(*this, includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The first active object named `name` in the active scene, or nullptr.
    static GameObject* Find(std::string_view name);

private:
    friend class Scene;
    friend class Component;
    friend struct TemplateBuilder;
    friend void UpdateActivation(GameObject&);
    void Attach(std::unique_ptr<Component> c, bool awakeNow);
    template <class T>
    static void CollectInChildren(GameObject& g, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (auto& c : g.components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : g.transform_.children())
            CollectInChildren<T>(child->gameObject(), includeInactive, out);
    }

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    size_t sceneIndex_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<const void*, void*>> lookup_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace eng

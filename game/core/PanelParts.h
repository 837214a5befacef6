#pragma once
// Looking up a panel's controls by name and setting them safely. A panel's template may lose a
// control in a later edit: the lookup logs the panel and the control's name once, and the
// setters take a missing or destroyed control as nothing to do.
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace panel_parts {

/// The object named `name` anywhere under `root`, or nullptr, logged as
/// "<panel>: missing control <name>".
inline eng::GameObject* Named(eng::Transform& root, std::string_view name, std::string_view panel) {
    eng::Transform* t = root.FindDeep(name);
    if (!t) eng::Log::Error("{}: missing control {}", panel, name);
    return t ? &t->gameObject() : nullptr;
}

/// The `T` on the object named `name` under `root`; a missing object or component is logged as
/// "<panel>: missing control <name>".
template <class T>
T* Part(eng::Transform& root, std::string_view name, std::string_view panel) {
    eng::Transform* t = root.FindDeep(name);
    T* c = t ? t->gameObject().GetComponent<T>() : nullptr;
    if (!c) eng::Log::Error("{}: missing control {}", panel, name);
    return c;
}

/// The `T` on `t`, or nullptr (for controls reached by child index, where a gap is no error).
template <class T>
T* On(eng::Transform* t) {
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

/// The child at `i` of `t`, or nullptr.
inline eng::Transform* Child(eng::Transform* t, int i) { return t ? t->GetChild(i) : nullptr; }

inline void SetText(eng::Text* t, std::string s) {
    if (t) t->SetText(std::move(s));
}
inline void SetText(const eng::Ref<eng::Text>& t, std::string s) { SetText(t.get(), std::move(s)); }

inline void SetShown(eng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
inline void SetShown(eng::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
inline void SetShown(const eng::Ref<eng::GameObject>& o, bool on) { SetShown(o.get(), on); }

/// Whether the object is there and switched on itself.
inline bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }

/// The text of a control that is not there.
inline const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace panel_parts

#pragma once
// Finding a panel's controls by object name anywhere under the panel (templates group controls
// under bars and cards, and the code should not care how deep).
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace panel_parts {

/// The first object named `name` under `root` (depth first, in sibling order), or nullptr.
inline eng::Transform* FindDeep(eng::Transform& root, std::string_view name) {
    for (eng::Transform* c : root.children()) {
        if (c->gameObject().name() == name) return c;
        if (eng::Transform* t = FindDeep(*c, name)) return t;
    }
    return nullptr;
}

}  // namespace panel_parts

/*
 * Looks a layer up by name and, for six known names, defines it on demand, so a first call may
 * change the engine's layer table while later calls find the name there.
 */
#include "game/world/WorldLayers.h"

#include <string>

#include "engine/scene/Layers.h"

namespace world_layers {

int Get(std::string_view name) {
    for (int i = 0; i < eng::Layers::kCount; ++i)
        if (eng::Layers::LayerToName(i) == name) return i;
    struct Usual {
        std::string_view name;
        int index;
    };
    static constexpr Usual usual[] = {{"Way", 8},    {"Role", 9},   {"Monster", 10},
                                      {"Floor", 11}, {"Touch", 12}, {"Plane", 13}};
    for (const Usual& u : usual) {
        if (u.name != name) continue;
        int index = u.index;
        // If "Way" is unnamed but 8 and 9 carry other names, it is defined at 10.
        while (index < eng::Layers::kCount && !eng::Layers::LayerToName(index).empty())
            ++index;  // taken by another name
        if (index >= eng::Layers::kCount) return -1;
        eng::Layers::Define(index, std::string(name));
        return index;
    }
    return -1;
}

}  // namespace world_layers

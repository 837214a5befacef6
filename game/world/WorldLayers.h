#pragma once
// The physics and tap layers the map uses. A layer the scene set-up has not named yet is
// named here at its usual index, so maps built by tools and tests get the same layers.
#include <string_view>

namespace world_layers {
/// The index of the named layer ("Way", "Floor", "Touch", "Role", "Monster", "Plane"),
/// naming it at its usual index when nothing has named it yet; -1 for other unknown names.
int Get(std::string_view name);
}  // namespace world_layers

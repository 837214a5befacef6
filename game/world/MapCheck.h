#pragma once
// The designer's check of a built map object: the layout rules the match code relies on.
// Each broken rule is one line of text; an empty list means the map is fit for a match.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace map_check {

struct Rules {
    bool endless = false;    ///< endless mode: markers M1..M4, no room count; normal: M1, M2 and ten rooms
    int cols = 0, rows = 0;  ///< the grid the mode reads (41 x 46 normal, 29 x 21 endless)
};

/// The rules of a map by its name: Planetxt is normal 41 x 46, Plane2 endless 29 x 21;
/// any other map is checked at its own size, as endless when `endless`.
Rules RulesFor(const std::string& mapName, int cols, int rows, bool endless);

std::vector<std::string> Check(eng::GameObject& map, const Rules& rules);

}  // namespace map_check

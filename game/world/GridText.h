#pragma once
// Grids as plain text: one line per row starting with row 0, '0' walkable and '1' blocked.
// Spaces, tabs and carriage returns are ignored; trailing empty lines are allowed.
#include <optional>
#include <string>
#include <string_view>

#include "game/world/Grid.h"

namespace Maze {

/// Largest grid accepted from text, in rows and in columns.
inline constexpr int kMaxTextGridSide = 1000;

/// The grid, or nothing with `error` set ("line 3: unexpected character 'x'", ...).
std::optional<Grid> ParseGridText(std::string_view text, std::string& error);

/// The grid in the same text form, one '\n'-terminated line per row.
std::string GridToText(const Grid& grid);

}  // namespace Maze

#pragma once
// The walkability grid of a Tiled map (.tmj): its tile layer "MapTile", one tile per cell.
// A tile whose `tag` property (on the tileset's tile) is "way" or "birth" is walkable,
// anything else (another tag, no tag, an empty cell) is blocked. Tiled counts rows from the
// top and the game grid from the bottom: Tiled row r is grid row height - 1 - r.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "game/world/Grid.h"

namespace Maze {

/// Largest tile layer accepted, in rows and in columns.
inline constexpr int kMaxTiledGridSide = 1000;

struct TiledGrid {
    Grid grid;
    Cell birth{-1, -1};  ///< the birth tile; with several, the last one read (top row first)
    int births = 0;      ///< how many tiles are tagged "birth"
};

/// The grid of a parsed Tiled map, or nothing with `error` set.
std::optional<TiledGrid> GridFromTiledMap(const nlohmann::json& map, std::string& error);

}  // namespace Maze

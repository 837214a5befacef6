#pragma once
// MapManager: the walkability grid of the current map and the path requests of the walkers.
// Monsters and rivals find the tile they stand on and the tile they want to reach (physics
// queries on the layer "Way"), pass the two tiles' identities, and get back a stack of tiles:
// popping it gives the start tile first and the end tile last.
#include <stack>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/core/Singleton.h"
#include "game/world/FastMaze.h"
#include "game/world/Grid.h"

/// A tile of the grid: its row x, its column y, and the tile object.
class MapPoint {
public:
    MapPoint() = default;
    MapPoint(int x, int y, eng::GameObject* pos) : x(x), y(y), pos(pos) {}
    int x = 0;  ///< row (row 0 is made of the last tiles read)
    int y = 0;  ///< column
    eng::Ref<eng::GameObject> pos;
};

class MapManager : public Singleton<MapManager> {
public:
    int _mapX = 0;       ///< columns
    int _mapY = 0;       ///< rows
    Maze::Grid map_Arr;  ///< (row, column): 0 walkable, 1 blocked
    /// (row, column) -> the tile of a walkable cell; empty for blocked cells. Row-major.
    std::vector<eng::Ref<eng::GameObject>> planes_T;
    std::unordered_map<int, MapPoint> dic_Maps;  ///< every tile by its identity

    /// Builds the grid of the map object in DataCenter::_grid: X columns, y rows. The tiles
    /// are child 0 of its child "MapTile", read row y-1 first, each row from column 0.
    void InitMap(int X, int y);
    /// The path between two tiles, start on top; empty when there is none, when the two are
    /// the same tile, or (with an error line) when an identity is not a tile of the grid.
    std::stack<MapPoint> CreatAtPath(int sHash, int eHash);

    /// The tile of a walkable cell, or nullptr.
    eng::GameObject* PlaneAt(int row, int col) const;
    /// Forgets the grid (end of a match, tests).
    void Clear();

private:
    friend class Singleton<MapManager>;
    MapManager() = default;
    Maze::FastMaze finder_;  // set up by InitMap; same answers as a fresh Maze per request
};

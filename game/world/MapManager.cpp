/*
 * Turns the tile objects under the scene's map into a walkability grid and answers path requests
 * over it. InitMap reads the tiles once and fills three views of the same cells: the 0/1 grid that
 * the finder searches, the walkable tile of a cell, and the lookup from instance id to cell.
 * CreatAtPath goes from ids to cells through that lookup, lets the finder search, and turns the
 * cells back into tiles with PlaneAt, so InitMap has to run before a path can be found.
 */
#include "game/world/MapManager.h"

#include "engine/platform/Log.h"
#include "game/world/DataCenter.h"

void MapManager::InitMap(int X, int y) {
    _mapX = X < 0 ? 0 : X;
    _mapY = y < 0 ? 0 : y;
    map_Arr = Maze::Grid(_mapY, _mapX, 1);
    planes_T.assign(static_cast<size_t>(_mapX) * static_cast<size_t>(_mapY), {});
    dic_Maps.clear();

    eng::GameObject* map = DataCenter::Ins()._grid.get();
    eng::Transform* mapTile = map ? map->transform().Find("MapTile") : nullptr;
    eng::Transform* tiles = mapTile ? mapTile->GetChild(0) : nullptr;
    if (!tiles) {
        eng::Log::Error("地图格子缺失！！ (no MapTile tiles under the map object)");  // "map tiles missing!!"
        // The finder still gets the new, fully blocked grid, so it does not go on with the
        // previous map. dic_Maps is empty by now, so CreatAtPath answers with its error line until
        // a later InitMap succeeds.
        finder_.SetGrid(map_Arr, _mapX + 1, _mapY + 1);
        return;
    }
    if (tiles->childCount() < _mapX * _mapY)
        eng::Log::Error("地图格子不足！！ ({} tiles for a {} x {} grid)", tiles->childCount(),
                        _mapX,   // "too few map tiles!!"
                        _mapY);  // "too few map tiles!!"

    int k = 0;
    // k follows the child order while the rows count down: with _mapX = 3 and _mapY = 2, child 0
    // is cell (1, 0) and child 3 is cell (0, 0).
    for (int i = _mapY - 1; i >= 0; --i) {
        for (int j = 0; j < _mapX; ++j, ++k) {
            eng::Transform* t = tiles->GetChild(k);
            if (!t) continue;  // a short container: the missing cells stay blocked
            eng::GameObject& tile = t->gameObject();
            dic_Maps[tile.GetInstanceID()] = MapPoint(i, j, &tile);
            const size_t cell = static_cast<size_t>(i) * static_cast<size_t>(_mapX) + static_cast<size_t>(j);
            if (tile.CompareTag("way")) {
                map_Arr(i, j) = 0;
                planes_T[cell] = &tile;
            } else if (tile.CompareTag("birth")) {
                map_Arr(i, j) = 0;
                planes_T[cell] = &tile;
                DataCenter::Ins().BirthPoint = &tile;
            } else {
                map_Arr(i, j) = 1;
                planes_T[cell] = nullptr;
            }
        }
    }
    finder_.SetGrid(map_Arr, _mapX + 1, _mapY + 1);
}

std::stack<MapPoint> MapManager::CreatAtPath(int sHash, int eHash) {
    std::stack<MapPoint> result;
    auto s = dic_Maps.find(sHash);
    auto e = dic_Maps.find(eHash);
    if (s == dic_Maps.end() || e == dic_Maps.end()) {
        eng::Log::Error("寻路格子不存在！！ (tile {} or {} is not on the grid)",
                        sHash,   // "path-finding tile does not exist!!"
                        eHash);  // "path-finding tile does not exist!!"
        return result;
    }
    if (!finder_.FindPath({s->second.x, s->second.y}, {e->second.x, e->second.y}, true)) return result;
    auto path = finder_.Path();
    // Pushed from the last cell to the first, which leaves path[0], the start, on top of the
    // stack.
    for (size_t n = path.size(); n-- > 0;)
        result.push(MapPoint(path[n].row, path[n].col, PlaneAt(path[n].row, path[n].col)));
    return result;
}

eng::GameObject* MapManager::PlaneAt(int row, int col) const {
    if (!map_Arr.Inside(row, col)) return nullptr;
    return planes_T[static_cast<size_t>(row) * static_cast<size_t>(_mapX) + static_cast<size_t>(col)].get();
}

void MapManager::Clear() {
    _mapX = _mapY = 0;
    map_Arr = Maze::Grid();
    planes_T.clear();
    dic_Maps.clear();
    finder_.SetGrid(map_Arr, 1, 1);
}

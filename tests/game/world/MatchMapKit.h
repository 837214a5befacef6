#pragma once
// Small match maps built in code, laid out as the match code expects a map object:
// children 0 and 1 with a bounds shape at their child 2, child 2 the rooms (room r at child r),
// child 3 the walls, child 4 the spawn markers, then "MapTile" (tiles at its child 0) and
// "MonsterPos".
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "kit/TestWorld.h"

namespace worldkit {

struct MapSpec {
    int rooms = 10;
    int floorsPerRoom = 2;
    std::vector<std::string> markers = {"M1", "M2", "M3", "M4"};
    std::vector<eng::Vec2> spawnPoints = {{1, 2}, {3, 4}, {5, 6}};
    /// Tags of the tile container's children, in child order.
    std::vector<std::string> tiles;
};

inline eng::GameObject* MakeMap(testkit::TestWorld& w, const MapSpec& spec) {
    eng::GameObject* map = w.Create("Map");
    for (int b = 0; b < 2; ++b) {
        eng::GameObject* holder = w.Create("Bounds" + std::to_string(b), &map->transform());
        for (int k = 0; k < 2; ++k) w.Create("Pad", &holder->transform());
        w.Create("Shape", &holder->transform())->AddComponent<eng::PolygonCollider2D>()->SetEnabled(false);
    }
    eng::GameObject* rooms = w.Create("Citys", &map->transform());
    w.Create("CityBg", &rooms->transform());
    for (int r = 1; r <= spec.rooms; ++r) {
        eng::GameObject* room = w.Create("Room" + std::to_string(r), &rooms->transform());
        w.Create("Builds", &room->transform());
        for (int f = 0; f < spec.floorsPerRoom; ++f) {
            eng::GameObject* tile = w.Create("Floor", &room->transform());
            tile->SetTag("floor");
            for (int k = 0; k < 3; ++k) w.Create("Part", &tile->transform());
        }
        w.Create("Chair", &room->transform())->SetTag("chair");
        w.Create("Door", &room->transform())->SetTag("doorH");
        w.Create("BuildPoint", &room->transform());
    }
    w.Create("Walls", &map->transform());
    eng::GameObject* markers = w.Create("MonsterBirth", &map->transform());
    for (auto& m : spec.markers) w.Create(m, &markers->transform());
    eng::GameObject* mapTile = w.Create("MapTile", &map->transform());
    eng::GameObject* tiles = w.Create("Tiles", &mapTile->transform());
    for (auto& tag : spec.tiles) w.Create("Tile", &tiles->transform())->SetTag(tag);
    eng::GameObject* pos = w.Create("MonsterPos", &map->transform());
    for (auto p : spec.spawnPoints) w.Create("P", &pos->transform())->transform().SetPosition(p);
    return map;
}

inline eng::GameObject* Child(eng::GameObject* o, int i) {
    eng::Transform* t = o ? o->transform().GetChild(i) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace worldkit

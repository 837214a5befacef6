/*
 * Tests a built map object against the layout rules and returns a line of text for each breach,
 * carrying on after a failure so one run reports as much as it can. The tile objects are first
 * read into a list of cells and a walkability grid. Spawn points, the birth tile and beds are then
 * tied to cells of that list, and a path finder over the grid tests the ways between them. The
 * finder holds its latest path, so the doorway test has to follow directly on the search it
 * concerns.
 */
#include "game/world/MapCheck.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/Collider2D.h"
#include "game/world/FastMaze.h"
#include "game/world/MapBuilder.h"
#include "game/world/WorldLayers.h"

namespace map_check {
namespace {

// Measured to a tile's centre: a bed on the edge between two cells is 0.5 away and passes, one on
// the corner where four cells meet is about 0.707 away and fails.
constexpr float kBedReach = 0.7f;    // a bed finds its way tile within this distance
// Wide enough for a spawn point on a cell corner, about 0.707 from the centres around it.
constexpr float kSpawnReach = 0.8f;  // a monster finds its start tile within this distance

// A grid cell with the object standing for it; the object belongs to the map, not to this record.
struct Tile {
    eng::GameObject* obj;
    int row, col;
    bool walkable;
};

float Dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Appends the object itself before its descendants, depth first, without clearing what the list
// already holds.
void Walk(eng::GameObject& o, std::vector<eng::GameObject*>& out) {
    out.push_back(&o);
    for (eng::Transform* c : o.transform().children()) Walk(c->gameObject(), out);
}

}  // namespace

// The two known maps ignore the size passed in, so one built at another size shows up as a wrong
// tile count. The braces give columns before rows.
Rules RulesFor(const std::string& mapName, int cols, int rows, bool endless) {
    if (mapName == "Planetxt") return {false, 41, 46};
    if (mapName == "Plane2") return {true, 29, 21};
    return {endless, cols, rows};
}

std::vector<std::string> Check(eng::GameObject& map, const Rules& rules) {
    std::vector<std::string> bad;
    auto child = [&](int i) -> eng::GameObject* {
        eng::Transform* t = map.transform().GetChild(i);
        return t ? &t->gameObject() : nullptr;
    };

    // Camera bounds at child 2 of children 0 and 1.
    for (int b = 0; b < 2; ++b) {
        // Both holders are tested whatever the mode; a polygon of fewer than three points counts
        // as missing.
        eng::GameObject* holder = child(b);
        eng::Transform* shape = holder ? holder->transform().GetChild(2) : nullptr;
        auto* poly = shape ? shape->gameObject().GetComponent<eng::PolygonCollider2D>() : nullptr;
        if (!poly || poly->points().size() < 3)
            bad.push_back(fmt::format("map child {} has no camera bounds polygon at its child 2", b));
    }

    // The tiles and the grid they make.
    eng::Transform* mapTile = map.transform().Find("MapTile");
    eng::Transform* tiles = mapTile ? mapTile->GetChild(0) : nullptr;
    // Filled completely before any pointer into it is taken; growing it later would leave the tile
    // pointers below dangling.
    std::vector<Tile> grid;
    // Rows come first here, and 1 means blocked, so a cell whose tile is missing stays closed to
    // the path finder.
    Maze::Grid walk(rules.rows, rules.cols, 1);
    int births = 0;
    if (!tiles) {
        bad.push_back("no \"MapTile\" child holding the tiles at its child 0");
    } else {
        if (tiles->childCount() != rules.cols * rules.rows)
            bad.push_back(fmt::format("the grid is {} x {} ({} tiles) but the map holds {} tiles", rules.cols,
                                      rules.rows, rules.cols * rules.rows, tiles->childCount()));
        // Child index in the builder's order, top row first. With 41 columns and 46 rows, child 0
        // is row 45, column 0, and child 41 is row 44, column 0.
        int k = 0;
        for (int r = rules.rows - 1; r >= 0; --r)
            for (int c = 0; c < rules.cols; ++c, ++k) {
                eng::Transform* t = tiles->GetChild(k);
                // The skipped cell leaves the list shorter than the grid, which is why each entry
                // carries its own row and column instead of being found by index.
                if (!t) continue;
                eng::GameObject& g = t->gameObject();
                const bool w = g.CompareTag("way") || g.CompareTag("birth");
                births += g.CompareTag("birth");
                grid.push_back({&g, r, c, w});
                walk(r, c) = w ? 0 : 1;
                // A tile belongs at its cell's centre: row 3, column 5 expects (5.5, 3.5), with
                // 0.01 allowed for rounding.
                if (Dist(t->position(), {static_cast<float>(c) + 0.5f, static_cast<float>(r) + 0.5f}) > 0.01f)
                    bad.push_back(fmt::format("tile {} (row {}, column {}) is not at its cell", k, r, c));
            }
    }
    if (births == 0) bad.push_back("no birth tile (tag \"birth\")");
    if (births > 1) bad.push_back(fmt::format("{} birth tiles: the player would start on the last one read", births));

    // Nearest walkable tile whose centre lies within reach, the limit included, or null. On a tie
    // the earlier tile in the list wins, so the higher row, then the lower column.
    auto nearestWay = [&](eng::Vec2 p, float reach) -> const Tile* {
        const Tile* best = nullptr;
        float bestD = std::numeric_limits<float>::max();
        for (const Tile& t : grid) {
            if (!t.walkable) continue;
            const float d = Dist(t.obj->transform().position(), p);
            if (d <= reach && d < bestD) best = &t, bestD = d;
        }
        return best;
    };

    // Spawn markers and spawn points.
    eng::GameObject* markers = child(4);
    const std::vector<const char*> wanted =
        rules.endless ? std::vector<const char*>{"M2", "M3", "M4", "M1"} : std::vector<const char*>{"M1", "M2"};
    for (const char* m : wanted)
        if (!markers || !markers->transform().Find(m))
            bad.push_back(fmt::format("map child 4 has no spawn marker \"{}\"", m));
    eng::Transform* monsterPos = map.transform().Find("MonsterPos");
    std::vector<const Tile*> spawnTiles;
    if (!monsterPos || monsterPos->childCount() == 0) {
        bad.push_back("no \"MonsterPos\" child with spawn points");
    } else {
        for (int i = 0; i < monsterPos->childCount(); ++i) {
            const Tile* t = nearestWay(monsterPos->GetChild(i)->position(), kSpawnReach);
            if (!t) bad.push_back(fmt::format("spawn point {} is not within {} of a way tile", i, kSpawnReach));
            else spawnTiles.push_back(t);
        }
    }
    if (!map.transform().Find("OutBreach")) bad.push_back("no \"OutBreach\" child (ground cracks)");

    // Rooms.
    eng::GameObject* citys = child(2);
    // Child 0 is the backdrop holder, hence the minus one. An empty parent gives -1, shown as 0 in
    // the message; a missing one gives 0, so the room loops below don't run and don't touch the
    // null pointer.
    const int roomCount = citys ? citys->transform().childCount() - 1 : 0;
    if (!rules.endless && roomCount != 10)
        bad.push_back(fmt::format("normal mode needs ten rooms at children 1 to 10 of map child 2; found {}",
                                  roomCount < 0 ? 0 : roomCount));
    if (rules.endless && roomCount < 1) bad.push_back("no room for the player at map child 2");
    // With several birth tiles the last in the list is kept, matching the message above.
    const Tile* birth = nullptr;
    for (const Tile& t : grid)
        if (t.obj->CompareTag("birth")) birth = &t;
    // Built only once the grid is filled; columns go before rows here, unlike in the grid's own
    // constructor.
    Maze::FastMaze finder(walk, rules.cols + 1, rules.rows + 1);
    // Identical tiles count as reached without a search, leaving the finder's path from some
    // earlier pair. Callers therefore compare the tiles before they look at the path.
    auto reaches = [&](const Tile* from, const Tile* to) {
        return from == to || finder.FindPath({from->row, from->col}, {to->row, to->col}, true);
    };
    // Each room's doorway: the cell of its door's gap. A way to one room's bed that crosses
    // another room's doorway would leave that door's area first and close it in front of the
    // characters behind.
    struct Doorway {
        int room, row, col;
    };
    // Collected for all rooms ahead of the room checks, since the way to the first room may cross
    // the doorway of the last.
    std::vector<Doorway> doorways;
    for (int r = 1; r <= roomCount; ++r) {
        eng::Transform* door = citys->transform().GetChild(r)->Find("Door");
        if (!door) continue;
        // Doors stand open in the built map, so the offset is taken off to find the gap. A "doorV"
        // door at (12.5, 7.92) has its gap at (12.5, 8.5), which is row 8, column 12.
        const eng::Vec2 gap = door->position() - map_build::OpenDoorOffset(door->gameObject().CompareTag("doorV"));
        // Floor rather than a plain cast, which would round a slightly negative coordinate up into
        // cell 0.
        doorways.push_back({r, static_cast<int>(std::floor(gap.y)), static_cast<int>(std::floor(gap.x))});
    }
    // After a search that found the way to room `room`'s bed: the other doorways on it.
    auto crossedDoorways = [&](int room, const std::string& from, const std::string& name) {
        for (const Maze::Cell& cell : finder.Path())
            for (const Doorway& d : doorways)
                if (d.room != room && d.row == cell.row && d.col == cell.col)
                    bad.push_back(fmt::format("{}: the way from {} passes the doorway of room {} (row {}, column {})",
                                              name, from, d.room, d.row, d.col));
    };
    for (int r = 1; r <= roomCount; ++r) {
        eng::GameObject& room = citys->transform().GetChild(r)->gameObject();
        const std::string name = fmt::format("room {} (\"{}\")", r, room.name());
        int floors = 0;
        for (eng::Transform* c : room.transform().children()) floors += c->gameObject().CompareTag("floor");
        eng::Transform* first = room.transform().GetChild(0);
        // When the container is missing, a floor tile or the bed spot moves up to child 0, and
        // that is what gives it away.
        if (!first || first->gameObject().CompareTag("floor") || first->gameObject().name() == "Chair")
            bad.push_back(name + ": child 0 must be its buildings container");
        if (floors == 0) bad.push_back(name + ": no floor tiles (tag \"floor\")");
        eng::Transform* door = room.transform().Find("Door");
        if (!door || !(door->gameObject().CompareTag("doorH") || door->gameObject().CompareTag("doorV")))
            bad.push_back(name + ": no \"Door\" tagged \"doorH\" or \"doorV\"");
        if (!room.transform().Find("BuildPoint")) bad.push_back(name + ": no \"BuildPoint\"");
        eng::Transform* chair = room.transform().Find("Chair");
        if (!chair || !chair->gameObject().CompareTag("chair")) {
            bad.push_back(name + ": no bed spot \"Chair\" tagged \"chair\"");
            // Without a bed there is no goal for the path checks; the room's other faults are
            // already listed by now.
            continue;
        }
        const Tile* bed = nearestWay(chair->position(), kBedReach);
        if (!bed) {
            bad.push_back(fmt::format("{}: the bed spot is not within {} of a way tile", name, kBedReach));
            continue;
        }
        for (size_t s = 0; s < spawnTiles.size(); ++s) {
            // The search has to run first, because the branch after it reads the path it found.
            if (!reaches(spawnTiles[s], bed))
                bad.push_back(fmt::format("{}: the bed cannot be reached from spawn point {}", name, s));
            else if (spawnTiles[s] != bed) crossedDoorways(r, fmt::format("spawn point {}", s), name);
        }
        // A missing birth tile was reported once above, so it isn't repeated for each room.
        if (birth && !reaches(birth, bed)) bad.push_back(name + ": the bed cannot be reached from the birth tile");
        else if (birth && birth != bed) crossedDoorways(r, "the birth tile", name);
    }

    // The "Way" layer holds the walkable tiles and nothing else.
    const int wayLayer = world_layers::Get("Way");
    // The layer is checked in both directions: first for objects on it that aren't walkable grid
    // tiles, surplus tiles beyond the grid included, then for walkable tiles that aren't on it.
    std::vector<eng::GameObject*> all;
    Walk(map, all);
    for (eng::GameObject* o : all) {
        if (o->layer() != wayLayer) continue;
        bool tile = false;
        for (const Tile& t : grid) tile = tile || (t.obj == o && t.walkable);
        if (!tile)
            bad.push_back(fmt::format("\"{}\" is on the \"Way\" layer but is not a way tile of the grid", o->name()));
    }
    for (const Tile& t : grid)
        if (t.walkable && t.obj->layer() != wayLayer)
            bad.push_back(fmt::format("way tile at row {}, column {} is not on the \"Way\" layer", t.row, t.col));
    return bad;
}

}  // namespace map_check

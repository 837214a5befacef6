// The shipped Tiled maps keep the rules the match relies on: grid size, one birth tile, rooms
// walled all round with one door, beds reachable from the birth tile and from every spawn
// point, 6 to 10 floor tiles per room. Catches a slip made while editing a map in Tiled.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/world/FastMaze.h"
#include "game/world/TiledGrid.h"

namespace {

using nlohmann::json;

// Side of one tile in the units of the map file; object positions and sizes are divided by it to
// get cells.
constexpr int kTile = 32;

// What one shipped map must contain. Sizes are in tiles, and "markers" lists names that have to be
// present; further markers are allowed.
struct MapCase {
    const char* file;
    int cols, rows, rooms;
    std::vector<std::string> markers;
};

// googletest finds this by argument lookup and shows the file name for a failing case instead of
// the raw bytes of the struct.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.file; }

// A map as the test works on it. Load fills only the document; the test fills grid and birth from
// GridFromTiledMap.
struct TmjMap {
    json doc;
    Maze::Grid grid;  // game rows: row 0 is the bottom line of the map
    Maze::Cell birth{-1, -1};
};

// Returns false for a file that cannot be opened and for broken JSON alike, without throwing.
bool Load(const std::string& path, TmjMap& map) {
    std::ifstream in(path);
    if (!in) return false;
    map.doc = json::parse(in, nullptr, false);
    return !map.doc.is_discarded();
}

// Looks through the given list only, not into nested groups. The pointer leads into that list, so
// it is good only while the document lives; null means no layer has the name.
const json* Layer(const json& layers, const std::string& name) {
    for (const json& l : layers)
        if (l.value("name", "") == name) return &l;
    return nullptr;
}

// Reads a custom text property. A missing property and one whose value is not text both give an
// empty string.
std::string Prop(const json& o, const std::string& name) {
    if (o.contains("properties"))
        for (const json& p : o["properties"])
            if (p.value("name", "") == name && p["value"].is_string()) return p["value"].get<std::string>();
    return {};
}

// Grid cell of a tile-sized object or a point, in game rows.
Maze::Cell CellOf(const json& o, int rows) {
    // The file counts y downwards and the game counts rows upwards. With 46 rows, x 80 and y 1440
    // give column 2 and row 46 - 1 - 45 = 0. floor, unlike a plain cast, keeps a slightly negative
    // position outside the map instead of pulling it into the first line.
    const double x = o["x"].get<double>(), y = o["y"].get<double>();
    return {rows - 1 - static_cast<int>(std::floor(y / kTile)), static_cast<int>(std::floor(x / kTile))};
}

class MapFiles : public testing::TestWithParam<MapCase> {};

// ASSERT guards what later lines index or rely on; EXPECT is used for the layout rules themselves,
// so one run can list several slips in a map.
TEST_P(MapFiles, KeepTheLayoutRules) {
    const MapCase& c = GetParam();
    TmjMap map;
    ASSERT_TRUE(Load(std::string(SNOOZE_TEST_ASSETS) + "/MapGrid/" + c.file, map)) << c.file;
    const json& doc = map.doc;
    ASSERT_EQ(doc.value("width", 0), c.cols);
    ASSERT_EQ(doc.value("height", 0), c.rows);

    std::string error;
    const auto tiled = Maze::GridFromTiledMap(doc, error);
    ASSERT_TRUE(tiled) << error;
    ASSERT_EQ(tiled->grid.Cols(), c.cols);
    ASSERT_EQ(tiled->grid.Rows(), c.rows);
    ASSERT_EQ(tiled->births, 1) << "one birth tile";
    map.grid = tiled->grid;
    map.birth = tiled->birth;

    // Step costs as the game passes them; the finder is reused for every check below.
    Maze::FastMaze finder(map.grid, c.cols + 1, c.rows + 1);
    auto walkable = [&](Maze::Cell cell) { return map.grid.Get(cell.row, cell.col) == 0; };

    std::vector<Maze::Cell> spawns;
    const json* monsterPos = Layer(doc["layers"], "MonsterPos");
    ASSERT_TRUE(monsterPos);
    for (const json& o : (*monsterPos)["objects"]) spawns.push_back(CellOf(o, c.rows));
    ASSERT_FALSE(spawns.empty());
    for (const Maze::Cell& s : spawns) {
        EXPECT_TRUE(walkable(s)) << "spawn point " << s.row << "," << s.col;
        // Spawn points stand on the ring one cell in from the border: for 46 rows and 41 columns
        // that is row 1 or 44, or column 1 or 39.
        EXPECT_TRUE(s.row == 1 || s.row == c.rows - 2 || s.col == 1 || s.col == c.cols - 2)
            << "spawn point off the edge " << s.row << "," << s.col;
    }

    const json* markers = Layer(doc["layers"], "Markers");
    ASSERT_TRUE(markers);
    std::set<std::string> markerNames;
    for (const json& o : (*markers)["objects"]) markerNames.insert(o.value("name", ""));
    for (const std::string& name : c.markers) EXPECT_TRUE(markerNames.count(name)) << "marker " << name;

    const json* rooms = Layer(doc["layers"], "Rooms");
    ASSERT_TRUE(rooms);
    ASSERT_EQ((*rooms)["layers"].size(), static_cast<std::size_t>(c.rooms));
    // Gathered for all rooms before any room is checked, since the way to the first room may cross
    // the doorway of a later one.
    std::vector<Maze::Cell> doorways;
    for (const json& room : (*rooms)["layers"])
        for (const json& o : room["objects"])
            if (o.value("name", "") == "Door") doorways.push_back(CellOf(o, c.rows));
    // The way the finder takes to a room's bed crosses no other room's doorway (it would close
    // that door in front of whoever comes behind).
    auto crossesOtherDoorway = [&](const Maze::Cell& ownDoor) -> std::optional<Maze::Cell> {
        // Reads the path of the latest FindPath, so it has to be called straight after the search
        // it judges. A failed search leaves no path and gives no crossing here. The room's own
        // door is exempt because the way has to go through it.
        for (const Maze::Cell& step : finder.Path())
            for (const Maze::Cell& d : doorways)
                if (d == step && !(d == ownDoor)) return d;
        return std::nullopt;
    };
    for (const json& room : (*rooms)["layers"]) {
        const std::string name = room.value("name", "");
        std::map<std::string, std::vector<json>> byName;
        // Grouping by name lets the counts below work on a missing object too: operator[] then
        // makes an empty list, and the size check fails with the room's name.
        for (const json& o : room["objects"]) byName[o.value("name", "")].push_back(o);
        ASSERT_EQ(byName["Area"].size(), 1u) << name;
        ASSERT_EQ(byName["Chair"].size(), 1u) << name;
        ASSERT_EQ(byName["Door"].size(), 1u) << name;
        ASSERT_EQ(byName["BuildPoint"].size(), 1u) << name;
        const std::size_t floors = byName["Floor"].size();
        EXPECT_TRUE(floors >= 6 && floors <= 10) << name << " has " << floors << " floor tiles";

        const json& area = byName["Area"][0];
        const int c0 = area["x"].get<int>() / kTile, c1 = c0 + area["width"].get<int>() / kTile - 1;
        const int top = area["y"].get<int>() / kTile, bottom = top + area["height"].get<int>() / kTile - 1;
        const int r0 = c.rows - 1 - bottom, r1 = c.rows - 1 - top;  // game rows, r0 <= r1
        auto inside = [&](Maze::Cell p) { return p.row >= r0 && p.row <= r1 && p.col >= c0 && p.col <= c1; };

        const Maze::Cell chair = CellOf(byName["Chair"][0], c.rows);
        const Maze::Cell door = CellOf(byName["Door"][0], c.rows);
        EXPECT_TRUE(inside(chair) && walkable(chair)) << name << " bed";
        EXPECT_EQ(Prop(byName["Chair"][0], "tag"), "chair") << name;
        const std::string doorTag = Prop(byName["Door"][0], "tag");
        EXPECT_TRUE(doorTag == "doorH" || doorTag == "doorV") << name << " door tag " << doorTag;
        for (const json& f : byName["Floor"]) {
            // A floor tile may not share the bed's cell.
            const Maze::Cell cell = CellOf(f, c.rows);
            EXPECT_TRUE(inside(cell) && walkable(cell) && !(cell == chair))
                << name << " floor " << cell.row << "," << cell.col;
            EXPECT_EQ(Prop(f, "tag"), "floor") << name;
        }

        // Walled all round: the only walkable cell on the ring around the area is the door.
        std::vector<Maze::Cell> openings;
        // Scans the area widened by one cell on each side and skips the area itself. Corners count
        // as well, so a gap open only diagonally is an opening too.
        for (int r = r0 - 1; r <= r1 + 1; ++r)
            for (int col = c0 - 1; col <= c1 + 1; ++col)
                if (!inside({r, col}) && walkable({r, col})) openings.push_back({r, col});
        ASSERT_EQ(openings.size(), 1u) << name << " must have exactly one way in";
        EXPECT_EQ(openings[0], door) << name << " door is not in the gap of the wall";

        // Search first, then look for crossings, here and for each spawn point below;
        // crossesOtherDoorway sees only the last path.
        EXPECT_TRUE(finder.FindPath(map.birth, chair)) << name << " bed unreachable from the birth tile";
        if (auto d = crossesOtherDoorway(door))
            ADD_FAILURE() << name << ": the way from the birth tile passes the doorway at " << d->row << "," << d->col;
        for (const Maze::Cell& s : spawns) {
            EXPECT_TRUE(finder.FindPath(s, chair)) << name << " bed unreachable from spawn " << s.row << "," << s.col;
            if (auto d = crossesOtherDoorway(door))
                ADD_FAILURE() << name << ": the way from spawn " << s.row << "," << s.col << " passes the doorway at "
                              << d->row << "," << d->col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapFiles,
                         testing::Values(MapCase{"Planetxt.tmj", 41, 46, 10, {"M1", "M2"}},
                                         MapCase{"Plane2.tmj", 29, 21, 4, {"M1", "M2", "M3", "M4"}}),
                         [](const testing::TestParamInfo<MapCase>& info) {
                             // A test name may hold only letters, digits and underscores, so
                             // "Planetxt.tmj" is cut at the dot to "Planetxt".
                             return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
                         });

}  // namespace

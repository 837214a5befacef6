// The map builder and the designer's map check, on the shipped maps and on small broken ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "MatchMapKit.h"
#include "engine/assets/AssetStore.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Template.h"
#include "game/world/DataCenter.h"
#include "game/world/DrawOrder.h"
#include "game/world/MapBuilder.h"
#include "game/world/MapCheck.h"
#include "game/world/MapManager.h"
#include "game/world/WorldLayers.h"
#include "kit/ToolRun.h"

namespace {

using worldkit::Child;

// Parses with exceptions on: a missing or broken fixture throws and fails the test that asked for
// it.
nlohmann::json ReadFixture(const std::string& name) {
    std::ifstream in(std::string(SNOOZE_TEST_FIXTURES) + "/world/maps/" + name + ".tmj");
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// Gives each test a fresh world. DataCenter and MapManager are singletons that outlive it, so they
// are emptied after every test.
class MapBuilderTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so both singletons are emptied while the world "w"
    // still exists.
    void TearDown() override {
        DataCenter::Ins().ClearData();
        MapManager::Ins().Clear();
    }
    testkit::TestWorld w;
};

// Much of the tree is reached by child number, so the order of children is part of what is
// checked: 0 and 1 hold the bounds, 2 the rooms and 4 the spawn markers.
TEST_F(MapBuilderTest, TheNormalMapHasTheLayoutTheMatchReads) {
    eng::GameObject* map = BuildMapObject("Planetxt");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->name(), "Planetxt");
    for (int b = 0; b < 2; ++b) {
        auto* poly = Child(Child(map, b), 2)->GetComponent<eng::PolygonCollider2D>();
        ASSERT_NE(poly, nullptr) << "bounds " << b;
        EXPECT_GE(poly->WorldPoints().size(), 3u);
    }
    eng::GameObject* citys = Child(map, 2);
    // Ten rooms and one child ahead of them, which is why the first room is number 1.
    ASSERT_EQ(citys->transform().childCount(), 11);
    eng::GameObject* room = Child(citys, 1);
    EXPECT_EQ(Child(room, 0)->name(), "Builds");
    // The build point is looked up as the last child, so a room may hold any number of floor tiles
    // before it.
    const int last = room->transform().childCount() - 1;
    EXPECT_EQ(Child(room, last)->name(), "BuildPoint");
    EXPECT_TRUE(room->transform().Find("Chair")->gameObject().CompareTag("chair"));
    const std::string doorTag = room->transform().Find("Door")->gameObject().tag();
    EXPECT_TRUE(doorTag == "doorH" || doorTag == "doorV") << doorTag;
    EXPECT_TRUE(Child(room, 1)->CompareTag("floor")) << "the room's objects follow in the map's order";
    eng::GameObject* floor = Child(room, 1);
    ASSERT_EQ(floor->transform().childCount(), 3) << "picture, crack, damage marker";
    EXPECT_FALSE(Child(floor, 2)->activeSelf()) << "the damage marker starts hidden";

    for (const char* m : {"M1", "M2"}) EXPECT_NE(Child(map, 4)->transform().Find(m), nullptr) << m;
    eng::Transform* tiles = map->transform().Find("MapTile")->GetChild(0);
    ASSERT_EQ(tiles->childCount(), 41 * 46);
    // Reading order: the first child is the top-left cell, the last the bottom-right one.
    EXPECT_FLOAT_EQ(tiles->GetChild(0)->position().x, 0.5f);
    // Tiles are one unit wide with their centres on halves, and the map's bottom-left corner is
    // the origin. The top line of 46 is therefore at 45.5, and child 41, the first of the second
    // line, at 44.5.
    EXPECT_FLOAT_EQ(tiles->GetChild(0)->position().y, 45.5f);
    EXPECT_FLOAT_EQ(tiles->GetChild(41)->position().y, 44.5f);
    EXPECT_FLOAT_EQ(tiles->children().back()->position().x, 40.5f);
    EXPECT_FLOAT_EQ(tiles->children().back()->position().y, 0.5f);

    const int way = world_layers::Get("Way");
    // Blocked cells are solid through the merged wall runs beside the tiles.
    eng::Transform* runs = map->transform().Find("MapTile/WallRuns");
    ASSERT_NE(runs, nullptr);
    // True when the point lies strictly inside a solid run; triggers do not count. A run three
    // tiles long reaches 1.5 from its middle, so it covers tile centres at -1, 0 and 1 but not the
    // neighbour at 2.
    auto coveredBySolidRun = [&](eng::Vec2 p) {
        for (eng::Transform* run : runs->children()) {
            auto* box = run->gameObject().GetComponent<eng::BoxCollider2D>();
            if (!box || box->isTrigger()) continue;
            eng::Vec2 d = p - run->position();
            if (std::abs(d.x) < box->size().x * 0.5f && std::abs(d.y) < box->size().y * 0.5f) return true;
        }
        return false;
    };
    int ways = 0;
    for (eng::Transform* t : tiles->children()) {
        eng::GameObject& g = t->gameObject();
        auto* box = g.GetComponent<eng::BoxCollider2D>();
        // A way tile needs its own trigger box on the Way layer. A wall tile is judged only by the
        // run that covers it, and a tile with any other tag is not examined.
        if (g.CompareTag("way")) {
            ++ways;
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(g.layer(), way);
            EXPECT_TRUE(box->isTrigger()) << "walkers pass over way tiles";
            EXPECT_FALSE(coveredBySolidRun(t->position())) << "no wall over a way tile";
        } else if (g.CompareTag("wall")) {
            EXPECT_NE(g.layer(), way);
            EXPECT_TRUE(coveredBySolidRun(t->position())) << "blocked tiles stop walkers";
        }
    }
    // Shows that the loop really met way tiles; with none, its checks would all have passed
    // unseen.
    EXPECT_GT(ways, 500);
    EXPECT_GE(map->transform().Find("MonsterPos")->childCount(), 1);
    eng::Transform* breach = map->transform().Find("OutBreach");
    ASSERT_NE(breach, nullptr);
    ASSERT_GT(breach->childCount(), 0);
    // The breach pieces must start hidden, like the damage marker above.
    for (eng::Transform* c : breach->children()) EXPECT_FALSE(c->gameObject().activeSelf());
}

// The camera and the built map are handed to DataCenter first, because InitCommonData fills the
// room, floor and spawn lists and confines the camera from them.
TEST_F(MapBuilderTest, ANormalMatchSetsUpOnTheBuiltMapAndMonstersFindEveryBed) {
    auto& dc = DataCenter::Ins();
    eng::GameObject* camObj = w.Create("Camera");
    auto* follow = camObj->AddComponent<eng::FollowCamera>();
    dc._followCamera = follow;
    dc._grid = BuildMapObject("Planetxt");
    ASSERT_TRUE(dc._grid);
    dc.InitCommonData();
    EXPECT_EQ(dc.listCity.size(), 10u);
    EXPECT_GE(dc.list_breachFloor.size(), 60u) << "six to ten floor tiles in each of ten rooms";
    ASSERT_TRUE(dc.BirthPoint);
    EXPECT_TRUE(dc.BirthPoint->CompareTag("birth"));
    // Of the two bounds polygons, the second one, under child 1, is the one picked for the camera.
    EXPECT_EQ(dc.cameraBoundsShape.get(), Child(Child(dc._grid.get(), 1), 2));
    EXPECT_GE(follow->boundsPolygon().size(), 3u) << "the camera is confined to the map";
    ASSERT_FALSE(dc.pointMonster.empty());

    // From the tile under the first spawn point to the tile under each bed.
    auto& mm = MapManager::Ins();
    // Finds the id of the tile whose centre is less than half a unit away on both axes. 0 stands
    // for no tile; a point exactly on the edge between two tiles also gives 0.
    auto tileAt = [&](eng::Vec2 p) {
        for (auto& [id, mp] : mm.dic_Maps)
            if (std::abs(mp.pos->transform().position().x - p.x) < 0.5f &&
                std::abs(mp.pos->transform().position().y - p.y) < 0.5f)
                return id;
        return 0;
    };
    const int start = tileAt(dc.pointMonster[0]);
    ASSERT_NE(start, 0);
    for (auto& room : dc.listCity) {
        const int bed = tileAt(room->transform().Find("Chair")->position());
        // The path is a stack with the start tile on top, so a walker pops its tiles in walking
        // order.
        auto path = mm.CreatAtPath(start, bed);
        ASSERT_FALSE(path.empty()) << room->name();
        EXPECT_EQ(path.top().pos->GetInstanceID(), start);
    }
}

TEST_F(MapBuilderTest, TheShippedMapsPassTheCheck) {
    for (const char* name : {"Planetxt", "Plane2"}) {
        eng::GameObject* map = BuildMapObject(name);
        ASSERT_NE(map, nullptr) << name;
        // Both calls differ only in the name. Plane2 has four rooms and still passes, although
        // normal mode demands ten, so the rules for shipped maps depend on the name.
        auto bad = map_check::Check(*map, map_check::RulesFor(name, 0, 0, false));
        for (auto& line : bad) ADD_FAILURE() << name << ": " << line;
    }
}

// The fixtures are small maps checked as 9 x 7 grids. One slip can bring several complaints, so
// the test looks for the expected text among all lines instead of demanding a single one.
TEST_F(MapBuilderTest, BrokenMapsFailTheCheckWithTheirRule) {
    struct Case {
        const char* fixture;
        const char* expected;
    } cases[] = {
        {"NoBirth", "no birth tile"},
        {"WalledBed", "cannot be reached from spawn point 0"},
        {"FarBed", "bed spot is not within 0.7"},
        {"FarSpawn", "spawn point 0 is not within 0.8"},
    };
    for (const Case& c : cases) {
        eng::GameObject* map = BuildMapObject(ReadFixture(c.fixture), c.fixture);
        ASSERT_NE(map, nullptr) << c.fixture;
        auto bad = map_check::Check(*map, map_check::RulesFor(c.fixture, 9, 7, true));
        bool found = false;
        for (auto& line : bad) found = found || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.fixture << " should report '" << c.expected << "'";
    }
    // The counter-check: an intact map of the same size under the same rules gives no complaint,
    // so the reports above do not come from the small size.
    eng::GameObject* tiny = BuildMapObject(ReadFixture("Tiny"), "Tiny");
    EXPECT_TRUE(map_check::Check(*tiny, map_check::RulesFor("Tiny", 9, 7, true)).empty());
}

// Each door of the normal map has a post on either side of the cell in front of it, so no way
// to another room's bed can cut through its doorway. Without room 3's posts, the way from the
// birth tile to room 4's bed slips diagonally through room 3's doorway, and the check says so.
TEST_F(MapBuilderTest, TheCheckReportsAWayThroughAnotherRoomsDoorway) {
    std::ifstream in(std::string(SNOOZE_TEST_ASSETS) + "/MapGrid/Planetxt.tmj");
    nlohmann::json tmj = nlohmann::json::parse(in);
    const int cols = tmj["width"].get<int>(), rows = tmj["height"].get<int>();
    nlohmann::json& data = tmj["layers"][0]["data"];
    ASSERT_EQ(tmj["layers"][0]["name"], "MapTile");
    // Returns a reference, so assigning through it edits the document. The data lists the top line
    // first: in this 46 x 41 map, row 38, column 25 is entry (46 - 1 - 38) * 41 + 25 = 312.
    auto cell = [&](int row, int col) -> nlohmann::json& {  // grid rows from the bottom
        return data[static_cast<size_t>((rows - 1 - row) * cols + col)];
    };
    ASSERT_EQ(cell(38, 25), 1) << "room 3's doorway";
    // The posts stand on either side of column 25, one row below the doorway. Writing 1, the value
    // the doorway itself has, opens both cells. The asserts stop the test if the shipped map has
    // moved.
    for (int col : {24, 26}) {
        ASSERT_EQ(cell(37, col), 3) << "a post beside the cell in front of it";
        cell(37, col) = 1;
    }
    eng::GameObject* map = BuildMapObject(tmj, "Planetxt");
    ASSERT_NE(map, nullptr);
    const auto bad = map_check::Check(*map, map_check::RulesFor("Planetxt", 0, 0, false));
    // Compared as a whole line, so a change of wording in the check fails here too. Row and column
    // count from the bottom left, as in cell() above.
    const std::string expected =
        "room 4 (\"Room4\"): the way from the birth tile passes the doorway of room 3 (row 38, column 25)";
    EXPECT_NE(std::find(bad.begin(), bad.end(), expected), bad.end()) << testing::PrintToString(bad);
}

TEST_F(MapBuilderTest, TheCheckCatchesLayoutFaultsOfTheObjectTree) {
    eng::GameObject* map = BuildMapObject(ReadFixture("Tiny"), "Tiny");
    ASSERT_NE(map, nullptr);
    // Runs the whole check anew on each call, because the tree is changed between calls. The rules
    // are written in the order mode flag, columns, rows.
    auto has = [&](const map_check::Rules& rules, const char* text) {
        for (auto& line : map_check::Check(*map, rules))
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has({false, 9, 7}, "ten rooms")) << "one room is not enough in normal mode";
    // The map has not changed; only the expected width is 10 instead of 9, which must be enough
    // for a report.
    EXPECT_TRUE(has({true, 10, 7}, "the grid is 10 x 7"));
    eng::GameObject* chair = &Child(Child(map, 2), 1)->transform().Find("Chair")->gameObject();
    chair->SetLayer(world_layers::Get("Way"));
    EXPECT_TRUE(has({true, 9, 7}, "\"Chair\" is on the \"Way\" layer"));
    // Takes the bed off the Way layer again, so that fault is gone before the next one is made.
    chair->SetLayer(0);
    // The marker has to be out of the tree at once, since the next line already checks it.
    eng::DestroyImmediate(&Child(map, 4)->transform().Find("M3")->gameObject());
    EXPECT_TRUE(has({true, 9, 7}, "no spawn marker \"M3\""));
}

// Each case breaks one thing in a copy of an intact map. The builder must then return null and log
// a map error, not hand back a half-built tree.
TEST_F(MapBuilderTest, MalformedMapsBuildNothing) {
    nlohmann::json tmj = ReadFixture("Tiny");
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    } cases[] = {
        {"no tile layer", [](nlohmann::json& j) { j["layers"][0]["name"] = "Other"; }},
        {"room without area", [](nlohmann::json& j) { j["layers"][1]["layers"][0]["objects"].erase(0); }},
        {"short data", [](nlohmann::json& j) { j["layers"][0]["data"].erase(0); }},
        {"unknown tile", [](nlohmann::json& j) { j["layers"][0]["data"][0] = 99; }},
        {"external tileset", [](nlohmann::json& j) { j["tilesets"][0]["source"] = "kinds.tsj"; }},
        {"huge", [](nlohmann::json& j) { j["width"] = 100000; }},
    };
    // Copies the map and empties the log for every case, so neither an earlier fault nor an
    // earlier message can make this one pass.
    for (const Case& c : cases) {
        nlohmann::json spoiled = tmj;
        c.spoil(spoiled);
        eng::Log::ClearCapture();
        EXPECT_EQ(BuildMapObject(spoiled, "Tiny"), nullptr) << c.what;
        EXPECT_TRUE(eng::Log::Contains("地图错误")) << c.what;
    }
    // The name climbs out of the map folder, and must give null just as an unknown name does.
    EXPECT_EQ(BuildMapObject("../Config/AllData"), nullptr) << "names stay inside the map folder";
    EXPECT_EQ(BuildMapObject("NoSuchMap"), nullptr);
}

TEST_F(MapBuilderTest, CheckMapExitsNonZeroOnAViolation) {
    const std::string tool = SNOOZE_TOOL_PATH;
    const std::string dir = std::string(SNOOZE_TEST_FIXTURES) + "/world/maps/";
    auto run = [&](const std::string& arg) {
        // The assets folder is set for this one command only, so plain map names resolve to the
        // test's assets. Output is thrown away because just the exit status is judged.
        const std::string cmd = "SNOOZE_ASSETS_DIR='" SNOOZE_TEST_ASSETS "' " + testkit::HangGuard() + "'" + tool +
                                "' check-map " + arg + " > /dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        // A tool that did not end by exiting gives -1, which matches none of the expected values.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The three results to keep apart: 0 for a map that passes, 1 for one that breaks a rule, 2
    // for a name with no map behind it. File paths are quoted for the shell.
    EXPECT_EQ(run("Planetxt"), 0);
    EXPECT_EQ(run("Plane2"), 0);
    EXPECT_EQ(run("'" + dir + "Tiny.tmj'"), 0);
    EXPECT_EQ(run("'" + dir + "WalledBed.tmj'"), 1);
    EXPECT_EQ(run("NoSuchMap"), 2);
}

}  // namespace

namespace {

// Where a box collider reaches in the world (doors are never rotated).
eng::Rect BoxBounds(const eng::BoxCollider2D& box) {
    // Gives the lower-left corner and the size. The offset moves the box away from its object, so
    // the object's position alone would not be its centre.
    const eng::Vec2 c = box.transform().position() + box.offset();
    return {c.x - box.size().x * 0.5f, c.y - box.size().y * 0.5f, box.size().x, box.size().y};
}

}  // namespace

// An open door: its leaf drawn beside the doorway, not over it, and its trigger across all of it
// both open and where the slide takes it, so every character passing enters and leaves it.
TEST_F(MapBuilderTest, AnOpenDoorLeavesItsWholeGapFreeAndWatchesAllOfIt) {
    for (const char* name : {"Planetxt", "Plane2"}) {
        SCOPED_TRACE(name);
        eng::GameObject* map = BuildMapObject(name);
        ASSERT_NE(map, nullptr);
        int doors = 0;
        // Children without a door are skipped; the count after the loop makes sure that some doors
        // were examined.
        for (eng::Transform* room : Child(map, 2)->transform().children()) {
            eng::Transform* door = room->Find("Door");
            if (!door) continue;
            ++doors;
            const bool vertical = door->gameObject().CompareTag("doorV");
            // A map is built with its doors open. This is the move from there to the closed place:
            // up for a doorV, to the right for any other. The door's position plus the slide is
            // the middle of the gap.
            const eng::Vec2 slide = vertical ? eng::Vec2{0, 0.58f} : eng::Vec2{0.5f, 0};
            const eng::Vec2 gap = door->position() + slide;
            auto* box = door->gameObject().GetComponent<eng::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger());
            // Along the wall: the gap runs one tile, centred on `gap`.
            auto covers = [&](eng::Rect r) {
                // For a door across a gap centred on x 10.5, the box must reach from 10 or less to
                // 11 or more. The 1e-4 absorbs rounding in the float sums.
                return vertical ? r.y <= gap.y - 0.5f + 1e-4f && r.y + r.h >= gap.y + 0.5f - 1e-4f
                                : r.x <= gap.x - 0.5f + 1e-4f && r.x + r.w >= gap.x + 0.5f - 1e-4f;
            };
            eng::Rect open = BoxBounds(*box);
            EXPECT_TRUE(covers(open)) << room->gameObject().name() << " open";
            // Only the copied rectangle is moved, to where the trigger is once the door has slid
            // shut; the door in the scene stays open.
            open.x += slide.x, open.y += slide.y;
            EXPECT_TRUE(covers(open)) << room->gameObject().name() << " closed";
            auto* leaf = door->GetChild(0)->gameObject().GetComponent<eng::SpriteRenderer>();
            ASSERT_NE(leaf, nullptr);
            const eng::Rect pic = leaf->WorldBounds();
            // The open leaf rests below or to the left of the gap, so its top or right edge
            // decides. With the gap centred on 10.5 it may reach 10.02 at most, an overlap of
            // 0.02.
            const float farEdge = vertical ? pic.y + pic.h : pic.x + pic.w;
            EXPECT_LE(farEdge, (vertical ? gap.y : gap.x) - 0.5f + 0.02f)
                << room->gameObject().name() << ": leaf over the gap";
        }
        EXPECT_GT(doors, 0);
        // Both maps are built in the same world, so the first has to go before the second is made.
        eng::DestroyImmediate(map);
    }
}

// The rooms' buildings come from their templates: a map's bed spot has the tree of the bed a
// character makes when it lies down, and every picture sits on a draw order of the one scale.
TEST_F(MapBuilderTest, RoomBuildingsAreTheirTemplatesAndDrawOnTheOneScale) {
    eng::GameObject* map = BuildMapObject("Planetxt");
    ASSERT_NE(map, nullptr);
    eng::GameObject* spot = &Child(map, 2)->transform().Find("Room1/Chair")->gameObject();
    ASSERT_NE(spot, nullptr);
    eng::GameObject* bed = eng::Instantiate("Prefab/chair_obj");
    ASSERT_NE(bed, nullptr);
    // Flattens a tree into a list of path and component type, parents before children. The root's
    // own name is left out, so "Chair" and the template's root can match; the order of children
    // and components counts, their values do not.
    auto shape = [](eng::GameObject* g) {
        std::vector<std::string> out;
        std::function<void(eng::Transform&, std::string)> walk = [&](eng::Transform& t, std::string at) {
            for (auto& c : t.gameObject().components()) out.push_back(at + ":" + c->typeName());
            for (eng::Transform* k : t.children()) walk(*k, at + "/" + k->gameObject().name());
        };
        walk(g->transform(), "");
        return out;
    };
    EXPECT_EQ(shape(spot), shape(bed));
    const std::set<int> scale(std::begin(draw_order::kAll), std::end(draw_order::kAll));
    // Looks at the built objects instead of the template files, so a draw order set while building
    // the map is covered too.
    for (auto* r : map->GetComponentsInChildren<eng::SpriteRenderer>(true))
        EXPECT_TRUE(scale.count(r->sortingOrder)) << r->gameObject().name() << " draws at " << r->sortingOrder;
}

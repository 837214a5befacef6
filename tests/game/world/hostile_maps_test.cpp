// Hostile maps (tests/fixtures/hostile/maps, made by make_maps.py): fields of the wrong type, a
// tile layer without data, numbers out of range. No reader may throw, crash or read out of
// bounds; a map it cannot use is refused with the field named, and the tools say so and exit 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "game/world/MapBuilder.h"
#include "game/world/TiledGrid.h"
#include "kit/TestWorld.h"
#include "kit/ToolRun.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::path(SNOOZE_TEST_FIXTURES) / "hostile" / "maps";

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

struct Case {
    const char* file;
    const char* mapError;  // what ReadTiled says; nullptr: the map is still usable
};

// The map reader's verdict on each hostile file.
const Case kCases[] = {
    {"width_text", "field 'width' should be a whole number"},
    {"height_list", "field 'height' should be a whole number"},
    {"tilewidth_text", "field 'tilewidth'"},
    {"orientation_number", "field 'orientation' should be text"},
    {"mode_name_number", nullptr},  // a property without a text name is no "mode"
    {"tileset_not_object", "a tileset is not a JSON object"},
    {"firstgid_text", "field 'firstgid'"},
    {"tile_id_text", "field 'id'"},
    {"layer_name_number", nullptr},  // not the layer named MapTile: passed over
    {"layer_not_object", nullptr},
    {"maptile_size_text", nullptr},  // the map reader takes the size from the map
    {"room_name_number", "field 'name' should be text"},
    {"room_type_number", nullptr},  // not an object layer: no room
    {"room_objects_text", "objects must be a list"},
    {"room_object_not_object", "is not a JSON object"},
    {"room_part_name_number", "field 'name' should be text"},
    {"marker_not_object", nullptr},
    {"maptile_no_data", "has no \"data\""},
    {"width_2pow32_plus_9", "field 'width' should be a whole number"},  // not read as 9
    {"width_1e30", "field 'width' should be a whole number"},
    {"firstgid_huge", "firstgid must be between 1 and"},
    {"firstgid_negative", "field 'firstgid'"},
    {"tile_id_huge", "field 'id'"},
    {"gid_huge", "not a tile number"},
    {"gid_fraction", "not a tile number"},
    {"object_x_1e39", nullptr},  // clamped to a (far) finite coordinate
    {"camera_bounds_numbers", "a CameraBounds point is not"},
    {"camera_bounds_flat", "the CameraBounds polygon encloses 0 square units"},
    {"room_area_flat", "the Area rectangle is 0 x 64, not a real rectangle"},
    {"room_area_outside", "the Area rectangle lies outside the map"},
    {"camera_bounds_outside", "the CameraBounds polygon lies outside the map"},
    {"legal_200x200", nullptr},
};

}  // namespace

TEST(HostileMaps, EveryFileHasACase) {
    size_t files = 0;
    for (auto& e : fs::directory_iterator(kDir)) {
        ++files;
        const std::string stem = e.path().stem().string();
        EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), [&](const Case& c) { return stem == c.file; }))
            << stem;
    }
    EXPECT_EQ(files, std::size(kCases));
}

TEST(HostileMaps, TheMapReaderRefusesWithTheFieldNamedOrReadsSafely) {
    testkit::TestWorld w;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const auto doc = ReadJson(kDir / (std::string(c.file) + ".tmj"));
        ASSERT_FALSE(doc.is_discarded());
        std::string error;
        std::optional<map_build::MapPlan> plan;
        ASSERT_NO_THROW(plan = map_build::ReadTiled(doc, c.file, error));
        if (c.mapError) {
            EXPECT_FALSE(plan);
            EXPECT_NE(error.find(c.mapError), std::string::npos) << error;
        } else {
            ASSERT_TRUE(plan) << error;
            EXPECT_NO_THROW(map_build::MapTemplate(*plan));
        }
    }
}

TEST(HostileMaps, TheWalkGridReaderNeverThrows) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const auto doc = ReadJson(kDir / (std::string(c.file) + ".tmj"));
        std::string error;
        std::optional<Maze::TiledGrid> grid;
        ASSERT_NO_THROW(grid = Maze::GridFromTiledMap(doc, error));
        if (!grid) {
            EXPECT_FALSE(error.empty());
        }
    }
    // The cases the walk grid reader reads for itself.
    struct GridCase {
        const char* file;
        const char* error;
    };
    for (auto c :
         {GridCase{"maptile_no_data", "has no \"data\""}, GridCase{"maptile_size_text", "field 'width'"},
          GridCase{"firstgid_huge", "firstgid must be between"}, GridCase{"tile_id_huge", "outside the tile numbers"},
          GridCase{"gid_huge", "not a tile number"}, GridCase{"gid_fraction", "not a tile number"}}) {
        std::string error;
        EXPECT_FALSE(Maze::GridFromTiledMap(ReadJson(kDir / (std::string(c.file) + ".tmj")), error)) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
    }
}

TEST(HostileMaps, CheckMapAndPathSayWhatIsWrongAndExitOne) {
    // Before, a wrong-typed field ended these tools with an uncaught exception (exit 134).
    for (const char* file : {"width_text", "orientation_number", "maptile_no_data", "width_2pow32_plus_9",
                             "room_name_number", "camera_bounds_numbers", "room_area_flat", "camera_bounds_outside"}) {
        const std::string path = (kDir / (std::string(file) + ".tmj")).string();
        auto check = testkit::RunTool("check-map '" + path + "'");
        EXPECT_EQ(check.status, 1) << file << ": " << check.out;
        EXPECT_NE(check.out.find(file), std::string::npos) << check.out;
        // `path` reads only the tile layer: it finds a way or refuses, and never aborts.
        auto route = testkit::RunTool("path '" + path + "' 0 0 1 1");
        EXPECT_TRUE(route.status >= 0 && route.status <= 2) << file << ": exit " << route.status << " " << route.out;
        if (std::string(file) == "maptile_no_data") {
            EXPECT_NE(route.status, 0) << route.out;
        }
    }
}

TEST(HostileMaps, AMapThatIsNotAnObjectOrNestsTooDeepIsRefusedByEveryTool) {
    // A root list made map-shot abort (an uncaught type_error); 100,000 nested lists overflowed
    // check-map's stack when it copied the parsed map.
    const fs::path dir = fs::temp_directory_path() / ("snooze-maps-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "list.tmj") << "[1, 2, 3]";
    std::ofstream(dir / "deep.tmj") << std::string(100000, '[') << std::string(100000, ']');
    for (const char* file : {"list", "deep"}) {
        const std::string path = (dir / (std::string(file) + ".tmj")).string();
        for (const std::string& tool : {"check-map '" + path + "'", "map-shot '" + path + "' '" + path + ".png'"}) {
            auto r = testkit::RunTool(tool);
            EXPECT_EQ(r.status, 2) << tool << ": " << r.out;
            EXPECT_NE(r.out.find(std::string(file) == "list" ? "not a Tiled map object" : "nests deeper"),
                      std::string::npos)
                << r.out;
        }
    }
    fs::remove_all(dir);
}

TEST(HostileMaps, MapShotRefusesAPictureTooLargeToHold) {
    // 200 x 200 tiles at 128 pixels a tile is 25,600 pixels a side, 2.6 GB: it used to crash.
    const fs::path out = fs::temp_directory_path() / ("snooze-shot-" + std::to_string(::getpid()) + ".png");
    auto r =
        testkit::RunTool("map-shot '" + (kDir / "legal_200x200.tmj").string() + "' '" + out.string() + "' --ppu 128");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("a 200 x 200 map at --ppu 128 is a 655360000-pixel picture"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("use a smaller --ppu"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(out));
}

// Maps as Tiled saves them in every tile layer format: each shipped map re-saved by Tiled as a
// JSON array, base64, and base64 with zlib, gzip and zstd (tests/fixtures/world/tiled) builds
// the same map as the shipped file; damaged or unusable layers are refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/world/MapBuilder.h"
#include "game/world/TiledGrid.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The re-saved maps are named map-format.tmj, for example Plane2-zlib.tmj; the tests build their
// paths from that pattern.
const fs::path kTiled = fs::path(SNOOZE_TEST_FIXTURES) / "world" / "tiled";

// Parses without exceptions: a missing or malformed file comes back as a discarded value, which
// the caller can test with is_discarded().
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// Hands out a reference into the map, so that a change made through it damages the caller's copy
// in place. A map without the layer throws, which fails the test instead of spoiling nothing
// unnoticed.
json& MapTile(json& map) {
    for (json& l : map["layers"])
        if (l["name"] == "MapTile") return l;
    throw std::runtime_error("no MapTile layer");
}

TEST(TileLayerFormats, EveryFormatTiledWritesBuildsTheSameMap) {
    for (const char* map : {"Planetxt", "Plane2"}) {
        const json shipped = ReadJson(fs::path(SNOOZE_TEST_ASSETS) / "MapGrid" / (std::string(map) + ".tmj"));
        std::string error;
        // The shipped file goes through both readers first, the one for the map builder and the
        // one for walkability. Their results are the reference for all five formats of this map.
        const auto plan = map_build::ReadTiled(shipped, map, error);
        ASSERT_TRUE(plan) << map << ": " << error;
        const auto grid = Maze::GridFromTiledMap(shipped, error);
        ASSERT_TRUE(grid) << map << ": " << error;
        const json built = map_build::MapTemplate(*plan);

        for (const char* format : {"csv", "base64", "zlib", "gzip", "zstd"}) {
            // Names the map and format in any failure below, such as "Plane2-gzip", since the same
            // checks run ten times.
            SCOPED_TRACE(std::string(map) + "-" + format);
            const json saved = ReadJson(kTiled / (std::string(map) + "-" + format + ".tmj"));
            ASSERT_FALSE(saved.is_discarded());
            const auto again = map_build::ReadTiled(saved, map, error);
            ASSERT_TRUE(again) << error;
            // Cells and tags are compared before the whole template so that a decoding error shows
            // up by itself, not only as a difference in a large object.
            EXPECT_EQ(again->cells, plan->cells);
            EXPECT_EQ(again->cellTags, plan->cellTags);
            EXPECT_EQ(map_build::MapTemplate(*again), built) << "the whole map object, rooms and markers too";
            const auto walk = Maze::GridFromTiledMap(saved, error);
            ASSERT_TRUE(walk) << error;
            EXPECT_EQ(walk->grid, grid->grid);
            EXPECT_EQ(walk->birth, grid->birth);
        }
    }
}

TEST(TileLayerFormats, DamagedOrUnusableLayersAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        const char* format;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer. Each changes one thing in a map that was good until then.
        void (*spoil)(json& map);
        // A part of the expected message, not all of it; both readers must include it in theirs.
        const char* error;
    };
    const Case cases[] = {
        {"cut short", "zlib",
         [](json& m) {
             std::string& d = MapTile(m)["data"].get_ref<std::string&>();
             // Keeps about half of the text, rounded down to whole groups of four characters: 1004
             // becomes 502, then 500. The rest is still well-formed base64, so the failure comes
             // from the unpacking and not from the base64 step. The gzip and zstd cases cut the
             // same way.
             d.resize(d.size() / 2 / 4 * 4);
         },
         "cannot be unpacked (zlib)"},
        {"cut short", "gzip",
         [](json& m) {
             std::string& d = MapTile(m)["data"].get_ref<std::string&>();
             d.resize(d.size() / 2 / 4 * 4);
         },
         "cannot be unpacked (gzip)"},
        {"cut short", "zstd",
         [](json& m) {
             std::string& d = MapTile(m)["data"].get_ref<std::string&>();
             d.resize(d.size() / 2 / 4 * 4);
         },
         "cannot be unpacked (zstd)"},
        {"zlib data labelled zstd", "zlib", [](json& m) { MapTile(m)["compression"] = "zstd"; },
         "cannot be unpacked (zstd)"},
        {"not base64", "base64", [](json& m) { MapTile(m)["data"] = "@@@@"; }, "not base64"},
        {"base64 of too few tiles", "base64", [](json& m) { MapTile(m)["data"] = "AQAAAA=="; },
         "must hold width x height tiles"},
        {"a compression of its own", "base64", [](json& m) { MapTile(m)["compression"] = "lzma"; },
         "unknown compression \"lzma\""},
        {"an encoding of its own", "base64", [](json& m) { MapTile(m)["encoding"] = "hex"; },
         "unknown encoding \"hex\""},
        {"base64 as numbers", "base64",
         [](json& m) {
             // The encoding still says base64, so a list of numbers contradicts it.
             MapTile(m)["data"] = json::array({1, 2});
         },
         "not a text"},
        {"infinite", "csv",
         [](json& m) {
             // Takes the shape of an infinite map, whose layers carry chunks in place of data. The
             // refusal must name that cause and not the absent data.
             m["infinite"] = true;
             MapTile(m)["chunks"] = json::array();
             MapTile(m).erase("data");
         },
         "infinite maps are not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + c.format + ")");
        // Read anew for each case, because the spoiling changes the map and must not carry over to
        // the next one.
        json map = ReadJson(kTiled / (std::string("Plane2-") + c.format + ".tmj"));
        c.spoil(map);
        std::string error;
        EXPECT_FALSE(map_build::ReadTiled(map, "Plane2", error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Without this, text left by the first reader could satisfy the check on the second.
        error.clear();
        EXPECT_FALSE(Maze::GridFromTiledMap(map, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(TileLayerFormats, APackedLayerNeverUnpacksPastItsSize) {
    // The layer claims fewer rows than its data holds: the unpacking stops one byte past the
    // claimed size instead of filling memory with whatever the data expands to.
    for (const char* format : {"zlib", "gzip", "zstd"}) {
        SCOPED_TRACE(format);
        json map = ReadJson(kTiled / (std::string("Plane2-") + format + ".tmj"));
        // Only the layer's own height shrinks; its packed data stays intact and now holds more
        // tiles than two rows need. The message checked below tells this apart from data that is
        // damaged or too short.
        MapTile(map)["height"] = 2;
        std::string error;
        EXPECT_FALSE(Maze::GridFromTiledMap(map, error));
        EXPECT_NE(error.find("more than width x height"), std::string::npos) << error;
    }
}

}  // namespace

// Walkability grids read from Tiled maps.
#include "game/world/TiledGrid.h"

#include <gtest/gtest.h>

namespace Maze {
namespace {

// A map with tiles 1 = way, 2 = birth, 3 = wall and 4 = a tile with no tag.
nlohmann::json MapOf(int cols, int rows, std::vector<long long> data) {
    using nlohmann::json;
    auto tagged = [](int id, const char* tag) {
        return json{{"id", id},
                    {"properties", json::array({json{{"name", "tag"}, {"type", "string"}, {"value", tag}}})}};
    };
    return json{
        {"width", cols},
        {"height", rows},
        {"tilesets", json::array({json{{"firstgid", 1},
                                       {"tiles", json::array({tagged(0, "way"), tagged(1, "birth"), tagged(2, "wall"),
                                                              json{{"id", 3}}})}}})},
        {"layers",
         json::array(
             {json{{"name", "Other"}, {"type", "objectgroup"}},
              json{{"name", "MapTile"}, {"type", "tilelayer"}, {"width", cols}, {"height", rows}, {"data", data}}})}};
}

TEST(TiledGrid, FirstTiledRowIsTheTopGridRowAndOnlyWayAndBirthWalk) {
    // Read in order way, way, way / way, wall, way: grid row 1 = 0 0 0 and row 0 = 0 1 0.
    std::string error;
    auto g = GridFromTiledMap(MapOf(3, 2, {1, 1, 1, 1, 3, 1}), error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->grid.Rows(), 2);
    EXPECT_EQ(g->grid.Cols(), 3);
    EXPECT_EQ(g->grid(1, 0), 0);
    EXPECT_EQ(g->grid(1, 1), 0);
    EXPECT_EQ(g->grid(0, 1), 1);
    EXPECT_EQ(g->births, 0);

    g = GridFromTiledMap(MapOf(3, 1, {4, 0, 1 | (1LL << 31)}), error);  // untagged, empty, flipped way
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->grid(0, 0), 1);
    EXPECT_EQ(g->grid(0, 1), 1);
    EXPECT_EQ(g->grid(0, 2), 0) << "flip flags do not change the tile";
}

TEST(TiledGrid, LastBirthTileReadWins) {
    // Births at Tiled (0, 2) = grid (2, 2), Tiled (2, 0) = grid (0, 0) and Tiled (2, 1) = grid (0, 1):
    // the last one read is the lowest row, and in that row the highest column.
    std::string error;
    auto g = GridFromTiledMap(MapOf(3, 3, {1, 1, 2, 1, 1, 1, 2, 2, 1}), error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->births, 3);
    EXPECT_EQ(g->birth, (Cell{0, 1}));
    EXPECT_EQ(g->grid(0, 1), 0);
}

TEST(TiledGrid, RefusesWhatIsNotAGrid) {
    std::string error;
    EXPECT_FALSE(GridFromTiledMap(nlohmann::json::array(), error));
    EXPECT_FALSE(GridFromTiledMap(MapOf(3, 2, {1, 1, 1}), error)) << "short data";
    EXPECT_NE(error.find("width x height"), std::string::npos) << error;
    EXPECT_FALSE(GridFromTiledMap(MapOf(1, 1, {}), error));
    auto bad = MapOf(2, 1, {1, 1});
    bad["layers"][1]["data"][1] = "x";
    EXPECT_FALSE(GridFromTiledMap(bad, error));
    auto noLayer = MapOf(1, 1, {1});
    noLayer["layers"].erase(1);
    EXPECT_FALSE(GridFromTiledMap(noLayer, error));
    EXPECT_EQ(error, "no tile layer named MapTile");
}

}  // namespace
}  // namespace Maze

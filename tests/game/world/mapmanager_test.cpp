// The map grid: reading order of the tiles, tile kinds, the birth tile, and path requests.
#include <gtest/gtest.h>

#include "MatchMapKit.h"
#include "game/world/DataCenter.h"
#include "game/world/MapManager.h"

namespace {

// Fixture around two singletons, DataCenter and MapManager, which outlive a test. SetUp drops the
// birth tile, which TearDown leaves alone; TearDown drops the grid and clears the map.
class MapManagerTest : public ::testing::Test {
protected:
    void SetUp() override { DataCenter::Ins().BirthPoint.reset(); }
    void TearDown() override {
        DataCenter::Ins()._grid.reset();
        MapManager::Ins().Clear();
    }
    // Child k of the first child under MapTile, in the order Build's tags were given. It goes
    // through `map`, so Build must run first.
    eng::GameObject* Tile(int k) {
        eng::Transform* tiles = map->transform().Find("MapTile")->GetChild(0);
        return &tiles->GetChild(k)->gameObject();
    }
    // X is the number of columns and y the number of rows; the tags may be fewer than X * y.
    void Build(std::vector<std::string> tags, int X, int y) {
        worldkit::MapSpec spec;
        spec.tiles = std::move(tags);
        map = worldkit::MakeMap(w, spec);
        DataCenter::Ins()._grid = map;
        MapManager::Ins().InitMap(X, y);
    }
    testkit::TestWorld w;
    eng::GameObject* map = nullptr;
};

TEST_F(MapManagerTest, FirstRowReadIsTheTopRow) {
    // Children fill rows from the highest index down: child k lands on row 1 - k / 3, column k %
    // 3. The wall, child 4, is therefore row 0, column 1.
    Build({"way", "way", "way", "way", "wall", "way"}, 3, 2);
    auto& mm = MapManager::Ins();
    EXPECT_EQ(mm._mapX, 3);
    EXPECT_EQ(mm._mapY, 2);
    // 1 marks a blocked cell and 0 a walkable one; the first index is the row.
    const int expected[2][3] = {{0, 1, 0}, {0, 0, 0}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(mm.map_Arr(r, c), expected[r][c]) << r << "," << c;
    EXPECT_EQ(mm.PlaneAt(0, 1), nullptr);
    EXPECT_EQ(mm.PlaneAt(1, 0), Tile(0));
    EXPECT_EQ(mm.PlaneAt(0, 2), Tile(5));
    ASSERT_EQ(mm.dic_Maps.size(), 6u) << "blocked tiles are known too";
    const MapPoint& blocked = mm.dic_Maps.at(Tile(4)->GetInstanceID());
    // In a MapPoint x is the row and y the column, not screen axes.
    EXPECT_EQ(blocked.x, 0);
    EXPECT_EQ(blocked.y, 1);
    EXPECT_EQ(blocked.pos.get(), Tile(4));
}

TEST_F(MapManagerTest, TheLastBirthTileReadWins) {
    // Child 1 is row 1 col 1; child 3 is row 0 col 0: read later, so it wins.
    Build({"way", "birth", "way", "birth", "way", "way"}, 3, 2);
    EXPECT_EQ(DataCenter::Ins().BirthPoint.get(), Tile(3));
    EXPECT_EQ(MapManager::Ins().map_Arr(0, 0), 0) << "a birth tile is walkable";
    EXPECT_EQ(MapManager::Ins().PlaneAt(0, 0), Tile(3));
}

TEST_F(MapManagerTest, PathsRunFromTheStartTileToTheEndTile) {
    // 3 x 3, rows read top first:   row 2: way way way / row 1: way wall way / row 0: way way way
    Build({"way", "way", "way", "way", "wall", "way", "way", "way", "way"}, 3, 3);
    auto& mm = MapManager::Ins();
    auto id = [&](int k) { return Tile(k)->GetInstanceID(); };

    auto self = mm.CreatAtPath(id(0), id(0));
    EXPECT_TRUE(self.empty()) << "a tile to itself has no path";

    // The path is a stack that holds both ends, with the start on top, so popping walks it in
    // travel order.
    auto two = mm.CreatAtPath(id(0), id(1));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two.top().pos.get(), Tile(0));
    two.pop();
    EXPECT_EQ(two.top().pos.get(), Tile(1));

    // Corner to corner past the wall: (2,0) -> (0,2) cuts diagonally around the centre.
    auto across = mm.CreatAtPath(id(0), id(8));
    // The corners are not neighbours, so at least one tile must lie between the two ends.
    ASSERT_GE(across.size(), 3u);
    EXPECT_EQ(across.top().x, 2);
    EXPECT_EQ(across.top().y, 0);
    // Popping empties the stack, so the tile popped last is kept here for the check on the end.
    MapPoint last;
    while (!across.empty()) {
        last = across.top();
        EXPECT_NE(last.pos.get(), Tile(4)) << "never through the wall";
        across.pop();
    }
    EXPECT_EQ(last.pos.get(), Tile(8));

    EXPECT_TRUE(mm.CreatAtPath(id(0), id(4)).empty()) << "a blocked end has no path";
}

TEST_F(MapManagerTest, AnUnknownIdentityGivesNoPathAndALogLine) {
    Build({"way", "way", "way", "way", "way", "way"}, 3, 2);
    // The map object's own id is a real one, but it belongs to no tile.
    auto path = MapManager::Ins().CreatAtPath(Tile(0)->GetInstanceID(), map->GetInstanceID());
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(eng::Log::Contains("寻路格子不存在"));
}

TEST_F(MapManagerTest, AShortTileContainerLeavesTheRestBlocked) {
    // Four tiles for six cells: children 0 to 2 fill row 1, child 3 takes (0, 0), and (0, 1) and
    // (0, 2) get none.
    Build({"way", "way", "way", "way"}, 3, 2);
    EXPECT_TRUE(eng::Log::Contains("地图格子不足"));
    EXPECT_EQ(MapManager::Ins().map_Arr(0, 1), 1);
    EXPECT_EQ(MapManager::Ins().map_Arr(1, 0), 0);
}

}  // namespace

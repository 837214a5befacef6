// The list-based path finder on small hand-checked grids.
#include "game/world/Maze.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GridBuild.h"

namespace Maze {
namespace {

using test::GridOf;
using Chain = std::vector<std::pair<int, int>>;

// The cells of a result, end first, back through the parents.
Chain ChainOf(const PointPtr& node) {
    Chain chain;
    // A null node gives an empty chain. X is the row and Y the column, as in every coordinate pair
    // of these tests.
    for (const Point* p = node.get(); p; p = p->ParentPoint.get()) chain.emplace_back(p->X, p->Y);
    return chain;
}

// Follows the parents to the node that has none, or gives null for a null node. The raw pointer
// lets a test compare identity and not just coordinates; it owns nothing, so the result must be
// kept alive while it is used.
const Point* Root(const PointPtr& node) {
    const Point* p = node.get();
    while (p && p->ParentPoint) p = p->ParentPoint.get();
    return p;
}

// Three blocked cells form a corner at (1, 1), (1, 2) and (2, 1). From (0, 0) the cell (2, 2) can
// be reached round either arm at the same cost, which is what makes the ties below.
Grid RoomGrid() {
    return GridOf({
        "0000",
        "0110",
        "0100",
        "0000",
    });
}

TEST(Maze, TakesTheFirstOfEqualNodesAndStopsWhenTheGoalIsOpened) {
    Maze maze(RoomGrid(), 42, 47);
    auto start = std::make_shared<Point>(0, 0);
    auto end = std::make_shared<Point>(2, 2);
    PointPtr found = maze.FindPath(start, end, true);
    ASSERT_TRUE(found);
    // Two straight steps and two diagonal ones: 42 + 42 + 47 + 47 = 178. Both diagonals pass the
    // blocked (1, 2), so this route needs corner cutting to be allowed.
    EXPECT_EQ(found->G, 178);
    EXPECT_EQ(found->H, 0);
    EXPECT_EQ(found->F, 178);
    // The upper route (through (0, 1), added before (1, 0)) wins; the lower one costs the same.
    EXPECT_EQ(ChainOf(found), (Chain{{2, 2}, {1, 3}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(Root(found), start.get()) << "the chain must end at the very start node passed in";
    EXPECT_NE(found.get(), end.get()) << "the result is the opened node, not the caller's end node";
}

TEST(Maze, FirstExpansionOpensNeighboursInOrderWithTiedCosts) {
    Maze maze(RoomGrid(), 42, 47);
    auto start = std::make_shared<Point>(0, 0);
    const Point end(2, 2);
    maze.CloseList.push_back(start);
    // Plays the first round of the search by hand, because FindPath gives back only the finished
    // chain and the open list has to be seen after a single expansion.
    for (const PointPtr& p : maze.SurrroundPoints(*start, true)) maze.NotFoundPoint(start, end, p);
    ASSERT_EQ(maze.OpenList.size(), 2u);
    EXPECT_EQ((std::pair{maze.OpenList[0]->X, maze.OpenList[0]->Y}), (std::pair{0, 1}));
    EXPECT_EQ((std::pair{maze.OpenList[1]->X, maze.OpenList[1]->Y}), (std::pair{1, 0}));
    // G is 42 for one straight step. The other 141 is 3 x 47: three rows and columns remain from
    // either cell to (2, 2), each counted at the diagonal price.
    EXPECT_EQ(maze.OpenList[0]->F, 183);
    EXPECT_EQ(maze.OpenList[1]->F, 183);
    // With equal F the earlier entry is chosen, so the order in which neighbours are listed
    // decides between equal routes. The checks after it show that the chosen node also stays in
    // the list.
    EXPECT_EQ(ListHelper::MinPoint(maze.OpenList), maze.OpenList[0]);
    EXPECT_EQ(maze.OpenList.size(), 2u);
    EXPECT_EQ(maze.OpenList[0]->X, 0) << "MinPoint must not reorder the list";
}

TEST(Maze, NeighboursComeRowByRowAndCutCornersOnlyWhenAllowed) {
    Maze maze(GridOf({"000", "010", "000"}), 10, 14);
    auto centreLeft = std::make_shared<Point>(1, 0);
    maze.CloseList.push_back(centreLeft);  // as in the search: a node is closed before its neighbours are listed
    Chain cut;
    for (const PointPtr& p : maze.SurrroundPoints(*centreLeft, true)) cut.emplace_back(p->X, p->Y);
    // The blocked centre (1, 1) is missing, as are the cells of column -1, which lie outside the
    // grid.
    EXPECT_EQ(cut, (Chain{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
    Chain noCut;
    for (const PointPtr& p : maze.SurrroundPoints(*centreLeft, false)) noCut.emplace_back(p->X, p->Y);
    EXPECT_EQ(noCut, (Chain{{0, 0}, {2, 0}})) << "(0,1) and (2,1) would squeeze past the blocked centre";
}

TEST(Maze, DiagonalStepSqueezesBetweenTwoBlockedCells) {
    Maze maze(GridOf({"01", "10"}), 30, 22);
    PointPtr found = maze.FindPath(std::make_shared<Point>(0, 0), std::make_shared<Point>(1, 1), true);
    ASSERT_TRUE(found);
    EXPECT_EQ(ChainOf(found), (Chain{{1, 1}, {0, 0}}));
    EXPECT_EQ(found->G, 22) << "a diagonal step costs STEP";
}

TEST(Maze, StraightRowBeatsCheaperZigzagBecauseTheGoalIsTakenWhenFirstOpened) {
    Maze maze(GridOf({"000000", "000000", "000000"}), 30, 22);
    PointPtr found = maze.FindPath(std::make_shared<Point>(1, 0), std::make_shared<Point>(1, 4), true);
    ASSERT_TRUE(found);
    EXPECT_EQ(ChainOf(found), (Chain{{1, 4}, {1, 3}, {1, 2}, {1, 1}, {1, 0}}));
    // Four straight steps at 30 make 120, while a zigzag of four diagonals at 22 would cost only
    // 88. The search ends once the goal is opened, so the cheaper chain is not looked for.
    EXPECT_EQ(found->G, 120);
}

TEST(Maze, NeighbouringCellsGiveATwoNodePath) {
    Maze maze(RoomGrid(), 42, 47);
    PointPtr found = maze.FindPath(std::make_shared<Point>(3, 3), std::make_shared<Point>(3, 2), true);
    ASSERT_TRUE(found);
    EXPECT_EQ(ChainOf(found), (Chain{{3, 2}, {3, 3}}));
    EXPECT_EQ(found->G, 42) << "a straight step costs OBLIQUE";
}

// One row of a table: a label for the failure message, then start row and column, end row and
// column. The table of starts that succeed uses it too.
struct FailCase {
    const char* name;
    int sx, sy, ex, ey;
};

// In the grid, (2, 2) is free but all eight cells around it are blocked, so even diagonal steps
// cannot enter. A start at row -3 has no neighbour inside the grid, so nothing can be opened from
// it.
TEST(Maze, FailsWithoutAWay) {
    const Grid grid = GridOf({
        "00000",
        "01110",
        "01010",
        "01110",
        "00000",
    });
    const FailCase cases[] = {
        {"end blocked", 0, 0, 1, 1},
        {"end walled off", 0, 0, 2, 2},
        {"end equals start", 0, 0, 0, 0},
        {"end outside the grid", 0, 0, 5, 0},
        {"end at a negative column", 0, 0, 0, -1},
        {"start far outside the grid", -3, 0, 4, 4},
    };
    for (const FailCase& c : cases) {
        // A search fills the maze's open and close lists, so each case gets a maze of its own.
        Maze maze(grid, 6, 7);
        EXPECT_FALSE(maze.FindPath(std::make_shared<Point>(c.sx, c.sy), std::make_shared<Point>(c.ex, c.ey), true))
            << c.name;
    }
}

TEST(Maze, StartCellIsNeverTested) {
    // Start on the edge, on a blocked cell, and one cell outside the grid: each still finds the way.
    const Grid grid = GridOf({"000", "010", "000"});
    const FailCase cases[] = {
        {"start on the edge", 0, 2, 2, 0},
        {"start blocked", 1, 1, 2, 2},
        {"start just outside", -1, 1, 2, 1},
    };
    for (const FailCase& c : cases) {
        Maze maze(grid, 10, 14);
        PointPtr found = maze.FindPath(std::make_shared<Point>(c.sx, c.sy), std::make_shared<Point>(c.ex, c.ey), true);
        ASSERT_TRUE(found) << c.name;
        // The chain must still begin at the odd start cell itself, not at the first valid cell
        // beside it. From (-1, 1), for instance, row 0 is one step away.
        EXPECT_EQ(Root(found)->X, c.sx) << c.name;
        EXPECT_EQ(Root(found)->Y, c.sy) << c.name;
    }
}

TEST(ListHelper, FindsAddsAndRemovesByCoordinates) {
    PointList points;
    ListHelper::Add(points, 1, 2);
    ListHelper::Add(points, 3, 4);
    ListHelper::Add(points, 1, 2);  // no look-up for an existing match
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(ListHelper::Exists(points, 3, 4));
    EXPECT_TRUE(ListHelper::Exists(points, Point(1, 2)));
    EXPECT_FALSE(ListHelper::Exists(points, 2, 1));
    EXPECT_EQ(ListHelper::Get(points, Point(1, 2)), points[0]);
    EXPECT_FALSE(ListHelper::Get(points, Point(9, 9)));
    // Only the first match goes: the list (1, 2), (3, 4), (1, 2) becomes (3, 4), (1, 2), with the
    // order of the rest kept.
    ListHelper::Remove(points, 1, 2);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->X, 3);
    EXPECT_EQ(points[1]->X, 1);
    ListHelper::Remove(points, 7, 7);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_FALSE(ListHelper::MinPoint(PointList{}));
}

}  // namespace
}  // namespace Maze

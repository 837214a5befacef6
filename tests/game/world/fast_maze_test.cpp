// The quick path finder must give exactly the list-based finder's answer: same cells, same
// cost, same failures, on any grid. Hand-checked cases first, then random grids.
#include "game/world/FastMaze.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "GridBuild.h"
#include "game/world/Maze.h"

namespace Maze {
namespace {

using test::GridOf;

// One finder's result in a form both finders share. The defaults are the answer to a failed
// search: not found, cost 0, no cells.
struct Answer {
    bool found = false;
    int cost = 0;
    std::vector<Cell> cells;  // start to end
};

// Asks the list-based finder, built afresh for each call so that nothing carries over from an
// earlier search. The returned node is the end cell and its G is the cost of the whole way.
Answer Reference(const Grid& grid, int oblique, int step, Cell start, Cell end, bool ignoreCorner) {
    Maze maze(grid, oblique, step);
    PointPtr node = maze.FindPath(std::make_shared<Point>(start.row, start.col),
                                  std::make_shared<Point>(end.row, end.col), ignoreCorner);
    Answer a;
    if (!node) return a;
    a.found = true;
    a.cost = node->G;
    // The parent links lead from the end back to the start, so each cell goes in at the front to
    // give start-to-end order.
    for (const Point* p = node.get(); p; p = p->ParentPoint.get()) a.cells.insert(a.cells.begin(), Cell{p->X, p->Y});
    return a;
}

// Takes the finder by reference so that one instance serves many searches, and copies the path out
// before the next search reuses the buffers.
Answer Fast(FastMaze& fast, Cell start, Cell end, bool ignoreCorner) {
    Answer a;
    a.found = fast.FindPath(start, end, ignoreCorner);
    a.cost = fast.Cost();
    a.cells.assign(fast.Path().begin(), fast.Path().end());
    return a;
}

// Turns the whole answer into text, so one ASSERT_EQ compares cost and cells together and prints
// both ways on a mismatch. A failure is just "no path"; the cost and path left after one are
// checked in WorkedExamples.
std::string Describe(const Answer& a) {
    if (!a.found) return "no path";
    std::string s = "G " + std::to_string(a.cost) + ":";
    for (const Cell& c : a.cells) s += " (" + std::to_string(c.row) + "," + std::to_string(c.col) + ")";
    return s;
}

TEST(FastMaze, WorkedExamples) {
    FastMaze fast(GridOf({"0000", "0110", "0100", "0000"}), 42, 47);
    // Two straight moves at 42 and two diagonal ones at 47 make 84 + 94 = 178. The way down the
    // left side, through (1,0), (2,0) and (3,1), costs the same, so the expected cells also pin
    // the tie-break.
    ASSERT_TRUE(fast.FindPath({0, 0}, {2, 2}));
    EXPECT_EQ(fast.Cost(), 178);
    EXPECT_EQ(std::vector<Cell>(fast.Path().begin(), fast.Path().end()),
              (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {2, 2}}));

    fast.SetGrid(GridOf({"000000", "000000", "000000"}), 30, 22);
    ASSERT_TRUE(fast.FindPath({1, 0}, {1, 4}));
    // Four straight moves at 30, the first of the two costs, make 120. The answer pinned is the
    // finder's own and not the lowest possible sum: four diagonal moves at 22 would add up to 88.
    EXPECT_EQ(fast.Cost(), 120);
    EXPECT_EQ(std::vector<Cell>(fast.Path().begin(), fast.Path().end()),
              (std::vector<Cell>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));

    // The search before this one left five cells and a cost of 120, so the checks below show that
    // a failure clears both.
    EXPECT_FALSE(fast.FindPath({1, 1}, {1, 1})) << "start equals end";
    EXPECT_TRUE(fast.Path().empty()) << "a failed search leaves no path behind";
    EXPECT_EQ(fast.Cost(), 0);
}

// Hand-picked shapes where an off-by-one in the heap order or the tie-break shows at once.
TEST(FastMaze, MatchesReferenceOnTieHeavyGrids) {
    // An open field full of equal ways, the worked example, a chequerboard whose free cells touch
    // only diagonally, and a closed ring whose inside cannot be reached from outside.
    const Grid grids[] = {
        GridOf({"0000000", "0000000", "0000000", "0000000", "0000000"}),
        GridOf({"0000", "0110", "0100", "0000"}),
        GridOf({"0101010", "1010101", "0101010", "1010101"}),
        GridOf({"00000000", "01111110", "01000010", "01011010", "01000010", "01111110", "00000000"}),
    };
    const std::pair<int, int> costs[] = {{42, 47}, {30, 22}, {1, 1}, {10, 10}, {5, 1}};
    FastMaze fast;
    for (const Grid& grid : grids) {
        for (auto [oblique, step] : costs) {
            fast.SetGrid(grid, oblique, step);
            // Starts run one cell past the grid on every side while ends stay inside. The 5 x 7
            // field gives 7 * 9 = 63 starts and 35 ends, so 2205 searches for each pair of costs.
            for (int sr = -1; sr <= grid.Rows(); ++sr)
                for (int sc = -1; sc <= grid.Cols(); ++sc)
                    for (int er = 0; er < grid.Rows(); ++er)
                        for (int ec = 0; ec < grid.Cols(); ++ec) {
                            const Cell s{sr, sc}, e{er, ec};
                            const Answer want = Reference(grid, oblique, step, s, e, true);
                            const Answer got = Fast(fast, s, e, true);
                            ASSERT_EQ(Describe(got), Describe(want))
                                << "from (" << sr << "," << sc << ") to (" << er << "," << ec << ") costs " << oblique
                                << "/" << step << " on\n"
                                << GridToText(grid);
                        }
        }
    }
}

TEST(FastMaze, MatchesReferenceOnRandomGrids) {
    // The fixed seed makes a failing round come up again on the next run. The distributions are
    // left to the standard library, so another library may draw other grids.
    std::mt19937 rng(20261223);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    FastMaze fast;  // one finder for every grid: buffers are reused and resized
    int found = 0, failed = 0;
    for (int round = 0; round < 700; ++round) {
        // Every fiftieth round uses 46 rows by 41 columns, the size of the Planetxt map. The
        // others are small, down to a single cell.
        const bool big = round % 50 == 0;
        const int rows = big ? 46 : uniform(1, 20);
        const int cols = big ? 41 : uniform(1, 20);
        const double density = std::uniform_real_distribution<double>(0.0, 0.6)(rng);
        Grid grid(rows, cols);
        std::bernoulli_distribution wall(density);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) grid(r, c) = wall(rng) ? uniform(1, 3) : 0;  // any non-zero blocks

        int oblique, step;
        switch (round % 4) {
            case 0: oblique = cols + 1, step = rows + 1; break;  // as the map grid passes them
            case 1: oblique = 42, step = 47; break;
            case 2: oblique = 30, step = 22; break;
            default: oblique = uniform(1, 60), step = uniform(1, 60); break;
        }
        // One round in seven forbids cutting corners. The cycles of 4, 7 and 3 share no factor, so
        // each mix of costs, corner rule and area check turns up within 84 rounds.
        const bool ignoreCorner = round % 7 != 3;
        fast.SetGrid(grid, oblique, step);
        fast.SetAreaCheck(round % 3 != 0);  // a third of the grids run every failing search to the end

        for (int pair = 0; pair < 6; ++pair) {
            Cell s{uniform(0, rows - 1), uniform(0, cols - 1)};
            Cell e{uniform(0, rows - 1), uniform(0, cols - 1)};
            // Three draws in ten force a special case. The other seven keep two cells inside the
            // grid, either of which may be a wall.
            switch (uniform(0, 9)) {
                case 0: e = s; break;                                               // same cell
                case 1: s = {uniform(-3, rows + 2), uniform(-3, cols + 2)}; break;  // start may be outside
                case 2: e = {uniform(-3, rows + 2), uniform(-3, cols + 2)}; break;  // end may be outside
                default: break;
            }
            const Answer want = Reference(grid, oblique, step, s, e, ignoreCorner);
            const Answer got = Fast(fast, s, e, ignoreCorner);
            (want.found ? found : failed)++;
            ASSERT_EQ(Describe(got), Describe(want))
                << "round " << round << (round % 3 == 0 ? " without area check" : "") << " from (" << s.row << ","
                << s.col << ") to (" << e.row << "," << e.col << ") costs " << oblique << "/" << step
                << (ignoreCorner ? "" : " no corner cutting") << " on\n"
                << GridToText(grid);
        }
    }
    // The mix must exercise both outcomes in earnest.
    EXPECT_GT(found, 1000);
    EXPECT_GT(failed, 500);
}

}  // namespace
}  // namespace Maze

// snooze-tool path, run as a program on fixture grids.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <fstream>

#include "game/world/GridText.h"
#include "game/world/Maze.h"
#include "game/world/TiledGrid.h"
#include "kit/ToolRun.h"

namespace {

// Runs the path command as a process of its own and checks its exit status and text: 0 with the
// cells and the cost, 1 for no path, 2 for bad input. Tool quotes the arguments, reads the output
// through popen and returns it in a ToolRun, whose status stays -1 if the command did not start or
// did not exit normally. The expected text is written by hand or built from Maze::Maze in this
// process, following the parent links back from the end.
struct ToolRun {
    int status = -1;
    std::string out;  // stdout, or stdout and stderr together when asked
};

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// HangGuard's text goes in unquoted, so that the shell reads it as part of the command and not as
// one word.
ToolRun Tool(const std::vector<std::string>& args, bool withErrors = false) {
    std::string cmd = testkit::HangGuard() + Quote(SNOOZE_TOOL_PATH) + " path";
    for (const std::string& a : args) cmd.append(" ").append(Quote(a));
    // popen passes on standard output only, so error messages have to be joined to it here or they
    // are dropped.
    cmd += withErrors ? " 2>&1" : " 2>/dev/null";
    ToolRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
    // Comes after reading to the end: closing the pipe early could end a tool that is still
    // writing. The result is a wait status, which needs the macros below to give the exit code.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string Fixture(const char* name) { return std::string(SNOOZE_TEST_FIXTURES) + "/world/" + name; }

TEST(PathCommand, PrintsCellsFromStartToEndThenTheCost) {
    const ToolRun run = Tool({Fixture("room4x4.txt"), "0", "0", "2", "2", "--straight", "42", "--diagonal", "47"});
    EXPECT_EQ(run.status, 0);
    // Two straight steps and two diagonal ones: 2 x 42 + 2 x 47 = 178.
    EXPECT_EQ(run.out, "0,0\n0,1\n0,2\n1,3\n2,2\nG 178\n");
}

TEST(PathCommand, DefaultCostsAreColumnsPlusOneStraightAndRowsPlusOneDiagonal) {
    // 3 rows x 6 columns: straight 7, diagonal 4. Cheap diagonals make the walker zigzag.
    std::string error;
    const auto grid = Maze::ParseGridText("000000\n000000\n000000\n", error);
    ASSERT_TRUE(grid);
    // 6 columns + 1 = 7 and 3 rows + 1 = 4. Two diagonal steps cost 8 and two straight ones 14.
    // The grid above has to match open3x6.txt, which the tool reads.
    Maze::Maze reference(*grid, 7, 4);
    const Maze::PointPtr end =
        reference.FindPath(std::make_shared<Maze::Point>(2, 0), std::make_shared<Maze::Point>(0, 5), true);
    ASSERT_TRUE(end);
    std::string want = "G " + std::to_string(end->G) + "\n";
    // The links lead from the end to the start, so each line is put in front of the text; the
    // start comes out first and the cost stays last.
    for (const Maze::Point* p = end.get(); p; p = p->ParentPoint.get())
        want.insert(0, std::to_string(p->X) + "," + std::to_string(p->Y) + "\n");

    const ToolRun run = Tool({Fixture("open3x6.txt"), "2", "0", "0", "5"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, want);
}

// The reference finder's answer in the tool's format, with the game's costs for the grid.
std::string Expected(const Maze::Grid& grid, Maze::Cell s, Maze::Cell e) {
    Maze::Maze reference(grid, grid.Cols() + 1, grid.Rows() + 1);
    const Maze::PointPtr end = reference.FindPath(std::make_shared<Maze::Point>(s.row, s.col),
                                                  std::make_shared<Maze::Point>(e.row, e.col), true);
    // A null end is the finder's way of saying there is no path, turned here into the line the
    // tool prints.
    if (!end) return "no path\n";
    std::string want = "G " + std::to_string(end->G) + "\n";
    for (const Maze::Point* p = end.get(); p; p = p->ParentPoint.get())
        want.insert(0, std::to_string(p->X) + "," + std::to_string(p->Y) + "\n");
    return want;
}

TEST(PathCommand, ShippedMapsByName) {
    for (const char* name : {"Planetxt", "Plane2"}) {
        std::ifstream in(std::string(SNOOZE_TEST_ASSETS) + "/MapGrid/" + name + ".tmj");
        std::string error;
        // With false as its last argument parse does not throw; a missing or broken file gives a
        // discarded value instead.
        const auto tiled = Maze::GridFromTiledMap(nlohmann::json::parse(in, nullptr, false), error);
        ASSERT_TRUE(tiled) << name << ": " << error;
        // From the birth tile to the first walkable cell of the bottom line.
        Maze::Cell goal{-1, -1};
        // Both loops test goal.row, so the scan stops at the first 0 cell, by lowest row and then
        // lowest column.
        for (int r = 0; r < tiled->grid.Rows() && goal.row < 0; ++r)
            for (int c = 0; c < tiled->grid.Cols() && goal.row < 0; ++c)
                if (tiled->grid(r, c) == 0) goal = {r, c};
        const Maze::Cell b = tiled->birth;
        // Only the bare name is passed, so the tool has to find the map itself. No cost options
        // are given either, which tests the default costs on real maps.
        const ToolRun run = Tool(
            {name, std::to_string(b.row), std::to_string(b.col), std::to_string(goal.row), std::to_string(goal.col)});
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.out, Expected(tiled->grid, b, goal)) << name;
    }
}

// These are valid questions with a negative answer, hence status 1 and not the 2 of a usage error.
// Rows of the 4x4 grid run from 0 to 3, so an end in row 4 is outside, yet it is answered like a
// blocked cell.
TEST(PathCommand, NoWaySaysNoPathAndExitsWithOne) {
    const std::vector<std::vector<std::string>> cases = {
        {Fixture("room4x4.txt"), "0", "0", "1", "1"},  // end blocked
        {Fixture("room4x4.txt"), "3", "3", "3", "3"},  // end is the start
        {Fixture("room4x4.txt"), "0", "0", "4", "0"},  // end outside the grid
    };
    for (const auto& args : cases) {
        const ToolRun run = Tool(args);
        // args[0] is the grid and args[1] and args[2] the start, so these two are the end cell
        // that sets the cases apart.
        EXPECT_EQ(run.status, 1) << args[3] << "," << args[4];
        EXPECT_EQ(run.out, "no path\n") << args[3] << "," << args[4];
    }
}

TEST(PathCommand, BadInputIsAUsageErrorWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // ../Planetxt is refused although Planetxt alone is a map name: a name may not carry a path.
    const Case cases[] = {
        {{"Nowhere", "0", "0", "1", "1"}, "neither a grid file nor a map name"},
        {{"../Planetxt", "0", "0", "1", "1"}, "neither a grid file nor a map name"},
        {{Fixture("bad.txt"), "0", "0", "1", "1"}, "line 2: unexpected character 'x'"},
        {{Fixture("room4x4.txt"), "0", "zero", "1", "1"}, "start-col: 'zero' is not a whole number"},
        {{Fixture("room4x4.txt"), "0", "0", "1"}, "end-col is required"},
        {{Fixture("room4x4.txt"), "0", "0", "2", "2", "--straight", "0"}, "--straight: 0 is out of range (1..1000)"},
        {{Fixture("room4x4.txt"), "0", "0", "2", "2", "--diagonal"}, "--diagonal: 1 required"},
        {{Fixture("room4x4.txt"), "0", "0", "2", "2", "--fast"}, "not expected: --fast"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.args, true);
        EXPECT_EQ(run.status, 2) << c.message;
        // Looks for the message anywhere in the output, so usage text around it may change freely.
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

}  // namespace

// snooze-tool path: the way a monster would walk between two cells of a grid.
//
//   snooze-tool path <map-or-grid-file> <start-row> <start-col> <end-row> <end-col>
//                    [--straight N] [--diagonal N]          (--help explains them)
//
// Prints one "row,col" line per cell from the start to the end, then "G <cost>"; when there
// is no way it prints "no path" and exits with 1. Usage errors exit with 2.
// The grid is a shipped map by name (Planetxt, Plane2: MapGrid/<name>.tmj in the data
// folder), a Tiled map file (.tmj), or a plain text grid file: row 0 first, '0' walkable and
// '1' blocked. Rows are the game's: row 0 is the bottom line of a map. The step costs
// default to what the game passes for a grid: columns + 1 per straight step and rows + 1
// per diagonal step (the diagonal cost also prices the estimate).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "ToolCommand.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/WholeFile.h"
#include "game/world/FastMaze.h"
#include "game/world/GridText.h"
#include "game/world/TiledGrid.h"

namespace tool {
namespace {

constexpr std::uintmax_t kMaxGridFileBytes = 4u << 20;
constexpr int kMaxStepCost = 1000;  // with the largest grid, costs stay well inside an int

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
    std::string why;
    std::optional<std::string> text = eng::ReadWholeFile(path, &why, kMaxGridFileBytes);
    if (!text) std::fprintf(stderr, "snooze-tool path: cannot read '%s': %s\n", path.string().c_str(), why.c_str());
    return text;
}

std::optional<Maze::Grid> FromTiled(const std::filesystem::path& path) {
    auto text = ReadSmallFile(path);
    if (!text) return std::nullopt;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    std::string error = "not JSON";
    std::optional<Maze::TiledGrid> tiled;
    if (!doc.is_discarded()) tiled = Maze::GridFromTiledMap(doc, error);
    if (!tiled) {
        std::fprintf(stderr, "snooze-tool path: %s: %s\n", path.string().c_str(), error.c_str());
        return std::nullopt;
    }
    return std::move(tiled->grid);
}

std::optional<Maze::Grid> LoadGrid(const std::string& source) {
    // Map names are looked up in a fixed list, never turned into a path of their own.
    for (const char* name : {"Planetxt", "Plane2"})
        if (source == name) return FromTiled(eng::DataFolders::Shipped() / "MapGrid" / (source + ".tmj"));

    std::error_code ec;
    const std::filesystem::path path(source);
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "snooze-tool path: '%s' is neither a grid file nor a map name (Planetxt, Plane2)\n",
                     source.c_str());
        return std::nullopt;
    }
    if (path.extension() == ".tmj") return FromTiled(path);
    auto text = ReadSmallFile(path);
    if (!text) return std::nullopt;
    std::string error;
    auto grid = Maze::ParseGridText(*text, error);
    if (!grid) std::fprintf(stderr, "snooze-tool path: %s: %s\n", source.c_str(), error.c_str());
    return grid;
}

struct PathOptions {
    std::string grid;
    int coords[4] = {};  // start row, start column, end row, end column
    std::optional<int> straight, diagonal;
};

int RunPath(const PathOptions& o) {
    auto grid = LoadGrid(o.grid);
    if (!grid) return cli::kUsageError;

    Maze::FastMaze finder(*grid, o.straight.value_or(grid->Cols() + 1), o.diagonal.value_or(grid->Rows() + 1));
    if (!finder.FindPath({o.coords[0], o.coords[1]}, {o.coords[2], o.coords[3]}, true)) {
        std::printf("no path\n");
        return 1;
    }
    for (const Maze::Cell& cell : finder.Path()) std::printf("%d,%d\n", cell.row, cell.col);
    std::printf("G %d\n", finder.Cost());
    return 0;
}

Run SetUpPath(CLI::App& cmd) {
    auto o = std::make_shared<PathOptions>();
    cmd.add_option("grid", o->grid, "a shipped map by name (Planetxt, Plane2), a .tmj file or a text grid file")
        ->required();
    // A cell outside the grid is no error: it has no path.
    const auto anyInt = cli::Within(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).description("");
    const char* names[4][2] = {{"start-row", "the start cell's row"},
                               {"start-col", "the start cell's column"},
                               {"end-row", "the end cell's row"},
                               {"end-col", "the end cell's column"}};
    for (int i = 0; i < 4; ++i) cmd.add_option(names[i][0], o->coords[i], names[i][1])->required()->check(anyInt);
    cmd.add_option("--straight", o->straight, "cost of a straight step (default: columns + 1)")
        ->check(cli::Within(1, kMaxStepCost));
    cmd.add_option("--diagonal", o->diagonal, "cost of a diagonal step, also the estimate's (default: rows + 1)")
        ->check(cli::Within(1, kMaxStepCost));
    cmd.footer(
        "Prints one row,col line per cell from the start to the end, then G <cost>; \"no path\" and exit 1\n"
        "when there is none. Row 0 is the bottom line of a map. A text grid has row 0 first, '0' walkable\n"
        "and '1' blocked.");
    return [o] { return RunPath(*o); };
}

const ToolCommand reg{
    "path", "prints the way a monster walks between two cells: one row,col line per cell, then G <cost>", &SetUpPath};

}  // namespace
}  // namespace tool

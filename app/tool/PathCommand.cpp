// snooze-tool path: the way a monster would walk between two cells of a grid.
//
//   snooze-tool path <map-or-grid-file> <start-row> <start-col> <end-row> <end-col>
//                    [--straight N] [--diagonal N]
//
// Prints one "row,col" line per cell from the start to the end, then "G <cost>"; when there
// is no way it prints "no path" and exits with 1. Usage errors exit with 2.
// The grid is a shipped map by name (Planetxt, Plane2: MapGrid/<name>.tmj in the data
// folder), a Tiled map file (.tmj), or a plain text grid file: row 0 first, '0' walkable and
// '1' blocked. Rows are the game's: row 0 is the bottom line of a map. The step costs
// default to what the game passes for a grid: columns + 1 per straight step and rows + 1
// per diagonal step (the diagonal cost also prices the estimate).
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "ToolCommand.h"
#include "engine/platform/DataFolders.h"
#include "game/world/FastMaze.h"
#include "game/world/GridText.h"
#include "game/world/TiledGrid.h"

namespace tool {
namespace {

constexpr std::uintmax_t kMaxGridFileBytes = 4u << 20;
constexpr int kMaxStepCost = 1000;  // with the largest grid, costs stay well inside an int

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || text.empty()) return std::nullopt;
    return value;
}

int Usage(const char* problem) {
    std::fprintf(stderr,
                 "snooze-tool path: %s\n"
                 "usage: snooze-tool path <map-or-grid-file> <start-row> <start-col> <end-row> <end-col> "
                 "[--straight N] [--diagonal N]\n",
                 problem);
    return 2;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxGridFileBytes) {
        std::fprintf(stderr, "snooze-tool path: '%s' is too large for a grid\n", path.string().c_str());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        std::fprintf(stderr, "snooze-tool path: cannot read '%s'\n", path.string().c_str());
        return std::nullopt;
    }
    return text.str();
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
        std::fprintf(stderr,
                     "snooze-tool path: '%s' is neither a grid file nor a map name (Planetxt, Plane2)\n",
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

int RunPath(const Args& args) {
    if (args.size() < 5) return Usage("needs a grid and four coordinates");
    int coords[4];
    for (int i = 0; i < 4; ++i) {
        auto v = ParseInt(args[static_cast<std::size_t>(i) + 1]);
        if (!v) return Usage(("not a whole number: '" + args[static_cast<std::size_t>(i) + 1] + "'").c_str());
        coords[i] = *v;
    }
    std::optional<int> straight, diagonal;
    for (std::size_t i = 5; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (flag != "--straight" && flag != "--diagonal")
            return Usage(("unknown option '" + flag + "'").c_str());
        if (i + 1 >= args.size()) return Usage((flag + " needs a number").c_str());
        auto v = ParseInt(args[i + 1]);
        if (!v || *v < 1 || *v > kMaxStepCost)
            return Usage((flag + " needs a whole number from 1 to " + std::to_string(kMaxStepCost)).c_str());
        (flag == "--straight" ? straight : diagonal) = *v;
    }

    auto grid = LoadGrid(args[0]);
    if (!grid) return 2;

    Maze::FastMaze finder(*grid, straight.value_or(grid->Cols() + 1), diagonal.value_or(grid->Rows() + 1));
    if (!finder.FindPath({coords[0], coords[1]}, {coords[2], coords[3]}, true)) {
        std::printf("no path\n");
        return 1;
    }
    for (const Maze::Cell& cell : finder.Path()) std::printf("%d,%d\n", cell.row, cell.col);
    std::printf("G %d\n", finder.Cost());
    return 0;
}

const ToolCommand reg{
    "path", "<map-or-grid-file> <start-row> <start-col> <end-row> <end-col> [--straight N] [--diagonal N]",
    "prints the way a monster walks between two cells: one row,col line per cell, then G <cost>", &RunPath};

}  // namespace
}  // namespace tool

#pragma once
// The designer's check of the six balance files, with the game's own parser: a row count per
// table, then every line that ends a file early and every row the game would misread.
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

namespace config_check {

/// How many rows a building's level table needs: exactly `rows` (levels 0 .. top), or at least
/// that many when `exact` is false.
struct RowsWanted {
    std::string_view file;
    std::string_view table;
    size_t rows = 0;
    bool exact = true;
};

/// The building kinds tell the check what their tables need (game/builds/BuildKinds.cpp does,
/// once, as the game's code loads); a table named there is counted against it.
void SetBuildingRows(std::vector<RowsWanted> wanted);

/// Prints to `out`; returns 0 when every file is clean, 1 otherwise.
int CheckData(const std::filesystem::path& configFolder, std::ostream& out);

}  // namespace config_check

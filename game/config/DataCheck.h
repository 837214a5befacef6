#pragma once
// The designer's check of the six balance files, with the game's own parser: a row count per
// table, then every line that ends a file early and every row the game would misread.
#include <filesystem>
#include <ostream>

namespace config_check {

/// Prints to `out`; returns 0 when every file is clean, 1 otherwise.
int CheckData(const std::filesystem::path& configFolder, std::ostream& out);

}  // namespace config_check

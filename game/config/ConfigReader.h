#pragma once
// How the balance files are fetched: one background read per file from the shipped data
// folder's Config folder, finished on the main thread. The file names are the game's own
// constants; no path is ever made from file contents.
#include <functional>
#include <optional>
#include <string>

namespace config_io {

/// Called on the main thread with the whole file, or nullopt when it could not be read.
using TextDone = std::function<void(std::optional<std::string>)>;

/// Starts reading "Config/<fileName>" under the shipped data folder. Returns at once.
void ReadConfigText(const std::string& fileName, TextDone done);

}  // namespace config_io

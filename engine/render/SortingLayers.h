#pragma once
// Sorting layers: named, ordered ints. Lower values draw first (further back).
// The engine knows "Default" = 0; the game defines the rest at start.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class SortingLayers {
public:
    /// Names a layer with its order value (replaces an earlier definition of the name).
    static void Define(std::string name, int value);
    /// The value of a layer name; 0 (and a log line) for an unknown name.
    static int ValueOf(std::string_view name);
    /// A template field: a layer name or an int value; `fallback` when absent.
    static int FromJson(const nlohmann::json& v, int fallback = 0);
    static void ResetToDefaults();
};

}  // namespace eng

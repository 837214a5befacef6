/*
 * Keeps one process-wide table from layer names to draw-order values, which template loading uses
 * to turn names into ints.
 */
#include "engine/render/SortingLayers.h"

#include <nlohmann/json.hpp>

#include <map>

#include "engine/assets/JsonRead.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {
// The transparent comparator lets ValueOf search by string_view without building a string.
std::map<std::string, int, std::less<>>& Table() {
    static std::map<std::string, int, std::less<>> t{{"Default", 0}};
    return t;
}
}  // namespace

void SortingLayers::Define(std::string name, int value) { Table()[std::move(name)] = value; }

int SortingLayers::ValueOf(std::string_view name) {
    auto& t = Table();
    if (auto it = t.find(name); it != t.end()) return it->second;
    Log::Error("unknown sorting layer: {}", name);
    return 0;
}

int SortingLayers::FromJson(const nlohmann::json& v, int fallback) {
    // Numbers pass through unchecked against the table. An unknown name gives 0, not the fallback.
    if (auto n = json_read::As<int>(v)) return *n;
    if (v.is_string()) return ValueOf(v.get<std::string>());
    return fallback;
}

void SortingLayers::ResetToDefaults() { Table() = {{"Default", 0}}; }

}  // namespace eng

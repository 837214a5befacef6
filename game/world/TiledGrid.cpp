#include "game/world/TiledGrid.h"

#include <string_view>
#include <unordered_map>

namespace Maze {
namespace {
constexpr long long kGidMask = 0x0fffffff;  // the top bits of a tile number are flip flags
}

std::optional<TiledGrid> GridFromTiledMap(const nlohmann::json& map, std::string& error) {
    if (!map.is_object() || !map.contains("layers") || !map["layers"].is_array()) {
        error = "not a Tiled map";
        return std::nullopt;
    }
    const nlohmann::json* layer = nullptr;
    for (const nlohmann::json& l : map["layers"])
        if (l.is_object() && l.value("name", "") == "MapTile" && l.value("type", "") == "tilelayer")
            layer = &l;
    if (!layer) {
        error = "no tile layer named MapTile";
        return std::nullopt;
    }
    const int cols = layer->value("width", 0), rows = layer->value("height", 0);
    const auto* data = layer->contains("data") ? &(*layer)["data"] : nullptr;
    if (cols <= 0 || rows <= 0 || !data || !data->is_array() ||
        data->size() != static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) {
        error = "MapTile is not a plain width x height tile array";
        return std::nullopt;
    }
    if (cols > kMaxTiledGridSide || rows > kMaxTiledGridSide) {
        error = "MapTile is larger than " + std::to_string(kMaxTiledGridSide) + " tiles a side";
        return std::nullopt;
    }

    // gid -> tag, from the tilesets embedded in the map
    std::unordered_map<long long, std::string> tags;
    if (map.contains("tilesets") && map["tilesets"].is_array()) {
        for (const nlohmann::json& set : map["tilesets"]) {
            if (!set.is_object() || !set.contains("tiles") || !set["tiles"].is_array()) continue;
            const long long first = set.value("firstgid", 1LL);
            for (const nlohmann::json& tile : set["tiles"]) {
                if (!tile.is_object() || !tile.contains("properties") || !tile["properties"].is_array())
                    continue;
                for (const nlohmann::json& p : tile["properties"])
                    if (p.is_object() && p.value("name", "") == "tag" && p.contains("value") &&
                        p["value"].is_string())
                        tags[first + tile.value("id", 0LL)] = p["value"].get<std::string>();
            }
        }
    }

    TiledGrid out;
    out.grid = Grid(rows, cols, 1);
    for (int r = 0; r < rows; ++r) {
        const int row = rows - 1 - r;
        for (int c = 0; c < cols; ++c) {
            const nlohmann::json& v = (*data)[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                                              static_cast<std::size_t>(c)];
            if (!v.is_number_integer()) {
                error = "MapTile holds a value that is not a tile number";
                return std::nullopt;
            }
            const auto it = tags.find(v.get<long long>() & kGidMask);
            const std::string_view tag = it == tags.end() ? std::string_view() : std::string_view(it->second);
            out.grid(row, c) = tag == "way" || tag == "birth" ? 0 : 1;
            if (tag == "birth") {  // tiles are read top row first: the last one read wins
                out.birth = {row, c};
                ++out.births;
            }
        }
    }
    return out;
}

}  // namespace Maze

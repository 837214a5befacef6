/*
 * Reads the tile layer MapTile of a parsed Tiled map into the game's walkability grid. The layer's
 * numbers come from TileNumbers, the tags come from the tilesets embedded in the map, and the last
 * loop joins the two by tile number. The order of the checks matters: the size is known to be
 * positive and bounded before it is multiplied into a tile count, and the tags are complete before
 * the first cell is judged.
 */
#include "game/world/TiledGrid.h"

#include <string_view>
#include <unordered_map>

#include "engine/assets/JsonRead.h"
#include "game/world/TileLayerData.h"

namespace Maze {
namespace {
// Clears the top four bits, so a flipped tile such as 0x80000005 is looked up as tile 5 and gets
// the same tag as the unflipped one.
constexpr long long kGidMask = 0x0fffffff;  // the top bits of a tile number are flip flags

std::string_view TextField(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : std::string_view();
}
}  // namespace

std::optional<TiledGrid> GridFromTiledMap(const nlohmann::json& map, std::string& error) {
    if (!map.is_object() || !map.contains("layers") || !map["layers"].is_array()) {
        error = "not a Tiled map";
        return std::nullopt;
    }
    const nlohmann::json* layer = nullptr;
    // The loop does not stop at a match, so with several layers of this name the last one is used.
    for (const nlohmann::json& l : map["layers"])
        if (l.is_object() && TextField(l, "name") == "MapTile" && TextField(l, "type") == "tilelayer") layer = &l;
    if (!layer) {
        error = "no tile layer named MapTile";
        return std::nullopt;
    }
    // Fields of the wrong type or range end the read with the field named.
    eng::JsonReader reader = eng::JsonReader::Quiet("MapTile");
    // Meant for the line right after a failed Read: the reading ends there, so the reader's first
    // error is the one that stopped it.
    auto wrong = [&] {
        error = "MapTile: " + reader.firstError();
        return std::nullopt;
    };
    int cols = 0, rows = 0;
    if (!reader.Read(*layer, "width", cols) || !reader.Read(*layer, "height", rows)) return wrong();
    if (cols <= 0 || rows <= 0) {
        error = "MapTile is not a plain width x height tile array";
        return std::nullopt;
    }
    // Caps the count passed to TileNumbers at 1000 x 1000 numbers, and with it the memory a map
    // can ask for.
    if (cols > kMaxTiledGridSide || rows > kMaxTiledGridSide) {
        error = "MapTile is larger than " + std::to_string(kMaxTiledGridSide) + " tiles a side";
        return std::nullopt;
    }
    if (tiled_data::IsInfinite(map)) {
        error = tiled_data::kInfiniteMap;
        return std::nullopt;
    }
    const auto data =
        tiled_data::TileNumbers(*layer, static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), error);
    if (!data) return std::nullopt;

    // gid -> tag, from the tilesets embedded in the map
    std::unordered_map<long long, std::string> tags;
    if (map.contains("tilesets") && map["tilesets"].is_array()) {
        for (const nlohmann::json& set : map["tilesets"]) {
            // A tileset without its own "tiles" list adds no tags, so cells that use its tiles
            // come out blocked.
            if (!set.is_object() || !set.contains("tiles") || !set["tiles"].is_array()) continue;
            long long first = 1;
            if (!reader.Read(set, "firstgid", first)) return wrong();
            if (first < 1 || first > kGidMask) {
                error = "a tileset's firstgid must be between 1 and " + std::to_string(kGidMask);
                return std::nullopt;
            }
            for (const nlohmann::json& tile : set["tiles"]) {
                if (!tile.is_object() || !tile.contains("properties") || !tile["properties"].is_array()) continue;
                long long id = 0;
                if (!reader.Read(tile, "id", id)) return wrong();
                // Compared by subtraction, so a huge id cannot overflow the sum first + id. With
                // first = 1 the largest id accepted is 268435454.
                if (id < 0 || id > kGidMask - first) {
                    error = "tile " + std::to_string(id) + " is outside the tile numbers";
                    return std::nullopt;
                }
                // A tile's number on the map is firstgid plus its id in the set: in a set that
                // starts at 101, tile 4 is number 105. A later tag for the same number replaces
                // the earlier one.
                for (const nlohmann::json& p : tile["properties"])
                    if (p.is_object() && TextField(p, "name") == "tag" && p.contains("value") && p["value"].is_string())
                        tags[first + id] = p["value"].get<std::string>();
            }
        }
    }

    TiledGrid out;
    out.grid = Grid(rows, cols, 1);
    for (int r = 0; r < rows; ++r) {
        // Turns the rows upside down: of 3 rows, Tiled's row 0 becomes grid row 2.
        const int row = rows - 1 - r;
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t gid =
                (*data)[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)];
            // An empty cell has number 0, which is never a key here since firstgid is at least 1
            // and ids are not negative; it finds no tag and stays blocked.
            const auto it = tags.find(static_cast<long long>(gid) & kGidMask);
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

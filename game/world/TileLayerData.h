#pragma once
// The tile numbers of a Tiled tile layer, however Tiled stored them: a JSON array (the "CSV"
// layer format), or base64 of little-endian 32-bit numbers, bare or compressed with zlib, gzip
// or zstd (the map's "Tile Layer Format"). Infinite maps keep their tiles in chunks instead,
// which the game does not read: they are refused by name.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tiled_data {

/// The layer's `width` x `height` = `count` tile numbers, top row first, or nothing with
/// `error` set (the layer's name leads the message). Decompression stops at `count` numbers,
/// so a small file cannot unpack into a huge one.
std::optional<std::vector<std::uint32_t>> TileNumbers(const nlohmann::json& layer, std::size_t count,
                                                      std::string& error);

/// Whether a map is an infinite one (its tile layers are chunks).
bool IsInfinite(const nlohmann::json& map);

/// The error for an infinite map, the same wherever a map is read.
inline constexpr const char* kInfiniteMap =
    "infinite maps are not supported: untick \"Infinite\" in Tiled's map properties and save again";

}  // namespace tiled_data

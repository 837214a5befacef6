/*
 * Turns the "data" of one Tiled tile layer into a flat list of tile numbers. TileNumbers chooses
 * the route from the layer's encoding and compression: a JSON array is read number by number,
 * while a text goes through FromBase64, then through Inflate or Unzstd if it is compressed, and is
 * then put together four bytes at a time. The helpers return nothing on failure, and the two
 * decompressors also give a reason, which TileNumbers wraps in its message.
 */
#include "game/world/TileLayerData.h"

#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <array>
#include <string_view>

#include "engine/assets/JsonRead.h"

namespace tiled_data {
namespace {

// The view points into the JSON's own string, so it must not outlive the object. A missing field
// and one that is not a string both give an empty view, which TileNumbers treats as "not given".
std::string_view Text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>()) : std::string_view();
}

// Standard base64; whitespace between groups is skipped (Tiled's XML maps wrap the text).
std::optional<std::string> FromBase64(std::string_view text) {
    static const std::array<int, 256> kValue = [] {
        std::array<int, 256> v{};
        // -1 marks a foreign letter; 0 cannot, because it is the value of 'A'.
        v.fill(-1);
        const std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::size_t i = 0; i < letters.size(); ++i)
            v[static_cast<unsigned char>(letters[i])] = static_cast<int>(i);
        return v;
    }();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned bits = 0;
    int held = 0, padding = 0, symbols = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        const int v = kValue[static_cast<unsigned char>(ch)];
        if (v < 0 || padding > 0) return std::nullopt;  // a foreign letter, or data after the padding
        // Each letter brings six bits, and a byte leaves as soon as eight are held. For "TWFu", T
        // = 19 and W = 22 make 1238 with 12 bits held; shifted right by 4 that is 77, 'M', and 4
        // bits wait for the next letter. Bits already written stay above the held ones until they
        // are shifted out, hence the mask.
        bits = (bits << 6) | static_cast<unsigned>(v);
        held += 6;
        ++symbols;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<char>((bits >> held) & 0xff));
        }
    }
    // Padding counts as symbols, so the text must be padded to full groups of four: "TQ==" gives
    // one byte, "TQ" is refused. Bits left over after the last whole byte are dropped.
    if (symbols % 4 != 0 || padding > 2) return std::nullopt;
    return out;
}

// zlib or gzip into at most `limit` + 1 bytes: one byte past the limit tells a layer that holds
// too many tiles without unpacking all of it.
std::optional<std::string> Inflate(const std::string& packed, bool gzip, std::size_t limit, std::string& why) {
    z_stream s{};
    // 15 is zlib's largest window; adding 16 makes it expect a gzip header and trailer instead of
    // the zlib ones.
    if (inflateInit2(&s, gzip ? 15 + 16 : 15) != Z_OK) {
        why = "cannot start zlib";
        return std::nullopt;
    }
    std::string out(limit + 1, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    s.avail_in = static_cast<uInt>(packed.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    // The whole input and the whole output buffer are offered in one call, so only Z_STREAM_END
    // means that the stream was complete and its checksum matched.
    const int rc = inflate(&s, Z_FINISH);
    const std::size_t got = out.size() - s.avail_out;
    const char* message = s.msg;
    inflateEnd(&s);
    if (rc == Z_STREAM_END) {
        out.resize(got);
        return out;
    }
    // For 4 tiles the limit is 16 and the buffer 17 bytes: a 20-byte layer fills all 17 and lands
    // here. A layer of exactly 17 bytes can end normally above, and is then turned down by the
    // size check in TileNumbers.
    if (got > limit) why = "it unpacks to more than width x height tiles";
    else why = message ? std::string("damaged data (") + message + ")" : std::string("damaged or cut-off data");
    return std::nullopt;
}

std::optional<std::string> Unzstd(const std::string& packed, std::size_t limit, std::string& why) {
    std::string out(limit + 1, '\0');
    // The result is either the unpacked size or an error code in the same type, so it has to pass
    // ZSTD_isError before it can be used as a size.
    const std::size_t got = ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size());
    if (ZSTD_isError(got)) {
        why = ZSTD_getErrorCode(got) == ZSTD_error_dstSize_tooSmall
                  ? std::string("it unpacks to more than width x height tiles")
                  : std::string("damaged data (") + ZSTD_getErrorName(got) + ")";
        return std::nullopt;
    }
    out.resize(got);
    return out;
}

}  // namespace

bool IsInfinite(const nlohmann::json& map) {
    auto it = map.find("infinite");
    return it != map.end() && it->is_boolean() && it->get<bool>();
}

std::optional<std::vector<std::uint32_t>> TileNumbers(const nlohmann::json& layer, std::size_t count,
                                                      std::string& error) {
    const std::string name = std::string(Text(layer, "name"));
    auto fail = [&](const std::string& what) {
        error = "the " + name + " layer " + what;
        return std::nullopt;
    };
    // Tested before "data", so that a chunked layer gets the message about infinite maps and not
    // one about a missing field.
    if (layer.contains("chunks")) return fail("is stored in chunks: " + std::string(kInfiniteMap));
    const auto data = layer.find("data");
    if (data == layer.end()) return fail("has no \"data\"");
    const std::string_view encoding = Text(layer, "encoding");
    const std::string_view compression = Text(layer, "compression");

    std::vector<std::uint32_t> tiles;
    if (encoding.empty() || encoding == "csv") {
        if (!data->is_array() || data->size() != count) return fail("must hold width x height tiles");
        tiles.reserve(count);
        for (const nlohmann::json& v : *data) {
            const auto gid = eng::json_read::As<std::uint32_t>(v);
            if (!gid) return fail("holds a value that is not a tile number (0 to 4294967295)");
            tiles.push_back(*gid);
        }
        return tiles;
    }
    if (encoding != "base64") return fail("has an unknown encoding \"" + std::string(encoding) + "\"");
    if (!data->is_string()) return fail("is base64 but its \"data\" is not a text");
    std::optional<std::string> bytes = FromBase64(data->get_ref<const std::string&>());
    if (!bytes) return fail("holds text that is not base64");
    const std::size_t want = count * 4;
    std::string why;
    if (compression == "zlib" || compression == "gzip") bytes = Inflate(*bytes, compression == "gzip", want, why);
    else if (compression == "zstd") bytes = Unzstd(*bytes, want, why);
    else if (!compression.empty())
        return fail("has an unknown compression \"" + std::string(compression) + "\" (zlib, gzip, zstd or none)");
    if (!bytes) return fail("cannot be unpacked (" + std::string(compression) + "): " + why);
    // Bare base64 has had no length check until here, and unpacked data may still be too short or
    // one byte too long. The loop below relies on exactly four bytes per tile.
    if (bytes->size() != want) return fail("must hold width x height tiles");
    tiles.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes->data() + i * 4);
        // Built by shifts, so the result does not depend on the machine's byte order: bytes 1, 2,
        // 0, 0 give 1 + 2 * 256 = 513. Reading through unsigned char keeps bytes above 127 from
        // turning negative.
        tiles[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                   static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return tiles;
}

}  // namespace tiled_data

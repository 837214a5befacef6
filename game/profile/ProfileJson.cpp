/*
 * Converts a PlayerData to the profile's JSON text and back. Write builds the text by hand,
 * because key order and escaping are fixed, and passes its strings through Quote, which decodes
 * UTF-8 one code point at a time. Read goes the other way: it parses the text, looks each key up
 * in a table of setters that fill a fresh PlayerData, and hands that object over only once all
 * keys were accepted. The Take functions share one convention: an empty string means the value was
 * taken, anything else is the reason for refusal, which callers prefix with the key.
 */
#include "game/profile/ProfileJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include "engine/assets/JsonRead.h"
#include "engine/platform/Log.h"
#include "game/config/Amounts.h"

namespace profile_json {

namespace {

// Decodes one UTF-8 sequence at `s[i]`; a malformed one gives U+FFFD and advances one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // The cast matters where char is signed: a byte such as 0xE4 would otherwise be negative and
    // the shifts below would not match.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the length, so 0xE4 starts three bytes. A stray continuation
    // byte (0x80 to 0xBF) matches nothing and gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // Each continuation byte adds six bits: E4 BD A0 starts as 0x4, becomes 0x13D, then 0x4F60.
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc >> 6) != 0x2) {
            // Skips the lead byte only, so a valid character that follows a broken sequence is
            // still decoded from its own first byte.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point allowed for each length, indexed by len. It rejects overlong forms: C0
    // 80 decodes to 0, which is below 0x80. Surrogates and values past 0x10FFFF are refused by the
    // same test.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

void AppendUnit(std::string& out, unsigned unit) { out += fmt::format("\\u{:04X}", unit); }

// The key is copied without escaping, so it must be a plain literal. `first` belongs to one
// object: it suppresses the comma before the first member and is cleared here for the next.
void AppendInt(std::string& out, const char* key, int v, bool& first) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += key;
    out += "\":";
    out += std::to_string(v);
}

// Leaves the text ending in a colon, so the caller must append exactly one value before the next
// key.
void AppendKey(std::string& out, const char* key, bool& first) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += key;
    out += "\":";
}

// An absent string is written as null and an empty one as "", two states that TakeText keeps apart
// when reading.
void AppendText(std::string& out, const std::optional<std::string>& s) { out += s ? Quote(*s) : "null"; }

}  // namespace

std::string Quote(std::string_view utf8) {
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, i);
        switch (cp) {
            // `continue` goes on with the for loop, not the switch. NextCodePoint has already
            // advanced i, so nothing is skipped or repeated.
            case U'"': out += "\\\""; continue;
            case U'\\': out += "\\\\"; continue;
            case U'\b': out += "\\b"; continue;
            case U'\t': out += "\\t"; continue;
            case U'\n': out += "\\n"; continue;
            case U'\f': out += "\\f"; continue;
            case U'\r': out += "\\r"; continue;
            default: break;
        }
        if (cp >= 32 && cp <= 126) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            AppendUnit(out, static_cast<unsigned>(cp));
        } else {
            // Beyond 0xFFFF a surrogate pair is needed. For U+1F600, v is 0xF600: the high part
            // 0x3D gives D83D and the low part 0x200 gives DE00.
            char32_t v = cp - 0x10000;
            AppendUnit(out, static_cast<unsigned>(0xD800 + (v >> 10)));
            AppendUnit(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        }
    }
    out += '"';
    return out;
}

// The order of the calls is the order of the keys in the file. A key added here also needs a
// setter in Read, which would otherwise refuse the saved profile as having an unknown key.
std::string Write(const PlayerData& d) {
    std::string out = "{";
    bool first = true;
    AppendInt(out, "ComMoney", d.ComMoney, first);
    AppendInt(out, "RareMoney", d.RareMoney, first);
    AppendKey(out, "Name", first);
    AppendText(out, d.Name);
    AppendInt(out, "ID", d.ID, first);
    AppendInt(out, "LV", d.LV, first);
    AppendInt(out, "Count", d.Count, first);
    AppendInt(out, "Token", d.Token, first);
    AppendInt(out, "DayTask", d.DayTask, first);
    AppendInt(out, "Day", d.Day, first);
    AppendInt(out, "Month", d.Month, first);
    AppendInt(out, "Continuous", d.Continuous, first);
    AppendKey(out, "IsGetDay", first);
    out += d.IsGetDay ? "true" : "false";
    AppendInt(out, "WarCount", d.WarCount, first);
    AppendInt(out, "WarEx", d.WarEx, first);
    AppendKey(out, "WarNum", first);
    if (!d.WarNum) {
        out += "null";
    } else {
        // An empty list is written as [], distinct from the null of a missing one.
        out += '[';
        for (size_t i = 0; i < d.WarNum->size(); ++i) {
            if (i) out += ',';
            out += (*d.WarNum)[i] ? "true" : "false";
        }
        out += ']';
    }
    AppendInt(out, "Score", d.Score, first);
    AppendKey(out, "ListRoleSkinS", first);
    if (!d.ListRoleSkinS) {
        out += "null";
    } else {
        out += '[';
        bool firstSkin = true;
        for (const auto& skin : *d.ListRoleSkinS) {
            if (!firstSkin) out += ',';
            firstSkin = false;
            // A null skin keeps its place in the list, so the positions of the others do not
            // shift; TakeSkin reads it back as a null pointer.
            if (!skin) {
                out += "null";
                continue;
            }
            out += '{';
            // Each skin is an object of its own and needs a fresh comma flag, apart from the outer
            // `first`.
            bool f = true;
            AppendKey(out, "Name", f);
            AppendText(out, skin->Name);
            AppendInt(out, "Path", skin->Path, f);
            AppendInt(out, "Count", skin->Count, f);
            AppendKey(out, "MinTime", f);
            AppendText(out, skin->MinTime);
            AppendKey(out, "MaxTime", f);
            AppendText(out, skin->MaxTime);
            AppendInt(out, "HaveTime", skin->HaveTime, f);
            out += '}';
        }
        out += ']';
    }
    out += '}';
    return out;
}

namespace {

using Json = nlohmann::json;

// Each setter returns "" when the value was taken, or why it was refused.
std::string TakeInt(const Json& v, int& out) {
    if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        // Large unsigned values are caught before the signed test, because they wrap when read as
        // int64: 18446744073709551615 would become -1 and pass the range check below.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            return "integer out of range";
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return "integer out of range";
        out = static_cast<int>(n);
        return "";
    }
    return "expected an integer";
}

// A count the game adds to (coins, tokens, the streak, experience): an integer (of int's range,
// as every integer of the profile), clamped into 0 .. amounts::kMax with a log line naming the
// key, so a bad number neither wraps round nor costs the player the rest of the profile.
std::string TakeAmount(const Json& v, const char* key, int& out) {
    // Only values that fit an int get as far as the clamp: -5 is read as 0, while 3000000000 is
    // refused by TakeInt and `out` stays unchanged.
    int n = 0;
    if (std::string why = TakeInt(v, n); !why.empty()) return why;
    const int kept = std::clamp(n, 0, amounts::kMax);
    if (kept != n)
        eng::Log::Warning("玩家数据 {} = {} 超出 0..{}，按 {} 读取", key, v.dump(),
                          amounts::kMax,  // "player data {} = {} outside 0..{}, read as {}"
                          kept);          // "player data {} = {} outside 0..{}, read as {}"
    out = static_cast<int>(kept);
    return "";
}

std::string TakeText(const Json& v, std::optional<std::string>& out) {
    if (v.is_null()) {
        out.reset();
        return "";
    }
    if (v.is_string()) {
        out = v.get<std::string>();
        return "";
    }
    return "expected a string or null";
}

// Numbers are not converted: 0 and 1 are refused.
std::string TakeBool(const Json& v, bool& out) {
    if (!v.is_boolean()) return "expected true or false";
    out = v.get<bool>();
    return "";
}

// Fills a new object and assigns `out` last, so a refused skin leaves `out` alone. Keys absent
// from the object keep the values RoleSkinData was constructed with.
std::string TakeSkin(const Json& v, std::shared_ptr<RoleSkinData>& out) {
    if (v.is_null()) {
        out.reset();
        return "";
    }
    if (!v.is_object()) return "expected a skin object or null";
    auto skin = std::make_shared<RoleSkinData>();
    for (const auto& [key, value] : v.items()) {
        std::string why;
        if (key == "Name") why = TakeText(value, skin->Name);
        else if (key == "Path") why = TakeInt(value, skin->Path);
        else if (key == "Count") why = TakeInt(value, skin->Count);
        else if (key == "MinTime") why = TakeText(value, skin->MinTime);
        else if (key == "MaxTime") why = TakeText(value, skin->MaxTime);
        else if (key == "HaveTime") why = TakeInt(value, skin->HaveTime);
        else why = "unknown key";
        // Read puts the outer key in front, giving for example: key "ListRoleSkinS": skin key
        // "Path": expected an integer.
        if (!why.empty()) return fmt::format("skin key \"{}\": {}", key, why);
    }
    out = std::move(skin);
    return "";
}

}  // namespace

ReadResult Read(std::string_view text) {
    ReadResult result;
    std::string why;
    Json doc = eng::json_read::ParseBounded(text, &why);
    if (doc.is_discarded()) {
        result.error = why;
        return result;
    }
    // Reported apart from Invalid so that the caller can log it differently; `data` stays null in
    // both cases.
    if (doc.is_null()) {
        result.status = ReadResult::Status::Null;
        result.error = "the file holds null";
        return result;
    }
    if (!doc.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    auto d = std::make_shared<PlayerData>();
    using Setter = std::function<std::string(const Json&)>;
    // The setters capture `d` by reference and write through it, so `d` may be moved into the
    // result only after the last setter has run.
    const std::map<std::string, Setter, std::less<>> setters = {
        {"ComMoney", [&](const Json& v) { return TakeAmount(v, "ComMoney", d->ComMoney); }},
        {"RareMoney", [&](const Json& v) { return TakeAmount(v, "RareMoney", d->RareMoney); }},
        {"Name", [&](const Json& v) { return TakeText(v, d->Name); }},
        {"ID", [&](const Json& v) { return TakeInt(v, d->ID); }},
        {"LV", [&](const Json& v) { return TakeInt(v, d->LV); }},
        {"Count", [&](const Json& v) { return TakeInt(v, d->Count); }},
        {"Token", [&](const Json& v) { return TakeInt(v, d->Token); }},
        {"DayTask", [&](const Json& v) { return TakeInt(v, d->DayTask); }},
        {"Day", [&](const Json& v) { return TakeInt(v, d->Day); }},
        {"Month", [&](const Json& v) { return TakeInt(v, d->Month); }},
        {"Continuous", [&](const Json& v) { return TakeAmount(v, "Continuous", d->Continuous); }},
        {"IsGetDay", [&](const Json& v) { return TakeBool(v, d->IsGetDay); }},
        {"WarCount", [&](const Json& v) { return TakeAmount(v, "WarCount", d->WarCount); }},
        {"WarEx", [&](const Json& v) { return TakeAmount(v, "WarEx", d->WarEx); }},
        {"WarNum",
         [&](const Json& v) -> std::string {
             if (v.is_null()) {
                 d->WarNum.reset();
                 return "";
             }
             if (!v.is_array()) return "expected a list of true/false or null";
             // Collected in a local list, so the profile's own list is replaced only when every
             // element is a boolean.
             auto list = std::make_shared<std::vector<bool>>();
             for (const auto& e : v) {
                 if (!e.is_boolean()) return "expected a list of true/false or null";
                 list->push_back(e.get<bool>());
             }
             d->WarNum = std::move(list);
             return "";
         }},
        {"Score", [&](const Json& v) { return TakeAmount(v, "Score", d->Score); }},
        {"ListRoleSkinS",
         [&](const Json& v) -> std::string {
             if (v.is_null()) {
                 d->ListRoleSkinS.reset();
                 return "";
             }
             if (!v.is_array()) return "expected a list of skins or null";
             auto list = std::make_shared<RoleSkinList>();
             for (const auto& e : v) {
                 std::shared_ptr<RoleSkinData> skin;
                 // One bad skin refuses the whole list, and with it the whole profile.
                 if (auto why = TakeSkin(e, skin); !why.empty()) return why;
                 list->push_back(std::move(skin));
             }
             d->ListRoleSkinS = std::move(list);
             return "";
         }},
    };
    // Stops at the first refused key. The half-filled object is then dropped, since result.data is
    // not set until after the loop.
    for (const auto& [key, value] : doc.items()) {
        auto it = setters.find(key);
        if (it == setters.end()) {
            result.error = fmt::format("unknown key \"{}\"", key);
            return result;
        }
        if (auto why = it->second(value); !why.empty()) {
            result.error = fmt::format("key \"{}\": {}", key, why);
            return result;
        }
    }
    // Status starts as Invalid and becomes Ok only here, which is why the early returns above need
    // not set it.
    result.status = ReadResult::Status::Ok;
    result.data = std::move(d);
    return result;
}

}  // namespace profile_json

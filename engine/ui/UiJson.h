/*
 * Reads optional settings from template JSON into variables that already hold their defaults. The
 * functions look up the key, check or convert the value, and assign it, so a component's Load can
 * call them one after another and keep its defaults for whatever the data omits.
 */
#pragma once
// Small readers for the UI components' template data: each leaves `out` alone when the
// key is missing or of the wrong kind.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/assets/JsonRead.h"
#include "engine/scene/Math.h"

namespace eng::ui_json {

// Takes [x, y] or one number for both axes: 5 gives {5, 5}. If either array element fails to
// convert, neither is assigned, so the output is not half updated.
inline void ReadVec2(const nlohmann::json& d, const char* key, Vec2& out) {
    auto it = d.find(key);
    if (it == d.end()) return;
    if (it->is_array() && it->size() >= 2) {
        const auto x = json_read::As<float>((*it)[0]), y = json_read::As<float>((*it)[1]);
        if (x && y) out = {*x, *y};
    } else if (auto both = json_read::As<float>(*it)) {
        out = {*both, *both};
    }
}
inline void ReadFloat(const nlohmann::json& d, const char* key, float& out) {
    if (auto it = d.find(key); it != d.end())
        if (auto v = json_read::As<float>(*it)) out = *v;
}
inline void ReadInt(const nlohmann::json& d, const char* key, int& out) {
    if (auto it = d.find(key); it != d.end())
        if (auto v = json_read::As<int>(*it)) out = *v;  // 2^32 + 41 is not 41
}
inline void ReadBool(const nlohmann::json& d, const char* key, bool& out) {
    // Strict about kind: a number such as 1 is not taken as true.
    if (auto it = d.find(key); it != d.end() && it->is_boolean()) out = it->get<bool>();
}
inline void ReadString(const nlohmann::json& d, const char* key, std::string& out) {
    if (auto it = d.find(key); it != d.end() && it->is_string()) out = it->get<std::string>();
}
/// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with 0..1 components.
inline void ReadColor(const nlohmann::json& d, const char* key, Color& out) {
    auto it = d.find(key);
    if (it == d.end()) return;
    if (it->is_string()) {
        Color::FromHex(it->get<std::string>().c_str(), out);
    } else if (it->is_array() && it->size() >= 3) {
        // Starts from opaque black, so three components give alpha 1, and a component that cannot
        // be read keeps its value from here rather than the one in out.
        Color c{0, 0, 0, 1};
        float* f[4] = {&c.r, &c.g, &c.b, &c.a};
        for (size_t i = 0; i < it->size() && i < 4; ++i)
            if (auto v = json_read::As<float>((*it)[i])) *f[i] = *v;
        out = c;
    }
}

}  // namespace eng::ui_json

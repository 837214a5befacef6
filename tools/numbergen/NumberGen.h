// Number textures for the coin and power bursts of beds and generators.
//
// The production amounts come from the main balance table (AllData.csv): the
// PdMoney field of every "Chair" row and the PdPower field of every "Cassette"
// row. The table is read the way the game reads it: lines cut at line feeds,
// fields cut at commas with no quoting or trimming, integers tolerating white
// space around them; a line of a known kind that is too short or holds a number
// that does not parse ends the reading, keeping the rows before it.
//
// Each amount becomes one SVG named by its decimal text ("12.svg"), drawn as
// "+12" with stroked digit shapes (the sprite rasteriser cannot draw text).
#pragma once

#include <cctype>
#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace numbergen {

// A signed 32-bit decimal with optional white space around it.
inline std::optional<int32_t> parseInt(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    if (b == e) return std::nullopt;
    bool neg = false;
    if (s[b] == '+' || s[b] == '-') {
        neg = s[b] == '-';
        ++b;
    }
    if (b == e) return std::nullopt;
    int64_t v = 0;
    for (size_t i = b; i < e; ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<int64_t>(INT32_MAX) + 1) return std::nullopt;
    }
    if (neg) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

// A decimal with a point as separator (the turret range).
inline bool parseDecimal(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    if (b < e && (s[b] == '+' || s[b] == '-')) ++b;
    bool digit = false, point = false;
    for (size_t i = b; i < e; ++i) {
        if (s[i] >= '0' && s[i] <= '9') digit = true;
        else if (s[i] == '.' && !point) point = true;
        else return false;
    }
    return digit;
}

inline std::vector<std::string_view> split(std::string_view s, char c) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == c) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

struct Amounts {
    std::set<int32_t> values;  // distinct production amounts of beds and generators
    int chairRows = 0;
    int cassetteRows = 0;
    int stoppedAtLine = 0;  // 1-based line that ended the reading early, 0 if none
};

// Reads the production amounts out of the whole text of AllData.csv.
inline Amounts readAmounts(std::string_view text) {
    struct Kind {
        std::string_view name;
        size_t fields;
        std::vector<size_t> ints;
        int decimal;
    };
    static const Kind kinds[] = {
        {"Battery", 9, {2, 5, 6, 7}, 4}, {"Cassette", 7, {2, 4, 5}, -1},   {"Chair", 8, {2, 4, 5, 6}, -1},
        {"Door", 9, {2, 4, 5, 6}, -1},   {"Monster", 6, {2, 3, 4, 5}, -1},
    };
    Amounts out;
    int lineNo = 0;
    for (std::string_view line : split(text, '\n')) {
        ++lineNo;
        size_t comma = line.find(',');
        if (comma == std::string_view::npos || comma == 0) continue;
        std::string_view kindName = line.substr(0, comma);
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (k.name == kindName) kind = &k;
        if (!kind) continue;
        auto f = split(line, ',');
        bool ok = f.size() >= kind->fields;
        for (size_t i : kind->ints)
            if (ok && !parseInt(f[i])) ok = false;
        if (ok && kind->decimal >= 0 && !parseDecimal(f[static_cast<size_t>(kind->decimal)])) ok = false;
        if (!ok) {
            out.stoppedAtLine = lineNo;
            break;
        }
        if (kind->name == "Chair") {
            out.values.insert(*parseInt(f[5]));
            ++out.chairRows;
        } else if (kind->name == "Cassette") {
            out.values.insert(*parseInt(f[5]));
            ++out.cassetteRows;
        }
    }
    return out;
}

// Stroke shapes of the glyphs in a 10 x 16 cell.
inline const char* glyphPath(char c) {
    switch (c) {
        case '0': return "M5 1 C1 1 1 15 5 15 C9 15 9 1 5 1 Z";
        case '1': return "M2.5 4 L5.5 1 L5.5 15 M2.5 15 L8.5 15";
        case '2': return "M1.5 4.5 C2 0 9 0 8.5 5 C8 8 2 11 1.5 15 L8.5 15";
        case '3': return "M1.5 2.5 C4 0 9 1 8.5 4.5 C8 7 5 7.5 4 7.5 C6 7.5 9 8.5 8.5 11.5 C8 15.5 2.5 15.5 1.5 13";
        case '4': return "M6.5 15 L6.5 1 L1 10.5 L9 10.5";
        case '5': return "M8.5 1 L2.5 1 L2 7 C4 5.5 9 5.5 8.8 10 C8.5 15 3 15.5 1.5 13";
        case '6': return "M8 2 C4 0 1 4 1.3 10 C1.5 15.5 8.5 15.5 8.7 10.5 C8.8 6 3 6 1.4 9.5";
        case '7': return "M1.5 1 L8.5 1 L4 15";
        case '8': return "M5 7.5 C1 7.5 1.5 1 5 1 C8.5 1 9 7.5 5 7.5 C0.5 7.5 1 15 5 15 C9 15 9.5 7.5 5 7.5 Z";
        case '9': return "M8.6 6.5 C7 10 1.2 10 1.3 5.5 C1.5 0.5 8.5 0.5 8.7 6 C9 12 6 16 2 14";
        case '+': return "M5 4.5 L5 11.5 M1.5 8 L8.5 8";
        case '-': return "M1.5 8 L8.5 8";
        default: return nullptr;
    }
}

// The label drawn for an amount: "+12" for gains, the plain text otherwise.
// (Built by appending: g++ 12 at -O3 takes "+" + std::string for an overlapping copy.)
inline std::string label(int32_t v) {
    std::string text = v > 0 ? "+" : "";
    text += std::to_string(v);
    return text;
}

// SVG of one number texture. Digits are 20 x 32 px, white-gold with a dark outline.
inline std::string numberSvg(int32_t v) {
    const std::string text = label(v);
    const double scale = 2.0, advance = 10.5;
    const int w = static_cast<int>(8 + text.size() * advance * scale);
    const int h = 40;
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
      << ' ' << h << "\">";
    const char* passes[][2] = {{"#1a1426", "4.4"}, {"#f0a830", "2.8"}, {"#fff6d0", "1.2"}};
    for (int p = 0; p < 3; ++p) {
        s << "<g transform=\"translate(4 " << (p == 2 ? 3.4 : 4) << ") scale(" << scale << ")\">";
        for (size_t i = 0; i < text.size(); ++i) {
            const char* d = glyphPath(text[i]);
            if (!d) continue;
            s << "<g transform=\"translate(" << i * advance << " 0)\"><path d=\"" << d << "\" fill=\"none\" stroke=\""
              << passes[p][0] << "\" stroke-width=\"" << passes[p][1]
              << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/></g>";
        }
        s << "</g>";
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace numbergen

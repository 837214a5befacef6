/*
 * Parses JSON text without exceptions and words the complaints about it. ParseBounded measures the
 * bracket depth before the recursive-minded library sees the text, and signals failure with a
 * discarded value. JsonReader's Wrong builds a message around a bounded Excerpt of the bad value
 * and hands it to Fail, which records and logs it.
 */
#include "engine/assets/JsonRead.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace eng {
namespace json_read {

// Scans characters without checking the syntax, which is left to the parser: {"a":[1,"]"]} gives
// 2, as the quoted bracket is skipped. With limit 64 it returns 65 at the 65th open level.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool quoted = false, escaped = false;
    for (char c : text) {
        if (escaped) {
            escaped = false;
        } else if (quoted) {
            escaped = c == '\\';
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json ParseBounded(std::string_view text, std::string* why, int maxDepth) {
    if (NestingDepth(text, maxDepth) > maxDepth) {
        if (why) *why = fmt::format("nests deeper than {} levels", maxDepth);
        // The same result the parser gives for bad text, so callers need a single test.
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() && why) *why = "not valid JSON";
    return doc;
}

std::string_view KindOf(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::string: return "text";
        case nlohmann::json::value_t::boolean: return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

std::string Excerpt(const nlohmann::json& v, std::size_t maxChars) {
    // Walks with its own stack and stops at maxChars: a value nested a million deep
    // costs no more than a flat one.
    struct Open {
        const nlohmann::json* value;
        nlohmann::json::const_iterator next;
    };
    std::string out;
    std::vector<Open> stack;
    auto full = [&] { return out.size() >= maxChars; };
    auto emit = [&](const nlohmann::json& x) {
        if (x.is_object() || x.is_array()) {
            out += x.is_object() ? '{' : '[';
            stack.push_back({&x, x.cbegin()});
        } else {
            // Invalid UTF-8 would make dump throw by default; here it is replaced.
            out += x.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    };
    emit(v);
    while (!stack.empty() && !full()) {
        Open& top = stack.back();
        if (top.next == top.value->cend()) {
            out += top.value->is_object() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        if (top.next != top.value->cbegin()) out += ',';
        // Advance before emit: emit may push onto the stack and move its elements, leaving top
        // dangling, so top is not used after that call.
        const auto it = top.next++;
        if (top.value->is_object())
            out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ':';
        emit(*it);
    }
    // An open container left on the stack means the walk stopped early. [1,2,3] with maxChars 4
    // stops at "[1,2" and becomes "[1,2...".
    if (out.size() > maxChars || !stack.empty()) {
        out.resize(std::min(out.size(), maxChars));
        out += "...";
    }
    return out;
}

}  // namespace json_read

void JsonReader::Wrong(std::string_view field, std::string_view expected, const nlohmann::json& found) {
    // Without a place from SetPlace the message names the field alone.
    if (object_.empty())
        Fail(fmt::format("field '{}' should be {}, found {}", field, expected, json_read::Excerpt(found)));
    else
        Fail(fmt::format("object '{}', {} field '{}' should be {}, found {}", object_, part_, field, expected,
                         json_read::Excerpt(found)));
}

void JsonReader::Fail(std::string_view why) {
    // Must run before ok_ is cleared: only the first reason is kept, and later ones reach just the
    // log, or nowhere in a quiet reader.
    if (ok_) firstError_.assign(why);
    ok_ = false;
    if (log_) Log::Error("{}: {}", source_, why);
}

}  // namespace eng

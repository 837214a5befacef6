#pragma once
// Typed reads of data files' JSON fields that never throw. nlohmann's value() and get()
// throw on a field of the wrong type (and a wrong-typed map or template must not end the
// game); these check the kind and the range first, and a wrong field is a log line that
// names the file, the field and what was expected.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

namespace json_read {

/// The deepest nesting any data file of ours may have. Copying, printing and walking a parsed
/// document recurse, so a document nested deeper is refused before it is parsed.
inline constexpr int kMaxNesting = 64;

/// How deep the lists and objects of a JSON text nest (brackets inside strings not counted);
/// stops counting past `limit`.
int NestingDepth(std::string_view text, int limit = kMaxNesting);

/// The text parsed, or a discarded value when it is not JSON or nests deeper than `maxDepth`
/// (then `why` says which).
nlohmann::json ParseBounded(std::string_view text, std::string* why = nullptr, int maxDepth = kMaxNesting);

/// What a value is, in words for a log line: "a number", "a string", "a list" ...
std::string_view KindOf(const nlohmann::json& v);
/// A short one-line excerpt of a value for a log line: at most `maxChars` characters,
/// however deep or long the value is (never a full recursive dump).
std::string Excerpt(const nlohmann::json& v, std::size_t maxChars = 60);

/// The value as T when it is of T's kind and fits it: integers must be whole numbers in
/// T's range, floats finite numbers in float's range, strings strings, bools bools.
template <class T>
std::optional<T> As(const nlohmann::json& v) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.get_ref<const std::string&>();
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            const auto n = v.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(n);
        } else if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max()) return static_cast<T>(n);
            } else {
                if (n >= 0 && static_cast<std::uint64_t>(n) <= std::numeric_limits<T>::max()) return static_cast<T>(n);
            }
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number()) {
            const double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(d);
        }
    } else {
        static_assert(sizeof(T) == 0, "json_read::As supports bool, std::string, integers and floats");
    }
    return std::nullopt;
}

/// "a whole number from 0 to 4294967295", "a number", "true or false", "text".
template <class T>
std::string Expected() {
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    else if constexpr (std::is_same_v<T, std::string>) return "text";
    else if constexpr (std::is_integral_v<T>)
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    else return "a finite number";
}

}  // namespace json_read

/// Reads the fields of one file. The first wrong field is logged ("<file>: field <name>
/// should be <expected>, found <excerpt>") and ok() turns false; reads after that still
/// work so one pass reports every wrong field.
class JsonReader {
public:
    explicit JsonReader(std::string source) : source_(std::move(source)) {}
    /// A reader that does not log: its caller reports firstError() in its own way.
    static JsonReader Quiet(std::string source) {
        JsonReader r(std::move(source));
        r.log_ = false;
        return r;
    }

    /// A missing key (or a non-object `obj`) leaves `out` alone and is fine. A present
    /// key of the right kind is stored. Anything else is logged, leaves `out` alone and
    /// returns false.
    template <class T>
    bool Read(const nlohmann::json& obj, std::string_view key, T& out) {
        if (!obj.is_object()) return true;
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (auto v = json_read::As<T>(*it)) {
            out = std::move(*v);
            return true;
        }
        Wrong(key, json_read::Expected<T>(), *it);
        return false;
    }
    /// Read, and the value must also lie in lo .. hi; one outside is logged by name ("field
    /// 'count' should be a number from 0 to 2000, found 2e9"), left out and returns false.
    template <class T>
    bool ReadWithin(const nlohmann::json& obj, std::string_view key, T& out, T lo, T hi) {
        T v = out;
        if (!Read(obj, key, v)) return false;
        if (v >= lo && v <= hi) {
            out = v;
            return true;
        }
        Wrong(key, fmt::format("a number from {} to {}", lo, hi), obj.at(std::string(key)));
        return false;
    }
    /// The field as T, `fallback` when missing; nothing (and a log line) when wrong.
    template <class T>
    std::optional<T> Get(const nlohmann::json& obj, std::string_view key, T fallback) {
        return Read(obj, key, fallback) ? std::optional<T>(std::move(fallback)) : std::nullopt;
    }
    /// Logs a wrong field in the reader's words and marks the file bad.
    void Wrong(std::string_view field, std::string_view expected, const nlohmann::json& found);
    /// Marks the file bad with a message of the caller's own (logged as "<file>: <why>").
    void Fail(std::string_view why);

    bool ok() const { return ok_; }
    /// The first problem found, without the file name ("" while ok()).
    const std::string& firstError() const { return firstError_; }
    const std::string& source() const { return source_; }
    void SetSource(std::string_view source) { source_.assign(source); }
    /// Where in the file the next reads are, for log lines (e.g. an object and a component);
    /// the strings must outlive the reads.
    void SetPlace(std::string_view object, std::string_view part) { object_ = object, part_ = part; }

private:
    std::string source_;
    std::string_view object_, part_;
    std::string firstError_;
    bool log_ = true;
    bool ok_ = true;
};

}  // namespace eng

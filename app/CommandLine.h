#pragma once
// Command lines of snooze-siege and snooze-tool, parsed by CLI11: `--help` on every program and
// command, `--version`, values checked for type and range before anything runs. A bad argument
// prints one line naming it and exits with kUsageError.
#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <type_traits>

#ifndef SNOOZE_VERSION
#define SNOOZE_VERSION "unknown"
#endif

namespace cli {

inline constexpr int kUsageError = 2;

/// The largest match seed: every number a record carries stays exact for any JSON reader (2^53 - 1),
/// and a value past it is refused by name rather than wrapped into another match's seed.
inline constexpr unsigned long long kMaxSeed = 9007199254740991ULL;

/// The text `--version` prints.
inline std::string VersionText(const std::string& program) { return fmt::format("{} {}", program, SNOOZE_VERSION); }

/// A check for an option's value: a whole number (integral T) or a finite number (floating T)
/// from lo to hi. The help shows the range after the type ("INT:1..1000000").
template <typename T>
CLI::Validator Within(T lo, T hi) {
    static_assert(std::is_arithmetic_v<T>);
    const std::string range = fmt::format("{}..{}", lo, hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            using Wide = std::conditional_t<std::is_integral_v<T>, long long, double>;
            Wide value{};
            if constexpr (std::is_integral_v<T>) {
                if (!CLI::detail::lexical_cast(text, value)) return fmt::format("'{}' is not a whole number", text);
            } else {
                if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
                    return fmt::format("'{}' is not a number", text);
            }
            if (value < static_cast<Wide>(lo) || value > static_cast<Wide>(hi))
                return fmt::format("{} is out of range ({})", text, range);
            return std::string();
        },
        range);
}

/// Parses the command line. Returns the exit status when the program is done here (0 after
/// --help or --version; kUsageError after a bad argument, with a message that names it), or
/// nothing when the program goes on to run.
inline std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);  // help, version
        std::string who = app.get_name();
        for (const CLI::App* sub : app.get_subcommands()) who.append(" ").append(sub->get_name());
        std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", who.c_str(), e.what(), who.c_str());
        return kUsageError;
    }
    return std::nullopt;
}

}  // namespace cli

#pragma once
// The log: normal and error entries, to the console, to a log file in the persistent
// data folder once the app opens it, and to an in-memory capture that tests read.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Info(std::string_view(fmt::format(f, std::forward<A>(a)...)));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Warning(std::string_view(fmt::format(f, std::forward<A>(a)...)));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Error(std::string_view(fmt::format(f, std::forward<A>(a)...)));
    }

    /// A log file grows to kFileBytes, then moves to "<name>.1.log" (the older ones to .2, ...;
    /// kOldFiles are kept), so the logs of many runs never fill the disk.
    static constexpr size_t kFileBytes = 4 * 1024 * 1024, kOldFiles = 2;
    /// Also write to this file (appending, rotated at kFileBytes). Returns false (and logs) when
    /// it cannot be opened.
    static bool OpenFile(const std::string& path);
    /// Console output on or off (tests and benchmarks keep it quiet).
    static void SetConsole(bool on);
    /// Writes out whatever the console and the log file still hold.
    static void Flush();

    /// A copy of the captured entries, oldest first (the most recent 20,000 are kept).
    static std::vector<LogEntry> Captured();
    /// True when a captured entry contains `text`.
    static bool Contains(std::string_view text);
    static int Count(std::string_view text);
    static void ClearCapture();
};

}  // namespace eng

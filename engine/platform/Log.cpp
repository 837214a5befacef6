/*
 * Each Info, Warning and Error call ends in Write, which stores the entry in a bounded in-memory
 * capture, then sends the same text to the console and, once OpenFile has succeeded, to a rotating
 * file. Everything shares one LogState behind one mutex, which the capture's readers and the
 * switches take too. That mutex is not recursive, so code holding it must not log through Log.
 */
#include "engine/platform/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <spdlog/sinks/base_sink.h>
#endif

#include <deque>
#include <mutex>

namespace eng {
namespace {

constexpr size_t kCaptureLimit = 20000;

#ifdef __EMSCRIPTEN__
// A page's console: information as console.log, warnings as console.warn, errors as
// console.error (standard error alone would make every line a warning).
class BrowserConsoleSink final : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        // The formatter ends each message with an end-of-line, and the console already gives every
        // call its own entry.
        while (line.size() > 0 && (line[line.size() - 1] == '\n' || line[line.size() - 1] == '\r'))
            line.resize(line.size() - 1);
        // The buffer carries no terminator of its own, and "%s" reads up to one.
        line.push_back('\0');
        const int kind = msg.level >= spdlog::level::err    ? EM_LOG_ERROR
                         : msg.level == spdlog::level::warn ? EM_LOG_WARN
                                                            : 0;
        emscripten_log(EM_LOG_CONSOLE | kind, "%s", line.data());
    }
    void flush_() override {}
};
#endif

struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> captured;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    bool consoleOn = true;

    LogState() {
#ifdef __EMSCRIPTEN__
        console = std::make_shared<spdlog::logger>("snooze", std::make_shared<BrowserConsoleSink>());
        console->set_pattern("[%H:%M:%S.%e] %l %v");
#else
        console = std::make_shared<spdlog::logger>("snooze", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        console->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
#endif
    }
};

LogState& State() {
    // Built on first use, so code running during static initialisation can already log.
    static LogState state;
    return state;
}

// One lock spans all three outputs, so entries from several threads keep the same order in each.
void Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captured.push_back({level, std::string(text)});
    // One entry in, at most one out: the 20,001st drops the oldest.
    if (s.captured.size() > kCaptureLimit) s.captured.pop_front();
    auto lvl = level == LogLevel::Error     ? spdlog::level::err
               : level == LogLevel::Warning ? spdlog::level::warn
                                            : spdlog::level::info;
    // The text goes in as an argument, so braces inside it are not parsed as a format.
    if (s.consoleOn) s.console->log(lvl, "{}", text);
    if (s.file) s.file->log(lvl, "{}", text);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

bool Log::OpenFile(const std::string& path) {
    try {
        auto logger = std::make_shared<spdlog::logger>(
            "snooze-file", std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kFileBytes, kOldFiles));
        logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l %v");
        // Write uses no level below info, so each entry is flushed to the file as it is logged.
        logger->flush_on(spdlog::level::info);
        // Locked only once the file is open: when opening throws, the former file logger stays in
        // place and the handler below can log without deadlock.
        std::lock_guard lock(State().mutex);
        State().file = logger;
        return true;
    } catch (const std::exception& e) {
        Error("cannot open the log file {}: {}", path, e.what());
        return false;
    }
}

void Log::Flush() {
    std::lock_guard lock(State().mutex);
    if (State().console) State().console->flush();
    if (State().file) State().file->flush();
}

void Log::SetConsole(bool on) {
    std::lock_guard lock(State().mutex);
    State().consoleOn = on;
}

std::vector<LogEntry> Log::Captured() {
    std::lock_guard lock(State().mutex);
    return {State().captured.begin(), State().captured.end()};
}

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

// Counts entries, not occurrences: one entry holding the text twice adds 1, and an empty text
// matches every entry.
int Log::Count(std::string_view text) {
    std::lock_guard lock(State().mutex);
    int n = 0;
    for (auto& e : State().captured)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

void Log::ClearCapture() {
    std::lock_guard lock(State().mutex);
    State().captured.clear();
}

}  // namespace eng

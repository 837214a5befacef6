/*
 * Runs a program through the shell under a time limit, collects what it prints, and picks the
 * timed event lines out of such text.
 */
#include "ToolRun.h"

#include <fmt/format.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <regex>
#include <sstream>

namespace testkit {

std::string HangGuard() { return fmt::format("timeout -k 10 {} ", kHangGuard.count()); }

namespace {
ToolRun Run(const char* program, const std::string& args, const std::string& env, bool withErrors = true) {
    // Only the program path is quoted; the shell splits and expands args and env, so callers quote
    // their values.
    const std::string cmd =
        fmt::format("{} {}'{}' {} {}", env, HangGuard(), program, args, withErrors ? "2>&1" : "2>/dev/null");
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    // A run that timeout ends with its first signal still exits normally, with 124, not -1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
}  // namespace

ToolRun RunTool(const std::string& args, const std::string& env) { return Run(SNOOZE_TOOL_PATH, args, env); }
ToolRun RunToolOutput(const std::string& args, const std::string& env) {
    return Run(SNOOZE_TOOL_PATH, args, env, false);
}
ToolRun RunGame(const std::string& args, const std::string& env) { return Run(SNOOZE_GAME_PATH, args, env); }

std::vector<TimedLine> TimedLines(const std::string& out) {
    std::vector<TimedLine> lines;
    // The whole line must match: "12.50 wave 2" gives 12.5 and "wave 2"; "12.5 wave" is skipped.
    const std::regex event(R"((\d+\.\d\d) (.+))");
    std::istringstream in(out);
    std::smatch m;
    for (std::string l; std::getline(in, l);)
        if (std::regex_match(l, m, event)) lines.push_back({std::stod(m[1]), m[2]});
    return lines;
}

}  // namespace testkit

#include "ToolRun.h"

#include <fmt/format.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testkit {

namespace {
ToolRun Run(const char* program, const std::string& args, const std::string& env, bool withErrors = true) {
    const std::string cmd = fmt::format("{} '{}' {} {}", env, program, args, withErrors ? "2>&1" : "2>/dev/null");
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
}  // namespace

ToolRun RunTool(const std::string& args, const std::string& env) { return Run(SNOOZE_TOOL_PATH, args, env); }
ToolRun RunToolOutput(const std::string& args, const std::string& env) {
    return Run(SNOOZE_TOOL_PATH, args, env, false);
}
ToolRun RunGame(const std::string& args, const std::string& env) { return Run(SNOOZE_GAME_PATH, args, env); }

}  // namespace testkit

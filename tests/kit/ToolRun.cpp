#include "ToolRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testkit {

ToolRun RunTool(const std::string& args, const std::string& env) {
    std::string cmd = env + " " + std::string(SNOOZE_TOOL_PATH) + " " + args + " 2>&1";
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

}  // namespace testkit

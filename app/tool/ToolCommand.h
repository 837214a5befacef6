#pragma once
// snooze-tool subcommands. Each lives in its own source file in this folder and registers
// itself with a static ToolCommand object:
//
//   static tool::ToolCommand reg{"path", "<map-or-grid> <r0> <c0> <r1> <c1> ...", "prints a path", &RunPath};
//
// A command gets its arguments without the program and command names and returns the exit status.
#include <functional>
#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;

struct ToolCommand {
    ToolCommand(std::string name, std::string usage, std::string summary, std::function<int(const Args&)> run);
};

}  // namespace tool

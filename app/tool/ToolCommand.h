#pragma once
// snooze-tool subcommands. Each lives in its own source file in this folder and registers
// itself with a static ToolCommand object whose set-up declares the command's arguments on
// its CLI11 subcommand (into an options struct it owns) and returns what runs once they parse:
//
//   std::function<int()> SetUpPath(CLI::App& cmd) {
//       auto o = std::make_shared<PathOptions>();
//       cmd.add_option("--straight", o->straight, "cost of a straight step")->check(cli::Within(1, 1000));
//       return [o] { return RunPath(*o); };
//   }
//   static tool::ToolCommand reg{"path", "prints a path", &SetUpPath};
//
// The run function returns the exit status; usage errors (2) are reported before it runs.
#include <functional>
#include <string>

#include "app/CommandLine.h"

namespace tool {

using Run = std::function<int()>;
using SetUp = std::function<Run(CLI::App& command)>;

struct ToolCommand {
    ToolCommand(std::string name, std::string summary, SetUp setUp);
};

}  // namespace tool

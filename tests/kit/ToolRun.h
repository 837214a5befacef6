#pragma once
// Runs the built snooze-tool with arguments (and optional environment assignments in front)
// and returns its exit status and everything it printed, standard error included.
#include <string>

namespace testkit {

struct ToolRun {
    int status = -1;  ///< exit status; -1 when it did not exit normally
    std::string out;
};

ToolRun RunTool(const std::string& args, const std::string& env = "");
/// The same with its standard output alone (standard error is dropped).
ToolRun RunToolOutput(const std::string& args, const std::string& env = "");
/// The same for the game itself (snooze-siege).
ToolRun RunGame(const std::string& args, const std::string& env = "");

}  // namespace testkit

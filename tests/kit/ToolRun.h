#pragma once
// Runs the built snooze-tool with arguments (and optional environment assignments in front)
// and returns its exit status and everything it printed, standard error included.
//
// A run of the game is bounded by its game time (--seconds); the wall clock bounds it only as a
// hang guard, the same for every program a test starts: kHangGuard, generous enough that a
// loaded machine makes the suite slower, never red.
#include <chrono>
#include <string>
#include <vector>

namespace testkit {

/// The suite's one wall-clock bound: a program (or an in-process wait) still going after it hangs.
inline constexpr std::chrono::seconds kHangGuard{600};
/// "timeout ... " to put in front of a shell command line: stops the program after kHangGuard
/// (and kills it if it does not stop).
std::string HangGuard();

struct ToolRun {
    int status = -1;  ///< exit status; -1 when it did not exit normally
    std::string out;
};

ToolRun RunTool(const std::string& args, const std::string& env = "");
/// The same with its standard output alone (standard error is dropped).
ToolRun RunToolOutput(const std::string& args, const std::string& env = "");
/// The same for the game itself (snooze-siege).
ToolRun RunGame(const std::string& args, const std::string& env = "");

/// An event line of a run: "<t> <what>", t in game seconds with two decimals.
struct TimedLine {
    double t;
    std::string what;
};
/// The event lines of a run's output, in order; log lines and the rest are left out.
std::vector<TimedLine> TimedLines(const std::string& out);

}  // namespace testkit

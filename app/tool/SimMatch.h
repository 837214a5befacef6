#pragma once
// One simulated match (snooze-tool sim-match), also run in-process by `sim --replay`.
#include <cstdint>
#include <string>

namespace tool {

struct SimMatchOptions {
    uint64_t seed = 1;
    bool endless = false;
    std::string strategy = "planner";
    double maxSeconds = 3600;  ///< game seconds; past them the match is a timeout
    bool window = false;
    bool events = false;
    /// Headless: once the record is out the process ends at once, the match not taken apart
    /// (a worker process; nothing is saved at teardown).
    bool endProcessWhenDone = false;
};

/// Plays the match and prints its record as one JSON line; the exit status.
int RunSimMatch(const SimMatchOptions& options);

}  // namespace tool

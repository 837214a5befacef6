#pragma once
// The simulator's process pool, with no game in it: runs one command per match in worker
// processes, at most `jobs` at a time, each with its own fresh temporary data folder
// ($XDG_DATA_HOME, so no two workers share a profile), and reports every match's end: its
// stdout, or that it crashed (a signal, or a non-zero exit) or hung (killed after `timeout`
// seconds of wall clock). One match's crash or hang never stops the run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

struct Job {
    uint64_t seed = 0;
    std::vector<std::string> argv;  ///< argv[0] is the program's path
};

struct Outcome {
    enum class Kind { Finished, Crashed, Timeout };
    uint64_t seed = 0;
    Kind kind = Kind::Finished;
    int exitStatus = 0;   ///< Finished / Crashed by exit
    int signal = 0;       ///< Crashed by a signal
    std::string out;      ///< what the worker printed on stdout
    std::string errTail;  ///< the last line it printed on stderr (why it failed)
    double wallSeconds = 0;
};

struct PoolOptions {
    int jobs = 1;
    double timeoutSeconds = 300;
    std::string tempRoot;  ///< where the data folders go (empty: $TMPDIR or /tmp)
};

/// Runs every job; `done` is called on this thread as each ends (in the order they end).
/// Returns false only when no worker could be started at all. A worker that cannot be started
/// while others run (no file descriptors or processes to spare) waits for one of them to end.
/// SIGINT and SIGTERM end the run within a moment: every worker is killed with its process
/// group, their data folders removed, and InterruptedBy() names the signal.
bool RunPool(const std::vector<Job>& jobs, const PoolOptions& options, const std::function<void(const Outcome&)>& done);

/// The signal that stopped the last RunPool early (SIGINT, SIGTERM), or 0.
int InterruptedBy();

/// The seeds a shard runs: S .. S+N-1 whose offset from S is K-1 modulo M (K from 1 to M).
std::vector<uint64_t> ShardSeeds(uint64_t first, int count, int shard, int shards);

}  // namespace sim

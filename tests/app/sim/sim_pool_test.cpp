// The simulator's process pool and records, on small shell commands and hand-made lines.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "SimResults.h"
#include "SimRunner.h"

namespace {

namespace fs = std::filesystem;

// Drives sim::RunPool with /bin/sh one-liners and checks how each worker's end is reported, that
// its data folder goes, and how the whole run stops. Shell makes a job keyed by seed and RunAll
// collects the outcomes under that key, so those checks do not depend on which worker ends first.
// Two tests call the pool directly, one to interrupt this very process and one to starve a forked
// child of descriptors. The shard and record tests start no process and work on numbers and JSON
// lines in memory.
sim::Job Shell(uint64_t seed, const std::string& script) { return {seed, {"/bin/sh", "-c", script}}; }

// A second outcome for a seed would overwrite the first, so the size of the map counts distinct
// seeds, not callbacks.
std::map<uint64_t, sim::Outcome> RunAll(const std::vector<sim::Job>& jobs, int width, double timeout) {
    sim::PoolOptions o;
    o.jobs = width;
    o.timeoutSeconds = timeout;
    std::map<uint64_t, sim::Outcome> got;
    EXPECT_TRUE(sim::RunPool(jobs, o, [&](const sim::Outcome& out) { got[out.seed] = out; }));
    return got;
}

TEST(SimPool, EachWorkersEndIsItsOwnResultAndTheRunGoesOn) {
    const auto got = RunAll(
        {
            Shell(1, "echo '{\"seed\":1}'"),
            Shell(2, "kill -SEGV $$"),
            Shell(3, "echo 'no tables' >&2; exit 3"),
            Shell(4, "sleep 30"),
            Shell(5, "echo after"),
        },
        2, 1.5);
    // Must hold before the lines below, since at() throws on a missing seed. With a width of 2 for
    // five jobs, slots have to be used again after a crash.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.at(1).kind, sim::Outcome::Kind::Finished);
    EXPECT_EQ(got.at(1).out, "{\"seed\":1}\n");
    // $$ is the shell's own pid, so the worker itself dies of the signal. Job 3 exits normally
    // with status 3 and still counts as Crashed; signal and exitStatus tell the two apart.
    EXPECT_EQ(got.at(2).kind, sim::Outcome::Kind::Crashed);
    EXPECT_EQ(got.at(2).signal, SIGSEGV);
    EXPECT_EQ(got.at(3).kind, sim::Outcome::Kind::Crashed);
    EXPECT_EQ(got.at(3).exitStatus, 3);
    // echo wrote a line break here too, but errTail comes without it, while out keeps it.
    EXPECT_EQ(got.at(3).errTail, "no tables");
    EXPECT_EQ(got.at(4).kind, sim::Outcome::Kind::Timeout);
    // The bound lies between the 1.5 s limit and the 30 s sleep, with slack for a busy machine.
    EXPECT_LT(got.at(4).wallSeconds, 10);  // killed, not waited for
    EXPECT_EQ(got.at(5).out, "after\n");
}

TEST(SimPool, EveryWorkerHasItsOwnDataFolderRemovedAfterIt) {
    std::vector<sim::Job> jobs;
    // If the folder is missing, test fails and the shell exits non-zero, so the Finished check
    // below also proves that the folder existed while the worker ran.
    for (uint64_t s = 1; s <= 6; ++s) jobs.push_back(Shell(s, "test -d \"$XDG_DATA_HOME\" && echo \"$XDG_DATA_HOME\""));
    const auto got = RunAll(jobs, 3, 30);
    std::set<std::string> folders;
    for (const auto& [seed, o] : got) {
        ASSERT_EQ(o.kind, sim::Outcome::Kind::Finished) << seed;
        const std::string folder = o.out.substr(0, o.out.find('\n'));
        folders.insert(folder);
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    }
    // The set drops duplicates, so a path used by two workers would leave fewer than 6.
    EXPECT_EQ(folders.size(), 6u);
}

TEST(SimPool, AProgramThatCannotStartIsACrashedMatch) {
    // The program is started without a shell, yet the status is the 127 a shell gives for a
    // command not found.
    const auto got = RunAll({{7, {"/nonexistent/snooze-tool"}}}, 1, 5);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.at(7).kind, sim::Outcome::Kind::Crashed);
    EXPECT_EQ(got.at(7).exitStatus, 127);
}

TEST(SimShards, ShardsSplitTheSeedsWithoutGapOrOverlap) {
    struct Case {
        int count, shard, shards;
        std::vector<uint64_t> seeds;
    };
    // Shard K of N starts at seed 10 + K - 1 and steps by N: 2/2 of five seeds gives 11 and 13.
    // Shard 3/3 of two seeds would start at 12, past the last seed 11, so it is empty.
    for (const Case& c : {
             Case{5, 1, 1, {10, 11, 12, 13, 14}},
             Case{5, 1, 2, {10, 12, 14}},
             Case{5, 2, 2, {11, 13}},
             Case{2, 3, 3, {}},
             Case{5, 0, 2, {}},  // K counts from 1
             Case{5, 3, 2, {}},
         })
        EXPECT_EQ(sim::ShardSeeds(10, c.count, c.shard, c.shards), c.seeds) << c.shard << "/" << c.shards;
}

TEST(SimRecords, MergeCountsAMatchOnceAndSummaryKeepsFailuresOutOfTheWaves) {
    std::istringstream a(
        R"({"seed":1,"mode":"normal","strategy":"planner","result":"won","wave":12,"loss_cause":"","game_seconds":300}
{"seed":2,"mode":"normal","strategy":"planner","result":"lost","wave":8,"loss_cause":"door_broken"}
not a record
{"seed":3,"mode":"normal","strategy":"planner","result":"crashed","wave":0}
)");
    std::istringstream b(
        R"({"seed":2,"mode":"normal","strategy":"planner","result":"lost","wave":8,"loss_cause":"door_broken"}
{"seed":1,"mode":"endless","strategy":"planner","result":"timeout","wave":0}
{"mode":"normal","strategy":"planner","result":"won"}
)");
    std::vector<sim::Record> records;
    int bad = 0;
    sim::ReadRecords(a, records, bad);
    sim::ReadRecords(b, records, bad);
    // One line is not JSON and one has no seed. Both reads add to the same counter and the same
    // vector.
    EXPECT_EQ(bad, 2);
    // Five records were read. Seed 2 in normal mode came twice and counts once; seed 1 stays twice
    // because its modes differ.
    EXPECT_EQ(sim::Merge(records).size(), 4u);
    const sim::Summary s = sim::Summarize(records);
    const sim::Group& normal = s.at({"normal", "planner"});
    EXPECT_EQ(normal.matches, 3);
    EXPECT_EQ(normal.won, 1);
    EXPECT_EQ(normal.lost, 1);
    EXPECT_EQ(normal.crashed, 1);
    // Sorted, though 12 was read before 8. The crashed match's wave 0 is left out, as it would
    // pull the figures down.
    EXPECT_EQ(normal.waves, (std::vector<int>{8, 12}));
    EXPECT_EQ(normal.lossCauses.at("door_broken"), 1);
    EXPECT_EQ(s.at({"endless", "planner"}).timeout, 1);
    EXPECT_TRUE(s.at({"endless", "planner"}).waves.empty());
}

TEST(SimPool, ASignalEndsTheRunWithItsWorkersAndTheirFolders) {
    const fs::path dir = fs::temp_directory_path() / ("snooze-pool-signal-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<sim::Job> jobs;
    for (uint64_t s = 1; s <= 6; ++s)
        jobs.push_back(Shell(s, "echo $$ \"$XDG_DATA_HOME\" > " + (dir / std::to_string(s)).string() + "; sleep 60"));
    // Once three workers are up, an interrupt as from the terminal.
    std::thread interrupter([&] {
        // Waits at most 3000 x 10 ms = 30 s for three files, then sends the signal in any case, so
        // a pool that starts too few workers cannot hang the test.
        for (int i = 0; i < 3000 && std::distance(fs::directory_iterator(dir), fs::directory_iterator()) < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(::getpid(), SIGINT);
    });
    sim::PoolOptions o;
    // Three of the six jobs are still queued when the signal comes, and the long timeout keeps the
    // pool from ending the workers for another reason.
    o.jobs = 3;
    o.timeoutSeconds = 600;
    int ended = 0;
    sim::RunPool(jobs, o, [&](const sim::Outcome&) { ++ended; });
    interrupter.join();
    EXPECT_EQ(sim::InterruptedBy(), SIGINT);
    EXPECT_EQ(ended, 0) << "the run stopped, it did not play on";
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path());
        pid_t pid = 0;
        std::string folder;
        in >> pid >> folder;
        // Signal 0 delivers nothing and only asks whether the pid exists. A killed worker that
        // nobody has waited for still exists, so this also demands that the pool reaped it.
        EXPECT_NE(::kill(pid, 0), 0) << "worker " << pid << " still runs";
        EXPECT_FALSE(fs::exists(folder)) << folder;
    }
    fs::remove_all(dir);
}

TEST(SimPool, AWorkerThatCannotStartForWantOfFilesWaitsForASlot) {
    // With few file descriptors only some workers fit at once; the others used to be recorded
    // as crashed (52 of 64 with `ulimit -n 32`). In a child process, so the limit stays there.
    const pid_t child = ::fork();
    if (child == 0) {
        const int open = static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
        // The hard limit drops along with the soft one, so an unprivileged process cannot raise it
        // again. That leaves room for only about six more descriptors while the pool is asked for
        // eight workers.
        struct rlimit limit {
            static_cast<rlim_t>(open + 6), static_cast<rlim_t>(open + 6)
        };
        ::setrlimit(RLIMIT_NOFILE, &limit);
        std::vector<sim::Job> jobs;
        for (uint64_t s = 1; s <= 12; ++s) jobs.push_back(Shell(s, "sleep 0.05; echo ok"));
        sim::PoolOptions o;
        o.jobs = 8;
        o.timeoutSeconds = 600;
        int finished = 0;
        sim::RunPool(jobs, o, [&](const sim::Outcome& out) { finished += out.kind == sim::Outcome::Kind::Finished; });
        // The exit status carries the count to the parent; 12 fits its 0..255. _exit skips the
        // exit handlers inherited from the test program, and the child never goes on to run other
        // tests.
        _exit(finished);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 12) << "every match played";
}

TEST(SimRecords, RecordsOutsideTheSimulatorsNamesAndRangesAreRefusedByName) {
    const auto known = [](const std::string& s) { return s == "planner"; };
    std::istringstream in(
        R"({"seed":1,"mode":"normal","strategy":"planner","result":"won","wave":4})"
        "\n"
        R"({"seed":2,"mode":"normal","strategy":"cheater","result":"won"})"
        "\n"
        R"({"seed":3,"mode":"normal","strategy":"planner","result":"won","wave":1.5})"
        "\n"
        R"({"seed":4,"mode":"normal","strategy":"planner","result":"won","builds":[[[[[[[[[[]]]]]]]]]]})"
        "\n");
    std::vector<sim::Record> got;
    std::vector<std::string> refused;
    int bad = 0;
    sim::ReadCheckedRecords(in, got, bad, refused, known);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(bad, 1) << "nested deeper than a record is no record";
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], "line 2: strategy \"cheater\" is not one the simulator knows");
    // A fraction gets the range message too, although 1.5 lies between the bounds.
    EXPECT_EQ(refused[1], "line 3: wave 1.5 is outside 0..10000");
}

}  // namespace

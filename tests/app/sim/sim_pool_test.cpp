// The simulator's process pool and records, on small shell commands and hand-made lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "SimResults.h"
#include "SimRunner.h"

namespace {

// Runs small shell jobs through sim::RunPool and feeds hand-written values and lines to the shard
// and record functions, checking what comes back. Shell wraps a script as a job with a seed.
// RunAll runs a job list and gathers the outcomes in a map by seed, so a test looks up each result
// without caring which worker ended first. The shard and record tests call their functions
// directly and start no process.
sim::Job Shell(uint64_t seed, const std::string& script) { return {seed, {"/bin/sh", "-c", script}}; }

std::map<uint64_t, sim::Outcome> RunAll(const std::vector<sim::Job>& jobs, int width, double timeout) {
    sim::PoolOptions o;
    o.jobs = width;
    o.timeoutSeconds = timeout;
    std::map<uint64_t, sim::Outcome> got;
    // The seed is the key, so the jobs of one list need different seeds: a second outcome for the
    // same seed would replace the first, and the size checks in the tests would count them as one.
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
    // Fatal, because the at() calls below throw for a seed that reported no outcome.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.at(1).kind, sim::Outcome::Kind::Finished);
    EXPECT_EQ(got.at(1).out, "{\"seed\":1}\n");
    EXPECT_EQ(got.at(2).kind, sim::Outcome::Kind::Crashed);
    EXPECT_EQ(got.at(2).signal, SIGSEGV);
    EXPECT_EQ(got.at(3).kind, sim::Outcome::Kind::Crashed);
    EXPECT_EQ(got.at(3).exitStatus, 3);
    EXPECT_EQ(got.at(3).errTail, "no tables");
    EXPECT_EQ(got.at(4).kind, sim::Outcome::Kind::Timeout);
    EXPECT_LT(got.at(4).wallSeconds, 10);  // killed, not waited for
    EXPECT_EQ(got.at(5).out, "after\n");
}

TEST(SimPool, EveryWorkerHasItsOwnDataFolderRemovedAfterIt) {
    std::vector<sim::Job> jobs;
    // The echo runs only if the folder exists while the worker is alive. Otherwise the script ends
    // with a nonzero status, and the Finished check below fails.
    for (uint64_t s = 1; s <= 6; ++s) jobs.push_back(Shell(s, "test -d \"$XDG_DATA_HOME\" && echo \"$XDG_DATA_HOME\""));
    const auto got = RunAll(jobs, 3, 30);
    std::set<std::string> folders;
    for (const auto& [seed, o] : got) {
        ASSERT_EQ(o.kind, sim::Outcome::Kind::Finished) << seed;
        const std::string folder = o.out.substr(0, o.out.find('\n'));
        folders.insert(folder);
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    }
    EXPECT_EQ(folders.size(), 6u);
}

TEST(SimPool, AProgramThatCannotStartIsACrashedMatch) {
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
    // Both reads append to the same vector and add to the same counter. The two bad lines are the
    // plain text in the first stream and the line without a seed in the second.
    std::vector<sim::Record> records;
    int bad = 0;
    sim::ReadRecords(a, records, bad);
    sim::ReadRecords(b, records, bad);
    EXPECT_EQ(bad, 2);
    // Seed 2 in normal mode is in both streams and counts once. Seed 1 stays twice, as its modes
    // differ, so the mode is part of what identifies a match.
    EXPECT_EQ(sim::Merge(records).size(), 4u);
    const sim::Summary s = sim::Summarize(records);
    const sim::Group& normal = s.at({"normal", "planner"});
    EXPECT_EQ(normal.matches, 3);
    EXPECT_EQ(normal.won, 1);
    EXPECT_EQ(normal.lost, 1);
    EXPECT_EQ(normal.crashed, 1);
    // The waves come out in ascending order although 12 was read before 8, and the crashed match's
    // wave 0 is not among them.
    EXPECT_EQ(normal.waves, (std::vector<int>{8, 12}));
    EXPECT_EQ(normal.lossCauses.at("door_broken"), 1);
    EXPECT_EQ(s.at({"endless", "planner"}).timeout, 1);
    EXPECT_TRUE(s.at({"endless", "planner"}).waves.empty());
}

}  // namespace

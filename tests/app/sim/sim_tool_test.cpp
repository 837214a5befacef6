// snooze-tool sim, sim-match and sim-report run as programs: a seed replays its match, shards
// merged equal one unsharded run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/ToolRun.h"

namespace {

namespace fs = std::filesystem;

using testkit::ToolRun;

// Runs snooze-tool with real arguments and compares what separate runs print or write. Tool quotes
// each argument, joins them into one command line and hands it to testkit::RunToolOutput. The
// SimTool fixture gives each test a folder for its result files and for the tool's profile, and
// removes it afterwards. Result files are compared through SortedLines, reports and match records
// as exact text.
std::string Quote(const std::string& s) {
    std::string q = "'";
    // A quote inside the text closes the quoted string, adds an escaped quote and opens a new one,
    // so it's becomes 'it'\''s' and the shell reads it back unchanged.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

ToolRun Tool(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) line.append(" ").append(Quote(a));
    return testkit::RunToolOutput(line);
}

// Sorting takes the order in which matches were written out of the comparison. A file that cannot
// be opened gives an empty list, not an error, so callers notice it by the contents or the count.
std::vector<std::string> SortedLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::sort(lines.begin(), lines.end());
    return lines;
}

class SimTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("snooze-sim-test-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // Has to be set before a test starts the tool, since a child process takes its environment
        // at launch. The last argument replaces a value that is already there.
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);  // the replays' profile stays here
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SimTool, ASeedGivesTheSameMatchBitForBit) {
    // Four minutes of game time: the waves, the rivals' purchases and the planner's taps.
    const std::vector<std::string> match{"sim-match", "--seed",        "5",  "--mode", "normal", "--strategy",
                                         "planner",   "--max-seconds", "240"};
    // Two processes run one after the other, so equal output cannot come from state held in memory
    // by the first.
    const ToolRun first = Tool(match), second = Tool(match);
    ASSERT_EQ(first.status, 0);
    EXPECT_NE(first.out.find("\"strategy\":\"planner\""), std::string::npos) << first.out;
    // The quote after the brace matters: an empty object prints as {} and would not match, so at
    // least one building must be listed.
    EXPECT_NE(first.out.find("\"builds\":{\""), std::string::npos) << "the planner built nothing: " << first.out;
    EXPECT_EQ(first.out, second.out);
    // The simulator's own worker and --replay give the same line again.
    const ToolRun study = Tool({"sim", "--matches", "1", "--seed", "5", "--strategy", "planner", "--jobs", "1",
                                "--max-seconds", "240", "--out", (dir_ / "one.jsonl").string()});
    ASSERT_EQ(study.status, 0);
    // The printed record ends with a newline that getline strips from the file's lines, hence the
    // cut of one character. Comparing with a one-element vector also demands that the file holds
    // exactly one record. The study was given no mode, so this relies on normal being the default.
    EXPECT_EQ(SortedLines(dir_ / "one.jsonl"), std::vector<std::string>{first.out.substr(0, first.out.size() - 1)});
    EXPECT_EQ(Tool({"sim", "--replay", "5", "--mode", "normal", "--strategy", "planner", "--headless", "--max-seconds",
                    "240"})
                  .out,
              first.out);
}

TEST_F(SimTool, ShardsMergedEqualOneUnshardedRun) {
    auto study = [&](const std::string& out, std::vector<std::string> extra) {
        std::vector<std::string> args{
            "sim",    "--matches", "5",      "--seed", "40",    "--strategy",         "passive",
            "--mode", "normal",    "--jobs", "2",      "--out", (dir_ / out).string()};
        // The extra arguments go last, so the sharded runs differ from the whole one only in the
        // shard option and the output file.
        args.insert(args.end(), extra.begin(), extra.end());
        return Tool(args).status;
    };
    ASSERT_EQ(study("all.jsonl", {}), 0);
    ASSERT_EQ(study("s1.jsonl", {"--shard", "1/2"}), 0);
    ASSERT_EQ(study("s2.jsonl", {"--shard", "2/2"}), 0);
    // Five matches from seed 40 split three to two, which is how ShardSeeds deals them out: 40, 42
    // and 44 against 41 and 43.
    EXPECT_EQ(SortedLines(dir_ / "s1.jsonl").size(), 3u);
    EXPECT_EQ(SortedLines(dir_ / "s2.jsonl").size(), 2u);
    const ToolRun whole = Tool({"sim-report", (dir_ / "all.jsonl").string(), "--no-plots"});
    const ToolRun merged =
        Tool({"sim-report", (dir_ / "s2.jsonl").string(), (dir_ / "s1.jsonl").string(), "--no-plots"});
    ASSERT_EQ(whole.status, 0);
    // Guards the comparisons below, which two equally empty reports would also pass.
    EXPECT_NE(whole.out.find("passive"), std::string::npos) << whole.out;
    EXPECT_EQ(merged.out, whole.out);
    // A shard read twice counts once.
    EXPECT_EQ(Tool({"sim-report", (dir_ / "s1.jsonl").string(), (dir_ / "s2.jsonl").string(),
                    (dir_ / "s1.jsonl").string(), "--no-plots"})
                  .out,
              whole.out);
}

TEST_F(SimTool, EachStrategyPlaysThroughTheScreenInBothModes) {
    // The first 90 s of game time: the walk to a bed, then the first purchases by taps.
    struct Case {
        const char* strategy;
        bool builds;
    };
    for (const char* mode : {"normal", "endless"})
        for (const Case& c :
             {Case{"passive", false}, Case{"builder", true}, Case{"greedy", true}, Case{"planner", true}}) {
            const ToolRun run =
                Tool({"sim-match", "--seed", "2", "--mode", mode, "--strategy", c.strategy, "--max-seconds", "90"});
            ASSERT_EQ(run.status, 0) << c.strategy << " " << mode;
            const std::string tag = std::string(c.strategy) + " " + mode + ": " + run.out;
            EXPECT_EQ(run.out.find("\"loss_cause\":\"not_in_bed\""), std::string::npos) << tag;
            // The left side is true when the builds are not empty, so one line checks both
            // directions: passive must have built nothing, and the other three strategies must
            // have built something.
            EXPECT_EQ(run.out.find("\"builds\":{}") == std::string::npos, c.builds) << tag;
            EXPECT_EQ(run.out.find("\"coins_spent\":0,") == std::string::npos, c.builds) << tag;
        }
}

TEST_F(SimTool, BadArgumentsAreUsageErrors) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"sim", "--strategy", "cheater"},
             {"sim", "--matches", "2", "--shard", "3/2"},
             {"sim", "--matches", "2", "--shard", "one"},
             {"sim-match", "--mode", "hard"},
         })
        EXPECT_EQ(Tool(args).status, 2) << args[1] << " " << args.back();
    // The command line is well formed here and only the file is absent, so the status is 1 and not
    // the 2 of a usage error.
    EXPECT_EQ(Tool({"sim-report", (dir_ / "missing.jsonl").string(), "--no-plots"}).status, 1);
}

}  // namespace

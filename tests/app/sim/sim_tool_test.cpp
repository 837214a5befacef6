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

ToolRun ToolAll(const std::vector<std::string>& args, const std::string& env = "");

TEST_F(SimTool, BadArgumentsAreUsageErrors) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"sim", "--strategy", "cheater"},
             {"sim", "--matches", "2", "--shard", "3/2"},
             {"sim", "--matches", "2", "--shard", "one"},
             {"sim-match", "--mode", "hard"},
         })
        EXPECT_EQ(Tool(args).status, 2) << args[1] << " " << args.back();
    EXPECT_EQ(Tool({"sim-report", (dir_ / "missing.jsonl").string(), "--no-plots"}).status, 1);
    // A seed past the largest (or below 0) is refused by name, never wrapped into another match's.
    for (const char* command : {"sim", "sim-match", "sandbox"})
        for (const char* seed : {"-1", "9007199254740992", "18446744073709551617"}) {
            const ToolRun run = ToolAll({command, "--seed", seed});
            EXPECT_EQ(run.status, 2) << command << " --seed " << seed;
            EXPECT_NE(run.out.find("--seed"), std::string::npos) << run.out;
        }
    const ToolRun pastTheLast = ToolAll({"sim", "--seed", "9007199254740991", "--matches", "2"});
    EXPECT_EQ(pastTheLast.status, 2);
    EXPECT_NE(pastTheLast.out.find("past the largest seed"), std::string::npos) << pastTheLast.out;
    // Folders where files belong, and a study's data folder that is not one.
    EXPECT_EQ(Tool({"sim-report", dir_.string(), "--no-plots"}).status, 2);
    EXPECT_EQ(Tool({"sim", "--matches", "1", "--out", dir_.string()}).status, 2);
    EXPECT_EQ(Tool({"sandbox", "--headless", "--script", "/"}).status, 2);
    for (const std::string& bad : {(dir_ / "no-such-folder").string(), std::string("/etc/hostname")}) {
        const ToolRun run = testkit::RunTool("check-data", "SNOOZE_ASSETS_DIR=" + Quote(bad));
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.out.find("SNOOZE_ASSETS_DIR"), std::string::npos) << run.out;
        EXPECT_EQ(testkit::RunGame("--headless --seconds 1", "SNOOZE_ASSETS_DIR=" + Quote(bad)).status, 2) << bad;
    }
}

// All of the tool's output, standard error included.
ToolRun ToolAll(const std::vector<std::string>& args, const std::string& env) {
    std::string line;
    for (const std::string& a : args) line.append(" ").append(Quote(a));
    return testkit::RunTool(line, env);
}

TEST_F(SimTool, RecordTextNeverReachesThePlotScript) {
    // A shared study file is outside input: a line break in a name used to end gnuplot's title
    // string and run the next line ("!touch ..." runs a shell command); a huge wave wrote
    // waves.dat until the disk was full.
    const fs::path marker = dir_ / "ran";
    const std::string good = R"({"seed":1,"mode":"normal","strategy":"planner","result":"lost","wave":3,)"
                             R"("loss_cause":"door_broken","economy":[[30,100,50,10,5,1]]})";
    struct Case {
        std::string field, says;
    } cases[] = {
        {R"("strategy":"planner\n!touch )" + marker.string() + R"(\n")", "strategy \"planner?!touch"},
        {R"("strategy":"planner\" with \\ quote")", "is not one the simulator knows"},
        {R"("mode":"normal\n!touch )" + marker.string() + R"(")", "mode \"normal?!touch"},
        {R"("wave":2147483647)", "wave 2147483647 is outside 0..10000"},
        {R"("wave":-1)", "wave -1 is outside"},
        {R"("game_seconds":1e300)", "game_seconds"},
        {R"("loss_cause":"x\nreset")", "loss_cause"},
        {R"("economy":[[1e39,1,1,1,1,1]])", "economy sample"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The field replaces its namesake in the good record (JSON keeps the last of a key).
        std::string bad = good;
        bad.insert(bad.size() - 1, "," + c.field);
        {
            std::ofstream out(dir_ / "study.jsonl");
            out << good << "\n" << bad << "\n";
        }
        const fs::path plots = dir_ / "plots";
        const ToolRun run = ToolAll({"sim-report", (dir_ / "study.jsonl").string(), "--plots", plots.string()});
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("line 2: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("record refused"), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(marker));
        std::ifstream script(plots / "plots.gp");
        std::stringstream text;
        text << script.rdbuf();
        EXPECT_EQ(text.str().find("touch"), std::string::npos) << text.str();
        EXPECT_LT(fs::file_size(plots / "waves.dat"), 1000u);
        fs::remove_all(plots);
    }
}

TEST_F(SimTool, AStudyThatCannotBeWrittenOrWhoseMatchesCrashExitsNonZero) {
    // /dev/full takes no byte: the records were lost and the run said nothing.
    const ToolRun full = ToolAll({"sim", "--matches", "2", "--jobs", "2", "--max-seconds", "1", "--out", "/dev/full"});
    EXPECT_EQ(full.status, 1) << full.out;
    EXPECT_NE(full.out.find("/dev/full: No space left on device"), std::string::npos) << full.out;
    // Every worker fails on an empty data folder: a crash each, and the run says how many.
    const fs::path empty = dir_ / "empty-assets";
    fs::create_directories(empty);
    const ToolRun crashed = ToolAll({"sim", "--matches", "3", "--jobs", "3", "--max-seconds", "1"},
                                    "SNOOZE_ASSETS_DIR=" + Quote(empty.string()));
    EXPECT_EQ(crashed.status, 1) << crashed.out;
    EXPECT_NE(crashed.out.find("sim: 3 of 3 matches crashed"), std::string::npos) << crashed.out;
}

}  // namespace

// The simulator's scale-out recipes tried on this machine (scripts/scale-out.sh): three shards
// through GNU parallel over ssh to a local server merge to one run's summary, and the
// Kubernetes Job passes the Kubernetes schema with CPU and memory requests and limits. A test
// whose tools are not installed says so and is skipped.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ScriptRun {
    int status = -1;
    std::string out;
};

ScriptRun Script(const std::string& args) {
    const std::string cmd =
        "SNOOZE_TOOL='" SNOOZE_TOOL_PATH "' bash '" SNOOZE_SOURCE_DIR "/scripts/scale-out.sh' " + args + " 2>&1";
    ScriptRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

constexpr int kToolMissing = 77;

TEST(ScaleOut, ThreeShardsOverSshMergeToOneRunsSummary) {
    // Six short matches (at most 40 game seconds each), two a shard.
    const ScriptRun r = Script("ssh 6 normal passive 40");
    if (r.status == kToolMissing) GTEST_SKIP() << r.out;
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("shards 2 + 2 + 2 matches"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the merged summary equals one run's"), std::string::npos) << r.out;
}

TEST(ScaleOut, TheKubernetesJobPassesTheSchemaAndABrokenOneDoesNot) {
    const ScriptRun good = Script("validate");
    if (good.status == kToolMissing) GTEST_SKIP() << good.out;
    ASSERT_EQ(good.status, 0) << good.out;
    EXPECT_NE(good.out.find("valid"), std::string::npos) << good.out;

    // The shipped Job with an unknown completion mode and its CPU limit left out.
    std::ifstream in(SNOOZE_SOURCE_DIR "/scripts/scale-out/balance-study-job.yaml");
    std::stringstream text;
    text << in.rdbuf();
    std::string job = text.str();
    for (auto [from, to] : {std::pair<std::string, std::string>{"completionMode: Indexed", "completionMode: Sorted"},
                            {"limits: {cpu: \"2\", memory: 2Gi}", "limits: {memory: 2Gi}"}}) {
        const auto at = job.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        job.replace(at, from.size(), to);
    }
    const fs::path bad = fs::temp_directory_path() / ("snooze-bad-job-" + std::to_string(::getpid()) + ".yaml");
    std::ofstream(bad) << job;
    const ScriptRun refused = Script("validate '" + bad.string() + "'");
    fs::remove(bad);
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("completionMode"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("no cpu in resources.limits"), std::string::npos) << refused.out;
}

}  // namespace

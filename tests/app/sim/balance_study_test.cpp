// The balance study in assets/Config/README.md is what its committed records say: sim-report
// over docs/balance/study/before/*.jsonl.gz and .../after/*.jsonl.gz gives, line for line, the
// "before" and "after" tables printed in the README.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs a command through the shell and returns its output with the error stream mixed in. The
// status is written only if the command could be started, so callers set it to -1 beforehand; a
// command ended by a signal gives -1 too.
std::string Shell(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int raw = pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// Keeps the heading line and the rows of the two modes. Both the README block and the tool's
// output pass through here, so other text around the tables does not count in the comparison.
std::vector<std::string> TableLines(std::istream& in) {
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (l.rfind("mode ", 0) == 0 || l.rfind("normal ", 0) == 0 || l.rfind("endless ", 0) == 0) lines.push_back(l);
    return lines;
}

// The code block right after the marker line naming the records' folder.
std::vector<std::string> ReadmeTable(const std::string& folder) {
    std::ifstream in(SNOOZE_SOURCE_DIR "/assets/Config/README.md");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto marker = text.find("<!-- sim-report docs/balance/study/" + folder + "/*.jsonl.gz -->");
    if (marker == std::string::npos) return {};
    const auto open = text.find("```", marker);
    // A missing opening fence is carried on as npos, so the one test below covers both fences. The
    // search starts 3 characters on, past the opening fence itself.
    const auto close = open == std::string::npos ? open : text.find("```", open + 3);
    if (close == std::string::npos) return {};
    // The block still begins with the rest of the opening fence's line; TableLines drops it unless
    // it looks like a table line.
    std::istringstream block(text.substr(open + 3, close - open - 3));
    return TableLines(block);
}

TEST(BalanceStudy, SimReportReproducesTheReadmesTablesFromTheCommittedRecords) {
    for (const std::string folder : {"before", "after"}) {
        SCOPED_TRACE(folder);
        const std::vector<std::string> readme = ReadmeTable(folder);
        // Without this, a lost marker would give an empty list, which would equal the output of a
        // tool that printed no table.
        ASSERT_GE(readme.size(), 2u) << "no table after the marker for " << folder << " in assets/Config/README.md";

        // The process id keeps test processes running at the same time out of each other's folder,
        // and remove_all clears what an aborted run with the same id may have left.
        const fs::path dir = fs::temp_directory_path() / ("snooze-study-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string files;
        for (const auto& e : fs::directory_iterator(SNOOZE_SOURCE_DIR "/docs/balance/study/" + folder)) {
            if (e.path().extension() != ".gz") continue;
            // stem() takes off only the last extension, so a record a.jsonl.gz is unpacked as
            // a.jsonl.
            const fs::path out = dir / e.path().stem();
            int status = -1;
            Shell("gzip -dc '" + e.path().string() + "' > '" + out.string() + "'", status);
            ASSERT_EQ(status, 0) << e.path();
            files += " '" + out.string() + "'";
        }
        ASSERT_FALSE(files.empty());
        int status = -1;
        const std::string report = Shell("'" SNOOZE_TOOL_PATH "' sim-report --no-plots" + files, status);
        // Cleared before the status is checked, because a failing ASSERT leaves the test at once;
        // the report is already held in memory.
        fs::remove_all(dir);
        ASSERT_EQ(status, 0) << report;
        std::istringstream lines(report);
        EXPECT_EQ(TableLines(lines), readme) << report;
    }
}

}  // namespace

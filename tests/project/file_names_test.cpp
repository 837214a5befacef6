// File names, checked: one casing for each kind of source file (CONVENTIONS.md, "File names").
// - A program's own file (a `main`, a benchmark, a fuzz target) is snake_case, named after the
//   program: app/snooze_siege_main.cpp, bench/match_bench.cpp, fuzz/csv_fuzz.cpp, a
//   generator's main.cpp.
// - A test program's file is snake_case ending in _test.cpp.
// - Every other source is PascalCase, named after what it holds (Transform.h, PhoneMatch.h); a
//   name the game's design gives keeps its spelling, underscores too (Battery_B.h, Pre_PropData.h).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/WholeFile.h"

namespace {

namespace fs = std::filesystem;

const char* const kSourceTrees[] = {"engine", "game", "app", "tools", "tests", "bench", "fuzz"};

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c";
}

bool HoldsMain(const fs::path& file) {
    static const std::regex kMain(R"(\bint\s+main\s*\()");
    const std::string text = eng::ReadWholeFile(file).value_or("");
    return std::regex_search(text, kMain);
}

// What the name of `rel` (relative to the project, e.g. "bench/match_bench.cpp") should look
// like, or "" when it does.
std::string NameFault(const std::string& rel, bool holdsMain) {
    static const std::regex kSnake(R"([a-z][a-z0-9]*(_[a-z0-9]+)*)");
    static const std::regex kPascal(R"([A-Z][A-Za-z0-9]*(_[A-Za-z0-9]+)*)");
    const fs::path p(rel);
    const std::string stem = p.stem().string(), top = rel.substr(0, rel.find('/'));
    const bool program = (top == "tests" && stem.ends_with("_test")) || (top == "bench" && stem.ends_with("_bench")) ||
                         (top == "fuzz" && stem.ends_with("_fuzz")) || (p.extension() == ".cpp" && holdsMain);
    if (program) {
        const char* like = top == "tests"   ? "maze_test.cpp"
                           : top == "bench" ? "match_bench.cpp"
                           : top == "fuzz"  ? "csv_fuzz.cpp"
                                            : "snooze_siege_main.cpp";
        return std::regex_match(stem, kSnake) ? "" : fmt::format("holds a program of its own: snake_case ({})", like);
    }
    if (top == "tests" && p.extension() == ".cpp" && stem.find("_test") != std::string::npos)
        return "a test program's file ends in _test.cpp";
    return std::regex_match(stem, kPascal) ? "" : "PascalCase, named after what it holds (PhoneMatch.h)";
}

std::vector<std::string> CheckFileNames(const fs::path& root) {
    std::vector<std::string> problems;
    for (const char* tree : kSourceTrees) {
        if (!fs::is_directory(root / tree)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            if (rel.starts_with("tests/fixtures/")) continue;  // data the tests read, not our sources
            if (std::string fault = NameFault(rel, HoldsMain(entry.path())); !fault.empty())
                problems.push_back(fmt::format("{}: {}", rel, fault));
        }
    }
    std::sort(problems.begin(), problems.end());
    return problems;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out.append(s).append("\n");
    return out;
}

TEST(FileNames, EverySourceFileHasTheCasingOfItsKind) {
    const auto problems = CheckFileNames(SNOOZE_SOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(FileNames, TheRuleTellsProgramsTestsAndTheRestApart) {
    struct Case {
        const char* rel;
        bool holdsMain;
        bool good;
    };
    const Case cases[] = {
        {"engine/scene/Transform.h", false, true},
        {"game/builds/Battery_B.cpp", false, true},  // a design name keeps its underscore
        {"game/profile/Pre_PropData.h", false, true},
        {"app/snooze_siege_main.cpp", true, true},
        {"tools/soundgen/main.cpp", true, true},
        {"bench/match_bench.cpp", false, true},
        {"bench/BenchRun.h", false, true},
        {"fuzz/csv_fuzz.cpp", false, true},
        {"tests/kit/PhoneMatch.h", false, true},
        {"tests/game/world/maze_test.cpp", false, true},
        {"app/tool/profile_command.cpp", false, false},  // no main of its own: PascalCase
        {"app/tool/ToolMain.cpp", true, false},          // a program: snake_case
        {"tests/game/world/Maze_test.cpp", false, false},
        {"tests/game/world/maze_tests.cpp", false, false},
        {"engine/scene/transform.h", false, false},
        {"bench/MatchBench_bench.cpp", false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(NameFault(c.rel, c.holdsMain).empty(), c.good) << c.rel;
}

// The walk itself on a small tree of its own: it reads what a file holds and skips fixtures.
TEST(FileNames, TheCheckerReadsTheTreeAndNamesEachOddFile) {
    const fs::path root = fs::temp_directory_path() / fmt::format("snooze-file-names-{}", ::getpid());
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("app/tool/RunMain.cpp", "int main(int, char**) { return 0; }\n");
    write("app/tool/good_main.cpp", "int main() { return 0; }\n");
    write("game/core/odd_helper.h", "#pragma once\n");
    write("game/core/Fine.h", "#pragma once\n");
    write("tests/fixtures/any_name.h", "#pragma once\n");
    write("README.md", "not a source\n");
    const auto problems = CheckFileNames(root);
    fs::remove_all(root);
    ASSERT_EQ(problems.size(), 2u) << Lines(problems);
    EXPECT_TRUE(problems[0].starts_with("app/tool/RunMain.cpp: holds a program")) << problems[0];
    EXPECT_TRUE(problems[1].starts_with("game/core/odd_helper.h: PascalCase")) << problems[1];
}

}  // namespace

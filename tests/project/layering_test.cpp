// The layering, checked: every source folder of engine/, game/, app/ and tools/ states in its
// README.md what it may include ("Depends on ..."), and no #include line crosses that. The
// composition roots, which by their nature see every layer, are the short list kCompositionRoots.
//
// The "Depends on" sentence runs to its first full stop. In it, `engine/scene` names a folder,
// `engine/` (or `game/`) a whole tree, and `game/core/Singleton.h` one header; other words
// (libraries, explanations) are ignored, and "Depends on nothing of ours" names none.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folders (relative to the project) whose files may include any layer: the executables, and
// the two places that register every component type.
const std::set<std::string> kCompositionRoots = {"app", "app/tool", "engine", "game"};
const char* const kLayeredTrees[] = {"engine", "game", "app", "tools"};

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c";
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Allowed {
    std::set<std::string> folders, trees, headers;
    bool Covers(const std::string& header) const {
        const std::string folder = fs::path(header).parent_path().generic_string();
        if (headers.count(header) || folders.count(folder)) return true;
        return std::any_of(trees.begin(), trees.end(),
                           [&](const std::string& t) { return folder == t || folder.rfind(t + "/", 0) == 0; });
    }
};

// The README's "Depends on" sentence as folders, trees and headers; nullopt when it has none.
std::optional<Allowed> ReadDependsOn(const std::string& readme) {
    const auto at = readme.find("Depends on");
    if (at == std::string::npos) return std::nullopt;
    static const std::regex kEnd(R"(\.(\s|$))");
    std::smatch end;
    std::string sentence = readme.substr(at);
    if (std::regex_search(sentence, end, kEnd)) sentence = sentence.substr(0, static_cast<size_t>(end.position(0)));
    static const std::regex kPath(R"(\b(engine|game|app|tools)(/[A-Za-z0-9_./]*)?)");
    Allowed allowed;
    for (std::sregex_iterator it(sentence.begin(), sentence.end(), kPath), last; it != last; ++it) {
        std::string path = it->str();
        if (path.ends_with('/')) allowed.trees.insert(path.substr(0, path.size() - 1));
        else if (fs::path(path).has_extension()) allowed.headers.insert(path);
        else if (it->length(2) == 0) continue;  // a bare "engine" or "game": prose, not a path
        else allowed.folders.insert(path);
    }
    return allowed;
}

// Every breach of the layering below `root`, one readable line each.
std::vector<std::string> CheckLayering(const fs::path& root) {
    // The folders that hold sources, each with its files.
    std::map<std::string, std::vector<fs::path>> folders;
    for (const char* tree : kLayeredTrees) {
        if (!fs::is_directory(root / tree)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / tree))
            if (entry.is_regular_file() && IsSource(entry.path()))
                folders[fs::relative(entry.path().parent_path(), root).generic_string()].push_back(entry.path());
    }
    std::vector<std::string> problems;
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (auto& [folder, files] : folders) {
        if (kCompositionRoots.count(folder)) continue;
        const fs::path readme = root / folder / "README.md";
        if (!fs::exists(readme)) {
            problems.push_back(
                fmt::format("{} has no README.md: add one that says what the folder holds and what it "
                            "depends on (a \"Depends on ...\" sentence)",
                            folder));
            continue;
        }
        const auto allowed = ReadDependsOn(ReadAll(readme));
        if (!allowed) {
            problems.push_back(fmt::format("{}/README.md states no \"Depends on ...\" sentence", folder));
            continue;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::istringstream lines(ReadAll(file));
            std::string line;
            for (int n = 1; std::getline(lines, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, kInclude)) continue;
                const std::string header = m[1];
                const std::string top = header.substr(0, header.find('/'));
                if (header.find('/') == std::string::npos) continue;  // beside the including file
                if (std::find(std::begin(kLayeredTrees), std::end(kLayeredTrees), top) == std::end(kLayeredTrees))
                    continue;  // a library's header
                if (fs::path(header).parent_path().generic_string() == folder || allowed->Covers(header)) continue;
                problems.push_back(
                    fmt::format("{}:{} includes {}, which {}/README.md does not list under \"Depends on\"",
                                fs::relative(file, root).generic_string(), n, header, folder));
            }
        }
    }
    return problems;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out.append(s).append("\n");
    return out;
}

TEST(Layering, EveryIncludeStaysWithinItsFoldersStatedDependencies) {
    const auto problems = CheckLayering(SNOOZE_SOURCE_DIR);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// The checker on a small tree of its own: it must see a crossing and a folder with no README.
TEST(Layering, TheCheckerFindsACrossingAndAFolderWithoutItsReadme) {
    const fs::path root = fs::temp_directory_path() / fmt::format("snooze-layering-{}", ::getpid());
    fs::remove_all(root);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("engine/low/README.md", "# low\nDepends on nothing of ours (SDL2).\n");
    write("engine/low/Low.h", "#pragma once\n#include <SDL.h>\n");
    write("engine/high/README.md",
          "# high\nThe top. Depends on engine/low and\n`game/core/Singleton.h`. More prose.\n");
    write("engine/high/High.cpp",
          "#include \"engine/high/High.h\"\n#include \"engine/low/Low.h\"\n"
          "#include \"game/core/Singleton.h\"\n#include \"High.h\"\n");
    write("engine/high/High.h", "#pragma once\n");
    write("engine/low/Bad.cpp", "#include \"engine/low/Low.h\"\n\n#include \"engine/high/High.h\"\n");
    write("game/sub/Thing.cpp", "#include \"engine/low/Low.h\"\n");
    write("game/core/Singleton.h", "#pragma once\n");
    write("game/core/README.md", "Depends on engine/.\n");
    write("game/core/Core.cpp", "#include \"engine/high/High.h\"\n#include \"game/sub/Thing.h\"\n");

    EXPECT_EQ(Lines(CheckLayering(root)),
              "engine/low/Bad.cpp:3 includes engine/high/High.h, which engine/low/README.md does not list under "
              "\"Depends on\"\n"
              "game/core/Core.cpp:2 includes game/sub/Thing.h, which game/core/README.md does not list under "
              "\"Depends on\"\n"
              "game/sub has no README.md: add one that says what the folder holds and what it depends on (a "
              "\"Depends on ...\" sentence)\n");
    fs::remove_all(root);
}

}  // namespace

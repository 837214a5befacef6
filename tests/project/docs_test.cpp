// The documents a reader follows: every link in README.md, ARCHITECTURE.md and the folder
// READMEs names a file of the repository (a clone has nothing outside it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Docs, EveryLinkInTheReadmesNamesAFileOfTheRepository) {
    const fs::path root = SNOOZE_SOURCE_DIR;
    std::vector<fs::path> docs = {root / "README.md", root / "ARCHITECTURE.md"};
    for (const char* tree : {"engine", "game", "app", "tools", "assets", "tests", "bench"})
        if (fs::is_directory(root / tree))
            for (const auto& e : fs::recursive_directory_iterator(root / tree))
                if (e.path().filename() == "README.md") docs.push_back(e.path());
    ASSERT_TRUE(fs::exists(root / "ARCHITECTURE.md"));
    static const std::regex kLink(R"(\]\(([^)\s#]+)[^)]*\))");
    int links = 0;
    for (const fs::path& doc : docs) {
        std::ifstream in(doc);
        std::stringstream text;
        text << in.rdbuf();
        // Code (fenced blocks and `spans`) holds brackets that are no links.
        static const std::regex kCode(R"(```[\s\S]*?```|`[^`\n]*`)");
        const std::string s = std::regex_replace(text.str(), kCode, "");
        for (std::sregex_iterator it(s.begin(), s.end(), kLink), last; it != last; ++it) {
            const std::string target = (*it)[1];
            if (target.find("://") != std::string::npos) continue;  // a web page, not a file
            ++links;
            const fs::path file = (doc.parent_path() / target).lexically_normal();
            const std::string rel = fs::relative(file, root).generic_string();
            EXPECT_TRUE(fs::exists(file) && !rel.starts_with(".."))
                << fs::relative(doc, root).generic_string() << " links to " << target
                << ", which is not in the repository";
        }
    }
    EXPECT_GT(links, 0);
}

}  // namespace

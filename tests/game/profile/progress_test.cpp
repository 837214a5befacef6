// The progress file beside the profile: what it keeps, and what a broken one costs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/profile/ProfileFile.h"
#include "game/profile/Progress.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder under the system temp directory, with the progress path derived
// from it. Tests put a file there through Save or WriteRaw, read it with Load, and count the
// set-aside copies beside it.
class ProgressFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("snooze-progress-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder name can repeat between runs, so leftovers of a run that never reached
        // TearDown must go first.
        fs::remove_all(folder);
        file = progress_file::ProgressPath(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void WriteRaw(const std::string& text) {
        // An ofstream does not create folders; without this the write would fail silently.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    int BrokenCopies() const {
        int n = 0;
        // The iterator throws when the folder is missing, so call this only after WriteRaw.
        for (auto& e : fs::directory_iterator(file.parent_path()))
            if (e.path().filename().string().rfind("Progress.json.broken-", 0) == 0) ++n;
        return n;
    }
    fs::path folder, file;
};

TEST_F(ProgressFileTest, AMissingFileIsAFreshStartAndASavedOneReadsBack) {
    Progress fresh = progress_file::Load(file);
    EXPECT_FALSE(fresh.hasLainDown);
    EXPECT_TRUE(fresh.propsBought.empty());

    Progress p;
    p.hasLainDown = true;
    p.propsBought = {true, false, false, false, false, true, false};
    p.propsNum = {300, 0, 0, 0, 0, 2, 0};
    ASSERT_TRUE(progress_file::Save(file, p));
    Progress back = progress_file::Load(file);
    EXPECT_TRUE(back.hasLainDown);
    EXPECT_EQ(back.propsBought, p.propsBought);
    EXPECT_EQ(back.propsNum, p.propsNum);
    EXPECT_EQ(progress_file::Write(back), progress_file::Write(p));
}

TEST_F(ProgressFileTest, UnusableFilesAreKeptAsideAndOddKeysFallBackAlone) {
    struct Case {
        const char* text;
        bool keptAside;
        bool hasLainDown;
        size_t props;
    };
    // Text that is not a JSON object is set aside whole. Inside an object a bad key costs only
    // itself, but the two prop lists stand or fall together: lengths 1 and 2 load as two empty
    // lists while HasLainDown stays true.
    const Case cases[] = {
        {"not json", true, false, 0},
        {"[1,2]", true, false, 0},
        {"null", true, false, 0},
        {R"({"HasLainDown": "yes"})", false, false, 0},
        {R"({"HasLainDown": true, "PropsBought": [true], "PropsNum": [1, 2]})", false, true, 0},
        {R"({"HasLainDown": true, "PropsBought": [true], "PropsNum": ["x"]})", false, true, 0},
        {R"({"HasLainDown": true, "Later": {"a": 1}, "PropsBought": [true], "PropsNum": [5]})", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Copies set aside by an earlier case would otherwise be counted again here.
        fs::remove_all(folder);
        WriteRaw(c.text);
        Progress p = progress_file::Load(file);
        EXPECT_EQ(p.hasLainDown, c.hasLainDown);
        EXPECT_EQ(p.propsBought.size(), c.props);
        EXPECT_EQ(p.propsNum.size(), c.props);
        EXPECT_EQ(BrokenCopies(), c.keptAside ? 1 : 0);
    }
}

}  // namespace

// The sandbox's live table reload (`snooze-tool sandbox --watch`), played on a phone: a balance
// file changed on disk during a match is read and named at once, and its numbers are used from
// the next match on; a file with errors is refused by name and the next match keeps the tables
// in use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/assets/AssetStore.h"
#include "game/core/MessageManager.h"
#include "game/sandbox/AutopilotStrategies.h"
#include "kit/PhoneMatch.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The shipped data folder copied, so the test can edit its tables.
struct DataCopy {
    fs::path root = fs::temp_directory_path() / ("snooze-watch-" + std::to_string(::getpid()));
    DataCopy() {
        fs::remove_all(root);
        fs::copy(SNOOZE_TEST_ASSETS, root, fs::copy_options::recursive);
    }
    ~DataCopy() { fs::remove_all(root); }
    fs::path table(const char* name) const { return root / "Config" / name; }
};

class TableReload : public testing::Test {
protected:
    DataCopy data;
    std::optional<testkit::PhoneMatch> match;

    void SetUp() override {
        MatchSandbox::Options o;
        o.endless = true;
        o.seed = 1;
        o.watchTables = true;
        match.emplace(o);
        eng::AssetStore::Get().SetRoot(data.root);  // before the driver's first frame reads the tables
        match->driver().traceEvery = 0.5;           // door health lines
        MatchSandbox::AddAutopilot(match->driver().gameObject(), MatchSandbox::Strategy::Passive);
        ASSERT_TRUE(match->Open());
    }

    // The index of the first event at or after `from` that matches `pattern`, else -1.
    int Find(const std::string& pattern, size_t from = 0) const {
        const std::regex re(pattern);
        const auto& ev = match->events();
        for (size_t i = from; i < ev.size(); ++i)
            if (std::regex_search(ev[i].what, re)) return static_cast<int>(i);
        return -1;
    }
    bool StepUntilEvent(const std::string& pattern, float seconds, size_t from = 0) {
        return match->phone().StepUntil([&] { return Find(pattern, from) >= 0; }, seconds);
    }
    // Ends the match as lost; the autopilot takes the plain reward, which opens the next one.
    void NextMatch() {
        const int before = match->driver().MatchCount();
        MessageManager::Ins().BroadCast(LocalMsg::GameOver, false);
        ASSERT_TRUE(match->phone().StepUntil([&] { return match->driver().MatchCount() > before; }, 15));
    }
};

TEST_F(TableReload, AChangedFileAppliesFromTheNextMatchAndABrokenOneIsRefusedByName) {
    const fs::path all = data.table("AllData.csv");
    const std::string shipped = ReadAll(all);
    ASSERT_NE(shipped.find("Door,纸门,0,房门的初始耐久,30,"), std::string::npos);
    const std::regex doorRow("(Door,纸门,0,[^,]*,[^,]*,)([0-9]+)");
    ASSERT_TRUE(match->phone().StepUntil([&] { return Find(R"(^health door \d+ room \d+ \d+ \d+$)") >= 0; }, 2));

    // A stronger bare door, saved during the match: read and named now, used from the next match.
    WriteAll(all, std::regex_replace(shipped, doorRow, "$01777"));
    ASSERT_TRUE(StepUntilEvent("^tables-read AllData.csv$", 3)) << "the change is noticed within a look or two";
    EXPECT_GE(Find("^tip 已更新 AllData.csv，下局生效$"), 0) << "a tip names the file";
    const size_t read = match->events().size();
    match->phone().StepSeconds(1);
    EXPECT_LT(Find(" 777 777$"), 0) << "the match under way keeps its tables";
    NextMatch();
    const int applied = Find("^tables-applied AllData.csv$", read);
    ASSERT_GE(applied, 0);
    ASSERT_TRUE(StepUntilEvent(R"(^health door \d+ room \d+ 777 777$)", 2, static_cast<size_t>(applied)))
        << "the next match's doors start at the new health";

    // A letter where a number belongs: refused by name, the next match keeps 777.
    WriteAll(all, std::regex_replace(shipped, doorRow, "$01seven"));
    ASSERT_TRUE(StepUntilEvent("^tables-refused AllData.csv ", 3));
    const std::string refused = match->events()[static_cast<size_t>(Find("^tables-refused AllData.csv "))].what;
    EXPECT_NE(refused.find("AllData.csv:"), std::string::npos) << "the line that is wrong: " << refused;
    EXPECT_GE(Find("^tip AllData.csv 有错，未采用$"), 0);
    const size_t before = match->events().size();
    NextMatch();
    EXPECT_LT(Find("^tables-applied", before), 0);
    EXPECT_TRUE(StepUntilEvent(R"(^health door \d+ room \d+ 777 777$)", 2, before)) << "the tables in use stay";
}

}  // namespace

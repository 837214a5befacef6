// The whole game, as its own program runs it: snooze-siege --headless --demo in a data folder of
// the test's own, from the loading screen through the main menu, matchmaking, a match on the
// autopilot and its game-over screen back to the main menu, read from the lines it prints; the
// profile it saves is read back by the next start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/DataFolders.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMain.h"
#include "game/builds/Special_obj.h"
#include "game/config/ConfigTools.h"
#include "game/core/PanelParts.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/Pre_PropData.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/Progress.h"
#include "game/ui/menu/LoadMainPanel.h"
#include "game/ui/menu/SpecialShopPanel.h"
#include "game/world/DataCenter.h"
#include "kit/DrawnText.h"
#include "kit/FreshServices.h"
#include "kit/Panels.h"
#include "kit/Phone.h"
#include "kit/ProfileFolder.h"
#include "kit/TenSkins.h"
#include "kit/ToolRun.h"

namespace {

namespace fs = std::filesystem;

using Line = testkit::TimedLine;

class WholeGame : public ::testing::Test {
protected:
    static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    testkit::ToolRun Play(const std::string& args) {
        return testkit::RunGame(args, fmt::format("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='{}' "
                                                  "SNOOZE_ASSETS_DIR='{}'",
                                                  home.string(), SNOOZE_TEST_ASSETS));
    }
    std::shared_ptr<PlayerData> SavedProfile() const {
        const fs::path file = profile_file::ProfilePath(home / "snooze-siege");
        if (!fs::exists(file)) return nullptr;
        return profile_file::Load(file);
    }

    /// The demo went the whole way, in this order; returns the coins of its reward.
    static int ExpectWholeWay(const std::vector<Line>& lines, const std::string& out) {
        const std::vector<std::string> milestones = {"screen LoadPanel", "screen MainPanel", "screen MatePanel",
                                                     "screen GamePanel", "gameover",         "reward",
                                                     "screen MainPanel", "demo done"};
        size_t next = 0;
        double last = -1;
        int coins = -1;
        for (const Line& l : lines) {
            EXPECT_GE(l.t, last) << "the times go forward: " << l.what;
            last = l.t;
            if (next < milestones.size() && l.what.rfind(milestones[next], 0) == 0) {
                if (milestones[next] == "reward") coins = std::stoi(l.what.substr(7));
                ++next;
            }
        }
        EXPECT_EQ(next, milestones.size())
            << "stopped before: " << (next < milestones.size() ? milestones[next] : "") << "\n"
            << out;
        return coins;
    }
    /// Two runs in a row of one mode: the first run's save is the second run's start.
    void TwiceInARow(const char* mode, double search) {
        int coins = 0;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(testing::Message() << "run " << run);
            const testkit::ToolRun r = Play(fmt::format("--headless --demo --strategy passive {}", mode));
            ASSERT_EQ(r.status, 0) << r.out;
            const std::vector<Line> lines = testkit::TimedLines(r.out);
            const int reward = ExpectWholeWay(lines, r.out);
            // Ready is pressed at once: the match comes on matchmaking's seventh tick (endless: second).
            EXPECT_NEAR(SearchSeconds(lines), search, 0.05);
            ASSERT_GT(reward, 0);
            // The first start of a new profile takes the daily reward; the second, the same day,
            // finds it taken in the saved profile.
            const bool daily =
                std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.what == "screen LogPanel"; });
            EXPECT_EQ(daily, run == 1);
            auto saved = SavedProfile();
            ASSERT_NE(saved, nullptr) << "the profile is saved";
            if (run == 1) EXPECT_GE(saved->ComMoney, reward);
            else EXPECT_EQ(saved->ComMoney, coins + reward) << "the first run's coins and this run's reward";
            coins = saved->ComMoney;
            EXPECT_GT(saved->Score, 0) << "the best wave is kept";
        }
    }
    /// Seconds of game time from the matchmaking screen to the match.
    static double SearchSeconds(const std::vector<Line>& lines) {
        double mate = -1;
        for (const Line& l : lines) {
            if (l.what == "screen MatePanel") mate = l.t;
            if (l.what == "screen GamePanel" && mate >= 0) return l.t - mate;
        }
        return -1;
    }

    testkit::ProfileFolder folder{"snooze-whole-" + Name()};
    const fs::path& home = folder.path();
};

TEST_F(WholeGame, NormalModeTwiceInARowFromStartToTheMenuKeepsTheProfile) { TwiceInARow("", 7); }
TEST_F(WholeGame, EndlessModeTwiceInARowFromStartToTheMenuKeepsTheProfile) { TwiceInARow("--endless", 2); }

// The special shop's building item bought in one run of the game, the game closed, and the next
// run's match places the building when the player lies down; the kept prop is then used up.
TEST_F(WholeGame, APropBoughtBeforeARestartWorksInTheNextMatch) {
    const fs::path data = home / "snooze-siege";
    {
        // The first run, played here on a phone: a player who has had today's reward, with the
        // coins for the building item (350).
        testkit::FreshServices();
        TimeManager::Ins().UseGameClock();
        eng::DataFolders::SetPersistent(data);
        const auto today = eng::LocalClock::Today();
        PlayerData p;
        p.ComMoney = 400;
        p.Day = static_cast<int>(static_cast<unsigned>(today.day()));
        p.Month = static_cast<int>(static_cast<unsigned>(today.month()));
        p.IsGetDay = true;
        p.WarNum = std::make_shared<std::vector<bool>>(10, true);
        p.ListRoleSkinS = testkit::TenSkins();
        ASSERT_TRUE(profile_file::Save(profile_file::ProfilePath(data), &p));

        testkit::Phone phone;
        ASSERT_NE(eng::Instantiate(GameMain::kMainScene), nullptr);
        UiManager::Ins().ResetForTests();
        phone.Step();
        auto panel = [](PanelName name) { return testkit::LoadedPanel(name); };
        auto tap = [&phone](eng::Transform* t) {
            ASSERT_NE(t, nullptr);
            phone.Tap(testkit::CentreOf(*t->gameObject().GetComponent<eng::RectTransform>()));
        };
        auto* load = dynamic_cast<LoadMainPanel*>(panel(PanelName::LoadPanel));
        ASSERT_NE(load, nullptr);
        ASSERT_TRUE(phone.StepUntil([load] { return load->Ready(); }, 9));
        tap(load->transform().FindDeep("btn_Start"));
        ASSERT_TRUE(phone.StepUntil([] { return ConfigTools::Ins().isReady; }, 10));
        ASSERT_NE(panel(PanelName::MainPanel), nullptr);
        tap(panel(PanelName::MainPanel)->transform().FindDeep("btn_shop"));
        auto* shop = dynamic_cast<SpecialShopPanel*>(panel(PanelName::SpecialShopPanel));
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->Entries().size(), 7u);
        // The last item is below the screen's edge: the list is scrolled up to it with a finger.
        phone.Drag(1, {360, 1100}, {360, 500}, 20);
        phone.FingerUp(1);
        phone.StepSeconds(1);
        const eng::Vec2 at = testkit::CentreOf(*shop->Entries()[6]->GetButton()->GetComponent<eng::RectTransform>());
        ASSERT_LT(at.y, 1200) << "scrolled into view";
        tap(&shop->Entries()[6]->GetButton()->transform());
        phone.Step();
        if (const char* d = std::getenv("SNOOZE_TEST_SHOTS"))
            phone.Screen().Save(std::string(d) + "/shop-after-buy.png");
        const Progress kept = progress_file::Load(progress_file::ProgressPath(data));
        ASSERT_EQ(kept.propsBought.size(), 7u) << "the prop is on disk at once";
        EXPECT_TRUE(kept.propsBought[6]);
        auto saved = profile_file::Load(profile_file::ProfilePath(data));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->ComMoney, 50) << "and so are the coins it cost";
    }  // the game closes, and its claim on the profile goes with its process
    testkit::FreshServices();
    eng::DataFolders::SetPersistent({});

    const testkit::ToolRun r = Play("--headless --demo --strategy passive");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<Line> lines = testkit::TimedLines(r.out);
    ExpectWholeWay(lines, r.out);
    std::optional<Line> sit, prop, built;
    for (const Line& l : lines) {
        if (!sit && l.what.rfind("sit ", 0) == 0) sit = l;
        if (!prop && l.what.rfind("prop ", 0) == 0) prop = l;
        if (!built && l.what.rfind("build random ", 0) == 0) built = l;
    }
    ASSERT_TRUE(sit && prop && built) << r.out;
    EXPECT_EQ(prop->what.substr(0, 7), "prop 6 ") << "the building item's slot";
    EXPECT_NEAR(prop->t, sit->t, 0.05) << "when the player lies down";
    EXPECT_NEAR(built->t, sit->t, 0.05);
    const std::string room = sit->what.substr(4);
    EXPECT_EQ(built->what.substr(built->what.size() - room.size()), room) << "in the player's room";
    EXPECT_FALSE(PropsWaiting(progress_file::Load(progress_file::ProgressPath(data)))) << "used up";
    auto after = SavedProfile();
    ASSERT_NE(after, nullptr);
    EXPECT_GT(after->ComMoney, 50) << "the coins left after the purchase, and the match's reward";
}

TEST_F(WholeGame, TheDemoPlaysToTheMenuOnACopiedDataFolderOfBrokenPicturesAndSounds) {
    // Every shipped picture spoilt one of four ways (an empty SVG crashed the game at start) and
    // every sound garbage: each is refused by name, a placeholder drawn, and the game plays on.
    const fs::path assets = home / "assets";
    fs::copy(SNOOZE_TEST_ASSETS, assets, fs::copy_options::recursive);
    const std::string spoilt[] = {"", "<html>no picture</html>",
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8192\" height=\"8192\"/>",
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect"};
    int pictures = 0, sounds = 0;
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        if (!e.is_regular_file()) continue;
        if (e.path().extension() == ".svg")
            std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << spoilt[pictures++ % 4];
        else if (e.path().extension() == ".wav" || e.path().extension() == ".ogg")
            std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << "RIFF not really a wave" << sounds++;
    }
    ASSERT_GT(pictures, 100);
    ASSERT_GT(sounds, 5);
    const testkit::ToolRun r = testkit::RunGame(
        "--headless --demo --strategy passive",
        fmt::format("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='{}' SNOOZE_ASSETS_DIR='{}'",
                    home.string(), assets.string()));
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 3000);
    ExpectWholeWay(testkit::TimedLines(r.out), r.out.substr(0, 3000));
    for (const char* says : {"refused: the file is empty", "refused: not an SVG", "refused: not a WAV file"})
        EXPECT_NE(r.out.find(says), std::string::npos) << says;
}

TEST_F(WholeGame, AScriptPlaysFromTheFirstFrame) {
    // A tap where the loading screen's start button sits: on frame 480 (8 s) it reads 知道了 and
    // opens the main menu; on frame 300 (5 s) it is still counting and does nothing.
    struct Case {
        int frame;
        bool menu;
    };
    for (const Case c : {Case{480, true}, Case{300, false}}) {
        SCOPED_TRACE(c.frame);
        const fs::path script = home / "tap.txt";
        std::ofstream(script) << c.frame << " tap 360 906\n";
        const testkit::ToolRun r = Play(fmt::format("--headless --seconds 9 --script '{}'", script.string()));
        ASSERT_EQ(r.status, 0) << r.out;
        std::optional<double> menuAt;
        for (const Line& l : testkit::TimedLines(r.out))
            if (l.what == "screen MainPanel") menuAt = l.t;
        EXPECT_EQ(menuAt.has_value(), c.menu) << r.out;
        if (menuAt) {
            EXPECT_NEAR(*menuAt, (c.frame + 1) / 60.0, 0.05) << "a tap takes effect on the frame after it";
        }
    }
}

TEST_F(WholeGame, ABadStrategyOrScriptIsRefusedBeforeAnythingRuns) {
    const testkit::ToolRun strategy = Play("--headless --demo --strategy sleepwalk");
    EXPECT_EQ(strategy.status, 2) << strategy.out;
    EXPECT_NE(strategy.out.find("unknown strategy 'sleepwalk'"), std::string::npos) << strategy.out;
    const testkit::ToolRun script = Play("--headless --script /no/such/file");
    EXPECT_EQ(script.status, 2) << script.out;
    EXPECT_NE(script.out.find("--script"), std::string::npos) << script.out;
    EXPECT_FALSE(fs::exists(profile_file::ProfilePath(home / "snooze-siege")));
}

}  // namespace

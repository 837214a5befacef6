// A new player's first match and the ones after it: the guidance toward a free room and a tile
// to build on (shown until the player has once lain down, remembered in MyData/Progress.json),
// the alarm when the player's door breaks, and the game-over screen's story of the match.
// Played as the sandbox plays it: its event lines, or a Phone fed with the autopilot's thumb.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/DataFolders.h"
#include "engine/ui/RectTransform.h"
#include "game/builds/Door_D.h"
#include "game/builds/Floor_F.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/Progress.h"
#include "game/roles/RoleManager.h"
#include "game/ui/match/GameOverPanel.h"
#include "game/ui/match/MatchGuide.h"
#include "game/world/DataCenter.h"
#include "kit/DrawnText.h"
#include "kit/PhoneMatch.h"
#include "kit/ProfileFolder.h"
#include "kit/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using Line = testkit::TimedLine;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int IndexOf(const std::vector<Line>& lines, const std::string& prefix, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)].what.rfind(prefix, 0) == 0) return i;
    return -1;
}

/// A data folder of the test's own, so "first match" means a fresh profile.
struct OwnHome {
    testkit::ProfileFolder folder{"snooze-first-match"};
    const fs::path& root = folder.path();
};

TEST(FirstMatchLines, HintsOnAFreshProfileOnlyAndTheAlarmWhenThePlayersDoorBreaks) {
    OwnHome home;
    const std::string env = "SNOOZE_ASSETS_DIR='" SNOOZE_TEST_ASSETS "' XDG_DATA_HOME='" + home.root.string() + "'";
    // A player who never builds: the waves break the door, then the game is lost (well before 400 s).
    const auto first = testkit::RunTool("sandbox --headless --autopilot passive --seconds 400", env);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::vector<Line> lines = testkit::TimedLines(first.out);
    const int bedHint = IndexOf(lines, "hint bed"), sit = IndexOf(lines, "sit "),
              buildHint = IndexOf(lines, "hint build");
    ASSERT_GE(sit, 0) << first.out;
    EXPECT_GE(bedHint, 0);
    EXPECT_LT(bedHint, sit) << "the way to a bed is shown before lying down";
    EXPECT_LT(lines[static_cast<size_t>(bedHint)].t, 0.5);
    ASSERT_GT(buildHint, sit);
    EXPECT_NEAR(lines[static_cast<size_t>(buildHint)].t, lines[static_cast<size_t>(sit)].t, 0.1);
    EXPECT_EQ(IndexOf(lines, "hint ", buildHint + 1), -1) << "each hint once";

    // "sit <id> room <n>": the player's room; its door's break is told, then the alarm.
    const std::string room = lines[static_cast<size_t>(sit)].what.substr(4);
    const int alarm = IndexOf(lines, "alarm door");
    ASSERT_GT(alarm, 0) << first.out;
    EXPECT_EQ(lines[static_cast<size_t>(alarm - 1)].what, "door-broken " + room);
    EXPECT_EQ(lines[static_cast<size_t>(alarm - 1)].t, lines[static_cast<size_t>(alarm)].t);
    // The run goes on past the game over (the autopilot takes the reward and plays again), so
    // the rest of this match is what lies before its game over.
    const int gameOver = IndexOf(lines, "gameover lost", alarm);
    ASSERT_GE(gameOver, 0) << first.out;
    const int secondAlarm = IndexOf(lines, "alarm door", alarm + 1);
    EXPECT_TRUE(secondAlarm == -1 || secondAlarm > gameOver) << "only the player's own door sounds it";

    const fs::path progress = home.root / "snooze-siege" / "sandbox" / "MyData" / "Progress.json";
    EXPECT_NE(ReadAll(progress).find("\"HasLainDown\": true"), std::string::npos) << ReadAll(progress);

    // The same profile's next match: no guidance.
    const auto second = testkit::RunTool("sandbox --headless --autopilot --seconds 10", env);
    ASSERT_EQ(second.status, 0) << second.out;
    const std::vector<Line> again = testkit::TimedLines(second.out);
    EXPECT_GE(IndexOf(again, "sit "), 0) << second.out;
    EXPECT_EQ(IndexOf(again, "hint "), -1) << second.out;
}

// A match on a Phone with a profile folder of its own; `remembered` writes the progress of a
// player who has lain down before, `bestWave` a profile with that best wave.
class FirstMatchScreen : public ::testing::Test {
protected:
    struct Folder {
        Folder(bool remembered, int bestWave) {
            eng::DataFolders::SetPersistent(home.root);
            if (bestWave > 0) {
                PlayerData profile;
                profile.Score = bestWave;
                EXPECT_TRUE(profile_file::Save(profile_file::ProfilePath(home.root), &profile));
            }
            if (!remembered) return;
            Progress p;
            p.hasLainDown = true;
            fs::create_directories(home.root / "MyData");
            std::ofstream(home.root / "MyData" / "Progress.json") << progress_file::Write(p);
        }
        OwnHome home;
    };
    explicit FirstMatchScreen(bool remembered = false, int bestWave = 0) : folder(remembered, bestWave) {}
    void SetUp() override { ASSERT_TRUE(match.Open()); }

    testkit::Phone& phone() { return match.phone(); }
    MatchGuide* Guide() const {
        auto& panels = UiManager::Ins().uidic;
        auto it = panels.find(PanelName::GamePanel);
        return it != panels.end() && it->second ? it->second->GetComponent<MatchGuide>() : nullptr;
    }
    void WalkToBed() {
        match.driver().gameObject().AddComponent<MatchSandbox::Autopilot>();
        ASSERT_TRUE(phone().StepUntil([this] { return match.PlayerLying(); }, 29));
    }
    int Hints() const {
        int n = 0;
        for (const auto& e : match.events()) n += e.what.rfind("hint ", 0) == 0;
        return n;
    }

    Folder folder;
    testkit::PhoneMatch match;
};

TEST_F(FirstMatchScreen, AnArrowAndAGlowingDoorwayLeadToAFreeRoomThenAnArrowToATileToBuildOn) {
    phone().Step(3);
    MatchGuide* guide = Guide();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->ArrowShown());
    ASSERT_TRUE(guide->GlowShown());
    EXPECT_TRUE(match.First("hint bed"));
    // The arrow is drawn where it stands: gold on the screen.
    eng::Transform* arrow = UiManager::Ins().uidic[PanelName::GamePanel]->transform().FindDeep("img_GuideArrow");
    ASSERT_NE(arrow, nullptr);
    const eng::Vec2 at = testkit::CentreOf(*arrow->gameObject().GetComponent<eng::RectTransform>());
    EXPECT_GT(phone().Screen().Count(static_cast<int>(at.x) - 20, static_cast<int>(at.y) - 20, 40, 40,
                                     [](testkit::Pixel p) { return p.r > 200 && p.g > 150 && p.b < 120; }),
              150);
    // The glow stands in the open doorway of a room with its bed still free.
    eng::GameObject* room = guide->GuidedRoom();
    ASSERT_NE(room, nullptr);
    Door_D* door = room->transform().Find("Door")->gameObject().GetComponent<Door_D>();
    ASSERT_FALSE(door->IsClose());
    const eng::Vec2 d = guide->GlowAt() - door->GapPosition();
    EXPECT_LT(d.x * d.x + d.y * d.y, 1e-4f);

    WalkToBed();
    phone().Step(2);
    EXPECT_FALSE(guide->ArrowShown()) << "gone once lying down";
    EXPECT_FALSE(guide->GlowShown());
    EXPECT_TRUE(CurrentProgress().hasLainDown);
    EXPECT_NE(ReadAll(folder.home.root / "MyData" / "Progress.json").find("\"HasLainDown\": true"), std::string::npos);
    ASSERT_TRUE(guide->BuildHintShown());
    Floor_F* tile = guide->HintedTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->BuildSpotShown()) << "it points at a free tile of the player's room";
    EXPECT_EQ(tile->transform().parent(), &DataCenter::Ins().CityPlayer->transform());
    EXPECT_TRUE(match.First("hint build"));
    phone().StepSeconds(MatchGuide::kBuildHintSeconds + 0.2f);
    EXPECT_FALSE(guide->BuildHintShown()) << "and it goes by itself";
    EXPECT_EQ(Hints(), 2);
}

class LaterMatchScreen : public FirstMatchScreen {
protected:
    LaterMatchScreen() : FirstMatchScreen(true) {}
};

TEST_F(LaterMatchScreen, APlayerWhoHasLainDownBeforeGetsNoGuidance) {
    phone().Step(3);
    MatchGuide* guide = Guide();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->ArrowShown());
    EXPECT_FALSE(guide->GlowShown());
    WalkToBed();
    phone().Step(3);
    EXPECT_FALSE(guide->BuildHintShown());
    EXPECT_EQ(Hints(), 0);
}

class GameOverStory : public FirstMatchScreen {
protected:
    explicit GameOverStory(int bestWave = 0) : FirstMatchScreen(false, bestWave) {}
    GameOverPanel* Panel() const {
        auto& panels = UiManager::Ins().uidic;
        auto it = panels.find(PanelName::GameOverPanel);
        return it != panels.end() ? dynamic_cast<GameOverPanel*>(it->second.get()) : nullptr;
    }
    bool Over() const { return Panel() && Panel()->Shown(); }
    bool Drawn(const std::string& text) const {
        for (const std::string& t : testkit::DrawnTexts(&Panel()->gameObject()))
            if (t == text) return true;
        return false;
    }
};

TEST_F(GameOverStory, ALossInTheCountdownTellsTheEarthquakeTheWaveAndTheTimeWithoutARecord) {
    ASSERT_TRUE(phone().StepUntil([this] { return Over(); }, 32)) << "no bed, no match";
    phone().Step();
    GameOverPanel* p = Panel();
    EXPECT_EQ(p->WaveText(), "到达波次：1");
    EXPECT_EQ(p->MatchTimeText(), "本局用时：0:30");
    EXPECT_EQ(p->ReasonText(), "地震吞噬了你");
    EXPECT_FALSE(p->RecordShown()) << "no wave came";
    for (const char* t : {"到达波次：1", "本局用时：0:30", "地震吞噬了你"}) EXPECT_TRUE(Drawn(t)) << t;
    EXPECT_FALSE(Drawn("新纪录"));
}

class GameOverAfterBest : public GameOverStory {
protected:
    GameOverAfterBest() : GameOverStory(1) {}
};

TEST_F(GameOverAfterBest, AMatchPastTheProfilesBestWaveIsANewRecord) {
    ASSERT_NE(DataCenter::Ins().player_data, nullptr);
    ASSERT_EQ(DataCenter::Ins().player_data->Score, 1) << "the profile written before the match";
    WalkToBed();
    ASSERT_TRUE(phone().StepUntil([this] { return match.First("wave").has_value(); }, 60));
    phone().StepSeconds(1);
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, false);  // as the sandbox's --send-at lost
    ASSERT_TRUE(phone().StepUntil([this] { return Over(); }, 2));
    GameOverPanel* p = Panel();
    EXPECT_EQ(p->WaveText(), "到达波次：2");
    EXPECT_EQ(p->MatchTimeText(), "本局用时：0:58");
    EXPECT_TRUE(p->RecordShown());
    EXPECT_TRUE(Drawn("新纪录"));
    EXPECT_EQ(p->ReasonText(), "") << "the door held: nothing to blame";
}

}  // namespace

// Matchmaking, played from the main menu on a Phone: the slots filling once a second, the map
// built on its tick, ready and back, the endless view. Timed actions run on the game's clock, as
// in every headless run, so a second of frames is a second of matchmaking.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/DataFolders.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMain.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/ProfileFile.h"
#include "game/roles/RoleManager.h"
#include "game/ui/menu/LoadMainPanel.h"
#include "game/ui/menu/MatePanel.h"
#include "game/world/DataCenter.h"
#include "kit/DrawnText.h"
#include "kit/FreshServices.h"
#include "kit/Phone.h"
#include "kit/ProfileFolder.h"
#include "kit/TenSkins.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

UiBase* Loaded(PanelName name) {
    auto& panels = UiManager::Ins().uidic;
    auto it = panels.find(name);
    return it != panels.end() ? it->second.get() : nullptr;
}
bool Drawn(PanelName name) {
    UiBase* p = Loaded(name);
    return p && p->_canvasGroup && p->_canvasGroup->alpha > 0 && testkit::IsDrawn(&p->gameObject());
}
bool Shows(eng::Image* img, const std::string& sprite) {
    return img && img->sprite && img->sprite == ResManager::Ins().MyLoad<eng::Sprite>(sprite, ResFile::Img);
}

class Matchmaking : public ::testing::Test {
protected:
    void SetUp() override {
        folder.UseAsPersistent();
        // A profile that has had today's daily reward: the menu opens no daily login panel.
        eng::LocalClock::SetFixed(eng::LocalDateTime{year{2027} / March / 10, 9, 0, 0});
        PlayerData p;
        p.Day = 10;
        p.Month = 3;
        p.IsGetDay = true;
        p.WarNum = std::make_shared<std::vector<bool>>(10, true);
        p.ListRoleSkinS = testkit::TenSkins();
        ASSERT_TRUE(profile_file::Save(profile_file::ProfilePath(profileDir), &p));
        TimeManager::Ins().UseGameClock();
    }
    void TearDown() override {
        eng::LocalClock::SetFixed(std::nullopt);
        eng::DataFolders::SetPersistent({});
    }

    /// Start, the loading screen, the main menu (with `endless` the mode chooser first), start:
    /// the matchmaking screen.
    void StartToMatchmaking(bool endless = false) {
        testkit::FreshServices();
        TimeManager::Ins().UseGameClock();
        ASSERT_NE(eng::Instantiate(GameMain::kMainScene), nullptr);
        UiManager::Ins().ResetForTests();  // the new scene's canvas; no panel of an earlier test
        phone.Step();
        auto* load = dynamic_cast<LoadMainPanel*>(Loaded(PanelName::LoadPanel));
        ASSERT_NE(load, nullptr);
        ASSERT_TRUE(phone.StepUntil([load] { return load->Ready(); }, 8));
        TapOn(PanelName::LoadPanel, "btn_Start");
        ASSERT_TRUE(phone.StepUntil([] { return Drawn(PanelName::MainPanel); }, 1));
        if (endless) {
            TapOn(PanelName::MainPanel, "btn_pattern");
            TapOn(PanelName::MainPanel, "tog_endless");
            TapOn(PanelName::MainPanel, "btn_close");
        }
        OpenFromMenu();
    }
    /// The main menu's start button (the tables are in by now).
    void OpenFromMenu() {
        TapOn(PanelName::MainPanel, "btn_start");
        phone.Step();
        mate = dynamic_cast<MatePanel*>(Loaded(PanelName::MatePanel));
        ASSERT_NE(mate, nullptr);
        ASSERT_TRUE(Drawn(PanelName::MatePanel));
        ASSERT_EQ(mate->Timer(), 0);
    }
    void TapOn(PanelName panel, const char* name) {
        UiBase* p = Loaded(panel);
        eng::Transform* t = p ? p->transform().FindDeep(name) : nullptr;
        auto* rect = t ? t->gameObject().GetComponent<eng::RectTransform>() : nullptr;
        ASSERT_NE(rect, nullptr) << name;
        phone.Tap(testkit::CentreOf(*rect));
    }
    /// Steps until the screen has ticked `n` times (a tick a second: a little more than the time left).
    bool StepToTick(int n) {
        return phone.StepUntil([this, n] { return mate->Timer() >= n; }, static_cast<float>(n - mate->Timer()) + 0.5f);
    }
    bool BackDrawn() {
        eng::Transform* t = mate->transform().FindDeep("btn_Back");
        return t && testkit::IsDrawn(&t->gameObject());
    }
    int FilledSlots() const {
        int n = 0;
        for (int i = 0; i < MatePanel::kSlots; ++i)
            if (i != MatePanel::kPlayerSlot && mate->SlotName(i) != "等待...") ++n;
        return n;
    }
    /// Every rival slot waits again: the empty picture and "等待...".
    void ExpectEmptySlots() {
        for (int i = 0; i < MatePanel::kSlots; ++i) {
            if (i == MatePanel::kPlayerSlot) continue;
            EXPECT_EQ(mate->SlotName(i), "等待...") << i;
            EXPECT_TRUE(Shows(mate->SlotImage(i), "icon_null")) << i;
        }
    }
    void Shot(const char* name) {
        if (const char* dir = std::getenv("SNOOZE_TEST_SHOTS")) phone.Screen().Save(std::string(dir) + "/" + name);
    }

    testkit::ProfileFolder folder{"snooze-mate"};
    const fs::path& profileDir = folder.path();
    testkit::Phone phone;
    MatePanel* mate = nullptr;
};

TEST_F(Matchmaking, ReadyAtOnceStillFillsSixSlotsOnSixTicksThenTheMatchStartsOnTheSeventh) {
    StartToMatchmaking();
    DataCenter& dc = DataCenter::Ins();
    const int musicBefore = dc.mainMusicInit;
    TapOn(PanelName::MatePanel, "btn_Ready");
    TapOn(PanelName::MatePanel, "btn_Ready");  // twice: the countdown sound counts both
    EXPECT_EQ(dc.mainMusicInit, musicBefore + 2);
    EXPECT_NE(std::find(testkit::DrawnTexts(&mate->gameObject()).begin(),
                        testkit::DrawnTexts(&mate->gameObject()).end(), "已就绪"),
              testkit::DrawnTexts(&mate->gameObject()).end());
    EXPECT_TRUE(Shows(mate->SlotImage(MatePanel::kPlayerSlot), "Role1"));
    EXPECT_FALSE(RoleManager::Ins().TrueWuJing);

    for (int tick = 1; tick <= 6; ++tick) {
        ASSERT_TRUE(StepToTick(tick));
        EXPECT_EQ(FilledSlots(), tick) << "one slot a second";
        EXPECT_EQ(static_cast<bool>(dc._grid), tick >= 5) << "the map is built after the fourth tick, tick " << tick;
        if (tick == 4) {
            int frames = 0;
            ASSERT_TRUE(phone.StepUntil([&] { return ++frames, static_cast<bool>(dc._grid); }, 0.9f))
                << "the map is in before the fifth tick";
            EXPECT_GT(frames, 5) << "built over several frames, not in the tick's";
        }
        EXPECT_EQ(BackDrawn(), tick < 4) << "no way back once the map is in, tick " << tick;
        EXPECT_EQ(Loaded(PanelName::GamePanel), nullptr) << "no match before the seventh tick, tick " << tick;
        phone.Step();  // drawn
        if (tick == 3) Shot("mate_filling.png");
        if (tick == 6) Shot("mate_full_ready.png");
    }

    // Full: one slot shows the monster and adds no face; the other five show the faces drawn.
    int monsters = 0;
    std::multiset<int> shown;
    for (int i = 0; i < MatePanel::kSlots; ++i) {
        if (i == MatePanel::kPlayerSlot) continue;
        if (mate->SlotName(i) == "怪") {
            ++monsters;
            EXPECT_TRUE(Shows(mate->SlotImage(i), "Monster1"));
            continue;
        }
        for (int face = 1; face <= 9; ++face)
            if (Shows(mate->SlotImage(i), "Role" + std::to_string(face))) shown.insert(face);
    }
    EXPECT_EQ(monsters, 1);
    EXPECT_EQ(mate->SlotName(0), "怪") << "the monster's slot is slot 0";
    ASSERT_EQ(dc.list_Head.size(), 5u);
    EXPECT_EQ(std::multiset<int>(dc.list_Head.begin(), dc.list_Head.end()), shown);

    ASSERT_TRUE(StepToTick(7));
    EXPECT_TRUE(Drawn(PanelName::GamePanel)) << "the match opens in the tick that ends the search";
    EXPECT_FALSE(Drawn(PanelName::MatePanel));
    ASSERT_EQ(dc.list_Head.size(), 6u);
    EXPECT_EQ(dc.list_Head.back(), 1) << "the player's skin comes last";
    EXPECT_FALSE(mate->Ticking());
    ExpectEmptySlots();
    phone.Step();
    Shot("mate_match_started.png");
}

TEST_F(Matchmaking, WithoutReadyTheScreenKeepsCountingWithTheMapInAndNoWayBackThenReadyStartsOnTheNextTick) {
    StartToMatchmaking();
    ASSERT_TRUE(StepToTick(12));
    std::vector<std::string> texts = testkit::DrawnTexts(&mate->gameObject());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "12"), texts.end()) << "the seconds go on counting";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "匹配中"), texts.end());
    EXPECT_EQ(Loaded(PanelName::GamePanel), nullptr);
    EXPECT_TRUE(DataCenter::Ins()._grid);
    EXPECT_FALSE(BackDrawn());
    EXPECT_EQ(DataCenter::Ins().list_Head.size(), 5u) << "waiting adds no faces";

    phone.StepSeconds(0.3f);
    TapOn(PanelName::MatePanel, "btn_Ready");
    EXPECT_EQ(Loaded(PanelName::GamePanel), nullptr);
    ASSERT_TRUE(StepToTick(13));
    EXPECT_TRUE(Drawn(PanelName::GamePanel));
}

// Back, at any moment it can be pressed, returns to the menu and never starts a match, even with
// ready pressed; a map already built goes with it, and the next search starts from empty slots.
TEST_F(Matchmaking, BackNeverStartsAMatchAndTheNextSearchStartsAfresh) {
    StartToMatchmaking();
    struct Case {
        int ticks;  // back after this many ticks (normal mode has no back from the fourth)
        bool ready;
    };
    std::set<int> faces;
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, false}, Case{3, true}}) {
        SCOPED_TRACE(testing::Message() << "back after " << c.ticks << " ticks, ready " << c.ready);
        if (c.ready) TapOn(PanelName::MatePanel, "btn_Ready");
        if (c.ticks > 0) {
            ASSERT_TRUE(StepToTick(c.ticks));
        }
        for (int face : DataCenter::Ins().list_Head) faces.insert(face);
        EXPECT_EQ(FilledSlots(), c.ticks);
        ASSERT_TRUE(BackDrawn());
        TapOn(PanelName::MatePanel, "btn_Back");
        EXPECT_TRUE(Drawn(PanelName::MainPanel));
        EXPECT_FALSE(Drawn(PanelName::MatePanel));
        EXPECT_FALSE(mate->Ticking());
        phone.StepSeconds(7.5f - static_cast<float>(c.ticks));  // past the tick that would have started it
        EXPECT_EQ(Loaded(PanelName::GamePanel), nullptr) << "going back never starts a match";
        EXPECT_FALSE(DataCenter::Ins()._grid);
        OpenFromMenu();
        ExpectEmptySlots();
        EXPECT_TRUE(DataCenter::Ins().list_Head.empty());
        EXPECT_EQ(mate->SlotName(MatePanel::kPlayerSlot), "我");
    }
    for (int face : faces) {
        EXPECT_TRUE(face >= 1 && face <= 9) << face;
    }
}

TEST_F(Matchmaking, ThreeSearchesInOneRunBackThenAStoppedMatchThenAnotherMatch) {
    StartToMatchmaking();
    // The first: back after two ticks.
    ASSERT_TRUE(StepToTick(2));
    TapOn(PanelName::MatePanel, "btn_Back");
    ASSERT_TRUE(Drawn(PanelName::MainPanel));

    // The second and the third: each plays to its match; the second is stopped from the match.
    for (int search = 2; search <= 3; ++search) {
        SCOPED_TRACE(testing::Message() << "search " << search);
        OpenFromMenu();
        TapOn(PanelName::MatePanel, "btn_Ready");
        ASSERT_TRUE(StepToTick(7)) << "the search ticks again";
        ASSERT_TRUE(Drawn(PanelName::GamePanel)) << "and its match opens";
        phone.StepSeconds(1);
        if (search == 3) break;
        TapOn(PanelName::GamePanel, "btn_Back");
        phone.Step();
        ASSERT_TRUE(Drawn(PanelName::MainPanel));
        EXPECT_FALSE(Drawn(PanelName::GamePanel));
    }
}

TEST_F(Matchmaking, BackWhileTheMapIsBuiltOrOnceItIsInDestroysIt) {
    // Only endless mode keeps its back button once the map is in.
    StartToMatchmaking(true);
    const size_t objects = eng::Scene::Active()->objectCount();
    for (const bool built : {false, true}) {
        SCOPED_TRACE(built ? "back once the map is in" : "back halfway through its build");
        ASSERT_TRUE(StepToTick(1));
        if (built) {
            ASSERT_TRUE(StepToTick(2));
            ASSERT_TRUE(DataCenter::Ins()._grid);
        } else {
            phone.Step(3);
            ASSERT_FALSE(DataCenter::Ins()._grid) << "still building";
            ASSERT_GT(eng::Scene::Active()->objectCount(), objects + 50) << "halfway";
        }
        eng::Ref<eng::GameObject> map = DataCenter::Ins()._grid;
        TapOn(PanelName::MatePanel, "btn_Back");
        EXPECT_FALSE(map) << "the endless map went with the back button";
        phone.StepSeconds(3);
        EXPECT_FALSE(DataCenter::Ins()._grid) << "no build goes on after back";
        EXPECT_EQ(Loaded(PanelName::GamePanel), nullptr);
        EXPECT_LT(eng::Scene::Active()->objectCount(), objects + 50) << "no half-built map is left";
        OpenFromMenu();
    }
}

TEST_F(Matchmaking, EndlessShowsTheMonstersBuildsItsMapOnTheFirstTickAndStartsOnTheSecond) {
    StartToMatchmaking(true);
    EXPECT_TRUE(RoleManager::Ins().TrueWuJing);
    std::vector<std::string> texts = testkit::DrawnTexts(&mate->gameObject());
    for (const char* says : {"无尽模式", "加载中"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), says), texts.end()) << says;
    }
    EXPECT_TRUE(Shows(mate->EndlessRole(), "Role1"));
    EXPECT_FALSE(testkit::IsDrawn(&mate->SlotImage(0)->gameObject())) << "the rival view is hidden";
    TapOn(PanelName::MatePanel, "btn_Ready");

    ASSERT_TRUE(StepToTick(1));
    ASSERT_TRUE(phone.StepUntil([] { return static_cast<bool>(DataCenter::Ins()._grid); }, 0.9f));
    phone.Step();  // its set-up
    EXPECT_EQ(DataCenter::Ins().SelectPattern, "Plane2");
    EXPECT_TRUE(Shows(mate->Monster(2), "Monster2"));
    EXPECT_TRUE(Shows(mate->Monster(3), "Monster3"));
    EXPECT_TRUE(BackDrawn());
    EXPECT_EQ(Loaded(PanelName::GamePanel), nullptr);
    phone.Step();
    Shot("mate_endless.png");

    ASSERT_TRUE(StepToTick(2));
    EXPECT_TRUE(Drawn(PanelName::GamePanel));
    EXPECT_TRUE(DataCenter::Ins().list_Head.empty()) << "endless mode draws no faces";
}

}  // namespace

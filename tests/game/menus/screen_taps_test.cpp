// Fast fingers on the screens between matches: a double or a triple tap on every button that
// changes the screen lands on one screen, as one tap would. From the loading screen through the
// daily reward, the wardrobe, the shop, the battle pass and matchmaking, each played as a player
// plays them (taps on what is drawn) but with a burst of taps about 0.07 s apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/DataFolders.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMain.h"
#include "game/config/ConfigTools.h"
#include "game/core/PanelParts.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/ProfileFile.h"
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

// The panels DrawnScreens looks at. A panel that is not listed can be drawn without the set
// comparisons below noticing it.
constexpr PanelName kScreens[] = {PanelName::LoadPanel,  PanelName::LogPanel,         PanelName::MainPanel,
                                  PanelName::MatePanel,  PanelName::SpecialShopPanel, PanelName::WarPanel,
                                  PanelName::ClothPanel, PanelName::GamePanel};

// Null means the panel has no entry in uidic; find() asks without adding one.
UiBase* Loaded(PanelName name) {
    auto& panels = UiManager::Ins().uidic;
    auto it = panels.find(name);
    return it != panels.end() ? it->second.get() : nullptr;
}
// Having an entry is not enough: the panel's canvas group must have an alpha above 0 and its
// object must really be drawn. The null checks come first, so an unloaded panel simply counts as
// not drawn.
bool Drawn(PanelName name) {
    UiBase* p = Loaded(name);
    return p && p->_canvasGroup && p->_canvasGroup->alpha > 0 && testkit::IsDrawn(&p->gameObject());
}
std::set<std::string> DrawnScreens() {
    std::set<std::string> out;
    for (PanelName n : kScreens)
        if (Drawn(n)) out.insert(std::string(PanelNameText(n)));
    return out;
}

// The parameter is the number of taps in a burst. SetUp ends on the loading screen with the
// profile and the tables in, so a test starts by pressing start.
class FastFingers : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        testkit::FreshServices();
        folder.UseAsPersistent();
        eng::LocalClock::SetFixed(eng::LocalDateTime{year{2027} / March / 10, 9, 0, 0});
        // Yesterday's reward was taken: today's daily reward opens over the menu.
        PlayerData p;
        // Coins in hand, so that a stray tap on a buying button would have something to spend and
        // would show.
        p.ComMoney = 300;
        p.Day = 9;
        p.Month = 3;
        // One day in the streak makes today's reward the second day's, which the test counts on
        // for its token sum.
        p.Continuous = 1;
        p.IsGetDay = true;
        p.WarNum = std::make_shared<std::vector<bool>>(10, true);
        p.ListRoleSkinS = testkit::TenSkins();
        // The profile has to be on disk before the main scene is instantiated, because the game
        // loads it from there.
        ASSERT_TRUE(profile_file::Save(profile_file::ProfilePath(dir), &p));
        TimeManager::Ins().UseGameClock();
        ASSERT_NE(eng::Instantiate(GameMain::kMainScene), nullptr);
        UiManager::Ins().ResetForTests();
        phone.Step();
        auto* load = dynamic_cast<LoadMainPanel*>(Loaded(PanelName::LoadPanel));
        ASSERT_NE(load, nullptr);
        ASSERT_TRUE(phone.StepUntil([load] { return load->Ready(); }, 9));
        // The tables are waited for separately from the load panel's own Ready().
        ASSERT_TRUE(phone.StepUntil([] { return ConfigTools::Ins().isReady; }, 10));
    }
    // The fixed clock, the persistent folder and the ticking belong to the whole process and would
    // otherwise reach into the next test.
    void TearDown() override {
        eng::LocalClock::SetFixed(std::nullopt);
        eng::DataFolders::SetPersistent({});
        TimeManager::Ins().StopTicking();
    }
    /// `GetParam()` taps on the control, about 0.07 s apart, the first once the screen has settled.
    void Burst(PanelName panel, const char* control) {
        UiBase* p = Loaded(panel);
        ASSERT_NE(p, nullptr) << PanelNameText(panel);
        eng::Transform* t = p->transform().FindDeep(control);
        ASSERT_NE(t, nullptr) << control;
        // The point is worked out once, before the first tap. Later taps hit the same spot even
        // when the button has gone and another screen lies there, which is the case under test.
        const eng::Vec2 at = testkit::CentreOf(*t->gameObject().GetComponent<eng::RectTransform>());
        phone.Settle();
        for (int i = 0; i < GetParam(); ++i) {
            phone.TapNow(at);
            phone.Step(2);
        }
        // Half a second for a late effect of the extra taps to appear before the caller checks.
        phone.StepSeconds(0.5f);
    }
    PlayerData& Profile() { return *DataCenter::Ins().player_data; }

    testkit::ProfileFolder folder{"snooze-fast-taps"};
    // Refers into folder, so it must be declared after it.
    const fs::path& dir = folder.path();
    testkit::Phone phone;
};

// One continuous session: each step starts on the screen the step before it left, so the order of
// the bursts matters.
TEST_P(FastFingers, EveryScreenChangeLandsOnOneScreen) {
    using Set = std::set<std::string>;
    Burst(PanelName::LoadPanel, "btn_Start");
    EXPECT_EQ(DrawnScreens(), (Set{"LogPanel", "MainPanel"})) << "the menu with today's reward over it";
    const int days = Profile().Continuous;
    EXPECT_EQ(days, 1) << "the reward waits for its own tap";

    Burst(PanelName::LogPanel, "btn_Doule");
    EXPECT_EQ(DrawnScreens(), Set{"MainPanel"}) << "the menu, and not matchmaking behind it";
    EXPECT_EQ(Profile().Continuous, days + 1) << "one reward taken";
    // The profile starts with no tokens, so one doubled reward gives 0 + 2 * 5 = 10; a second
    // accepted tap would add to that.
    EXPECT_EQ(Profile().RareMoney, 10) << "the second day's 5 tokens, doubled once";
    const int afterReward = Profile().ComMoney;

    // A way out of the menu and back: the button that opens a screen, and the one on that screen
    // that closes it.
    struct Trip {
        PanelName screen;
        const char* open;
        PanelName opened;
        const char* back;
    };
    for (const Trip& trip : {Trip{PanelName::MainPanel, "btn_cloth", PanelName::ClothPanel, "btn_Back"},
                             Trip{PanelName::MainPanel, "btn_shop", PanelName::SpecialShopPanel, "btn_ShopClose"},
                             Trip{PanelName::MainPanel, "btn_war", PanelName::WarPanel, "btn_back"}}) {
        SCOPED_TRACE(trip.open);
        const int skin = DataCenter::Ins().SelectRoleIndex;
        // The second and third taps can land on whatever the opened screen has at that point,
        // hence the checks on coins and on the chosen skin.
        Burst(trip.screen, trip.open);
        EXPECT_TRUE(Drawn(trip.opened));
        EXPECT_FALSE(Drawn(PanelName::MatePanel));
        EXPECT_EQ(Profile().ComMoney, afterReward) << "nothing bought by a stray tap";
        EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, skin);
        Burst(trip.opened, trip.back);
        EXPECT_EQ(DrawnScreens(), Set{"MainPanel"});
    }

    Burst(PanelName::MainPanel, "btn_start");
    EXPECT_EQ(DrawnScreens(), Set{"MatePanel"});
    auto* mate = dynamic_cast<MatePanel*>(Loaded(PanelName::MatePanel));
    ASSERT_NE(mate, nullptr);
    // The extra taps on start fall on the matchmaking screen; one that reached its ready button
    // would show here.
    EXPECT_FALSE(mate->IsOk()) << "matchmaking was never asked to get ready";
    Burst(PanelName::MatePanel, "btn_Back");
    EXPECT_EQ(DrawnScreens(), Set{"MainPanel"}) << "back, and not straight into matchmaking again";
}

// The name function calls every value but 2 "Triple", so another value needs a name of its own:
// test names must be unique.
INSTANTIATE_TEST_SUITE_P(Taps, FastFingers, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 2 ? "Double" : "Triple"; });

}  // namespace

// The game from its start: the loading screen's bar and countdown, its start button, and the main
// menu it opens (currency and best-wave labels, the mode chooser, the daily check, the selected
// skin, the start button, the notice view and the small buttons), played on a Phone from the
// shipped main scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Browser.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMain.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/Pre_PropData.h"
#include "game/profile/ProfileFile.h"
#include "game/ui/match/TryTipsPanel.h"
#include "game/ui/menu/DailyCheck.h"
#include "game/ui/menu/LoadMainPanel.h"
#include "game/ui/menu/MainPanel.h"
#include "game/world/DataCenter.h"
#include "kit/DrawnText.h"
#include "kit/FreshServices.h"
#include "kit/Panels.h"
#include "kit/Phone.h"
#include "kit/ProfileFolder.h"
#include "kit/TenSkins.h"
#include "kit/WholeRedraw.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using testkit::Phone;
using UIPanel::MainPanel;

using testkit::PanelOf;
// Tells whether the panel's object exists, shown or not. Panels made ahead are loaded but hidden,
// so tests about what the player sees use PanelDrawn.
UiBase* Loaded(PanelName name) { return testkit::LoadedPanel(name); }
bool PanelDrawn(PanelName name) {
    // The object must exist, its canvas group must not be faded out, and the object itself must be
    // drawn; a panel that fails any one of these counts as hidden.
    UiBase* p = Loaded(name);
    return p && p->_canvasGroup && p->_canvasGroup->alpha > 0 && testkit::IsDrawn(&p->gameObject());
}

/// A saved profile with ten skins (skin 1 with `firstUses` uses, the others locked) that took its
/// daily reward on the test's "today" (10 March): no daily login panel in front of the menu.
std::shared_ptr<PlayerData> SavedProfile(int firstUses = 9999) {
    auto p = std::make_shared<PlayerData>();
    p->Day = 10;
    p->Month = 3;
    p->IsGetDay = true;
    p->WarNum = std::make_shared<std::vector<bool>>(10, true);
    // Already the 3 that a new day restores, so a test that wants to see it restored saves 0
    // instead.
    p->WarCount = 3;
    p->ListRoleSkinS = testkit::TenSkins(firstUses);
    return p;
}

// A test saves its profile and sets its date first, then starts the game, because both are used on
// the way to the menu. After that, Profile() is the live data, and changes to it show without
// saving.
class GameStart : public ::testing::Test {
protected:
    void SetUp() override {
        // The persistent folder points to the test's own directory before anything is saved or
        // started, so no real profile is touched. The fixed date keeps the daily check the same on
        // whatever day the tests run, and the opener records addresses instead of opening them.
        folder.UseAsPersistent();
        eng::LocalClock::SetFixed(eng::LocalDateTime{year{2027} / March / 10, 9, 0, 0});
        eng::Browser::SetOpenerForTests([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // These settings outlive the fixture, and the opener captures it, so each is put back for
        // the next test.
        eng::Browser::SetOpenerForTests({});
        eng::LocalClock::SetFixed(std::nullopt);
        eng::DataFolders::SetPersistent({});
    }

    void SaveProfile(const PlayerData& p) {
        // A failed save leaves this helper before the flag is set, so the flag means that a
        // profile really is on disk. StartToMenu reads it so as not to overwrite the test's
        // profile with the default one.
        ASSERT_TRUE(profile_file::Save(profile_file::ProfilePath(profileDir), &p));
        profileSaved = true;
    }
    // To be called before StartToMenu, since the menu runs its daily check as it opens.
    void SetToday(year_month_day d) { eng::LocalClock::SetFixed(eng::LocalDateTime{d, 9, 0, 0}); }

    /// The game starts: the main scene, whose GameMain opens the loading screen.
    void Start() {
        testkit::FreshServices();
        ASSERT_NE(eng::Instantiate(GameMain::kMainScene), nullptr);
        UiManager::Ins().ResetForTests();  // the new scene's canvas; no panel of an earlier test
        // One frame lets GameMain open the loading screen. It also counts as the bar's first
        // frame, which the loading test allows for.
        phone.Step();
        load = PanelOf<LoadMainPanel>(PanelName::LoadPanel);
        ASSERT_NE(load, nullptr);
    }
    /// Start, wait out the loading screen, press its button: the main menu (with the profile the
    /// test saved, else one that has taken today's reward).
    void StartToMenu() {
        if (!profileSaved) SaveProfile(*SavedProfile());
        Start();
        // The bar takes 4.5 s and the countdown 3, so the button is ready after 7.5; 8 leaves half
        // a second of slack.
        ASSERT_TRUE(phone.StepUntil([this] { return load->Ready(); }, 8));
        TapOn(load, "btn_Start");
        phone.Step();
        menu = PanelOf<MainPanel>(PanelName::MainPanel);
        ASSERT_NE(menu, nullptr);
    }
    void WaitForTables() {
        // The tables may still be being read once the menu is open, and a press on start is
        // refused until they are ready, so tests that start a match wait here first.
        ASSERT_TRUE(phone.StepUntil([] { return ConfigTools::Ins().isReady; }, 10));
    }

    static eng::Vec2 CentreOf(UiBase* panel, const char* name) {
        eng::Transform* t = panel ? panel->transform().FindDeep(name) : nullptr;
        auto* rect = t ? t->gameObject().GetComponent<eng::RectTransform>() : nullptr;
        // A missing panel, name or rectangle gives (-1, -1), which is off the screen; TapOn takes
        // a negative x as "not found" and fails with the control's name.
        return rect ? testkit::CentreOf(*rect) : eng::Vec2{-1, -1};
    }
    void TapOn(UiBase* panel, const char* name) {
        const eng::Vec2 at = CentreOf(panel, name);
        ASSERT_GE(at.x, 0) << name;
        // A tap plays two frames itself, so its effect can be checked straight afterwards.
        phone.Tap(at);
    }
    /// A spot of the menu's own background: below the title, between the side buttons.
    void TapBackground() { phone.Tap({360, 300}); }
    std::string Tip() {
        auto* tips = PanelOf<TryTipsPanel>(PanelName::TryTipsPanel);
        // Empty when the tips overlay has not been loaded.
        return tips ? tips->TipText() : "";
    }
    PlayerData& Profile() { return *DataCenter::Ins().player_data; }
    void Shot(const char* name) {
        // Pictures are saved only if the environment variable names a folder; no check depends on
        // them.
        if (const char* dir = std::getenv("SNOOZE_TEST_SHOTS")) phone.Screen().Save(std::string(dir) + "/" + name);
    }
    /// The daily login panel is shown over the menu.
    bool LoginPanelOpened() const { return PanelDrawn(PanelName::LogPanel); }

    // Stays above `profileDir`, which refers into it: members are built in the order they are
    // declared.
    testkit::ProfileFolder folder{"snooze-menus"};
    const fs::path& profileDir = folder.path();
    bool profileSaved = false;
    std::vector<std::string> opened;
    Phone phone;
    LoadMainPanel* load = nullptr;
    MainPanel* menu = nullptr;
};

// --- the loading screen ------------------------------------------------------------------------

TEST_F(GameStart, LoadingBarThenACountdownOfOneSecondEachThenTheButtonWorks) {
    Start();
    EXPECT_TRUE(load->BarPhase());
    EXPECT_FALSE(load->TipsShown());
    Shot("load_bar.png");

    // The bar fills for 4.5 s (the first frame above already counted one frame).
    int barFrames = 1;
    // The limit of 400 frames ends the loop if the bar never finishes; the check below expects 4.5
    // x 60 = 270.
    while (load->BarPhase() && barFrames < 400) {
        phone.Step();
        ++barFrames;
    }
    EXPECT_NEAR(barFrames, 270, 1);
    EXPECT_TRUE(load->TipsShown());

    // Then "3", "2", "1" for a second each, then "知道了". A press before that does nothing.
    std::map<std::string, int> shown;
    std::vector<std::string> order;
    bool pressedEarly = false;
    // Four labels are expected, so a fifth different one also ends the loop.
    while (!load->Ready() && shown.size() < 5) {
        phone.Step();
        const std::string label = load->ButtonText();
        // Adds a label only when it changes, which keeps the order of the labels apart from the
        // frame counts in `shown`.
        if (order.empty() || order.back() != label) order.push_back(label);
        ++shown[label];
        if (label == "2" && !pressedEarly) {
            Shot("load_countdown.png");
            pressedEarly = true;
            TapOn(load, "btn_Start");  // two frames
            // The tap's two frames pass outside the loop's own count. Without adding them, "2"
            // would come to about 58 frames and miss the 60 checked below.
            shown[load->ButtonText()] += 2;
            EXPECT_EQ(Loaded(PanelName::MainPanel), nullptr) << "the button works only once it reads 知道了";
            EXPECT_NE(Loaded(PanelName::LoadPanel), nullptr);
            // Meanwhile the panels the button needs were made ahead, one a frame, and none shows.
            for (PanelName ahead : {PanelName::GameOverPanel, PanelName::TryTipsPanel, PanelName::ClickTipsPanel}) {
                EXPECT_NE(Loaded(ahead), nullptr) << PanelNameText(ahead);
                EXPECT_FALSE(PanelDrawn(ahead)) << PanelNameText(ahead);
            }
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"3", "2", "1", "知道了"}));
    for (const char* s : {"3", "2", "1"}) EXPECT_NEAR(shown[s], 60, 1) << s;
    EXPECT_TRUE(load->Ready());
    phone.Step();
    Shot("load_ready.png");
    EXPECT_NE(std::find(testkit::DrawnTexts(&load->gameObject()).begin(),
                        testkit::DrawnTexts(&load->gameObject()).end(), "知道了"),
              testkit::DrawnTexts(&load->gameObject()).end());
}

TEST_F(GameStart, TheStartButtonPreparesTheMatchPanelsOpensTheMenuAndRemovesTheLoadingScreen) {
    StartToMenu();
    // The captured log covers the whole way from the start to the menu, so a control missing on
    // either screen fails here even if no other check touches it.
    phone.Step();
    // Every picture and control of both screens was found: not one error on the way.
    for (const eng::LogEntry& e : eng::Log::Captured()) EXPECT_NE(e.level, eng::LogLevel::Error) << e.text;
    EXPECT_TRUE(PanelDrawn(PanelName::MainPanel));
    for (PanelName hidden : {PanelName::GameOverPanel, PanelName::ClickTipsPanel}) {
        UiBase* p = Loaded(hidden);
        ASSERT_NE(p, nullptr) << PanelNameText(hidden);
        EXPECT_FALSE(PanelDrawn(hidden)) << PanelNameText(hidden);
        EXPECT_FALSE(UiManager::Ins().uidiccache.Contains(hidden)) << PanelNameText(hidden);
    }
    EXPECT_NE(Loaded(PanelName::TryTipsPanel), nullptr);
    EXPECT_EQ(Loaded(PanelName::LoadPanel), nullptr) << "the loading screen's object is gone";
    // The entry in `uidic` outlasts the object, so the entry alone does not mean that the panel
    // still exists.
    EXPECT_EQ(UiManager::Ins().uidic.count(PanelName::LoadPanel), 1u) << "and is never loaded again";
    // The game-over screen listens for the end of a match from now on.
    EXPECT_GE(MessageManager::Ins().ListenerCount(LocalMsg::GameOver), 1u);
    Shot("main_menu.png");
}

TEST_F(GameStart, TheTogglesLinkOpensTheNotesPageAndEitherButtonClosesIt) {
    Start();
    ASSERT_TRUE(phone.StepUntil([this] { return load->TipsShown(); }, 6));
    auto notesShown = [this] {
        // The notes page is found by its place as the sixth child, so reordering the children of
        // the loading screen breaks this test.
        eng::Transform* page = load->transform().GetChild(5);
        return page && testkit::IsDrawn(&page->gameObject());
    };
    EXPECT_FALSE(notesShown());
    // The page is opened afresh for each button, so each has to close it by itself.
    for (const char* close : {"btn_Read", "btn_NoRead"}) {
        TapOn(load, "btn_Scrall");
        EXPECT_TRUE(notesShown());
        TapOn(load, close);
        EXPECT_FALSE(notesShown()) << close;
    }
    EXPECT_EQ(Loaded(PanelName::MainPanel), nullptr);
}

// --- the main menu -----------------------------------------------------------------------------

TEST_F(GameStart, TheTwoPicturesBobForEver) {
    StartToMenu();
    auto* upper = menu->transform().FindDeep("ImgUp")->gameObject().GetComponent<eng::RectTransform>();
    auto* lower = menu->transform().FindDeep("ImgDown")->gameObject().GetComponent<eng::RectTransform>();
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    auto* glow = lower->transform().GetChild(0)->gameObject().GetComponent<eng::Image>();
    ASSERT_NE(glow, nullptr);
    // Both started with the menu, 0.5 s a leg: measure a whole cycle from a turning point.
    float upTop = upper->anchoredPosition().y, downBottom = lower->anchoredPosition().y;
    float upLow = upTop, downHigh = downBottom;
    bool glowWhileRising = true, glowSeenOff = false;
    // A full cycle is two legs of 0.5 s, or 60 frames, so 150 frames hold two whole cycles
    // wherever the count begins, and both turning points are met.
    for (int f = 0; f < 150; ++f) {
        // Position and glow are read before the step, so that the glow is compared with the
        // movement made while it was on the screen.
        const float before = lower->anchoredPosition().y;
        const bool glowing = glow->alpha() > 0;  // as drawn while this step moves it
        phone.Step();
        const float y = lower->anchoredPosition().y;
        upLow = std::min(upLow, upper->anchoredPosition().y);
        upTop = std::max(upTop, upper->anchoredPosition().y);
        downHigh = std::max(downHigh, y);
        downBottom = std::min(downBottom, y);
        // The margin of 0.01 keeps rounding near a turning point from passing for a rise.
        if (y > before + 0.01f && !glowing) glowWhileRising = false;
        if (glow->alpha() <= 0) glowSeenOff = true;
    }
    // A frame need not land exactly on a turning point, so the travel may come out up to half a
    // unit off.
    EXPECT_NEAR(upTop - upLow, 20, 0.5);
    EXPECT_NEAR(downHigh - downBottom, 25, 0.5);
    EXPECT_TRUE(glowWhileRising) << "the lower picture's glow shows while it rises";
    EXPECT_TRUE(glowSeenOff) << "and goes while it sinks";
}

// The software screen keeps its pixels, so the menu is drawn again only where something moves
// (the two bobbing pictures), and what is on the screen is still the whole menu, before and after
// a tap opens the mode chooser.
TEST_F(GameStart, TheMenuIsDrawnAgainOnlyWhereItMovesAndStaysRight) {
    StartToMenu();
    phone.StepSeconds(1);  // the menu's opening has played
    eng::Renderer& r = phone.renderer();
    // Frames drawn in full are the total less the partly drawn ones; this must stand still while
    // the partial count grows.
    auto whole = [&r] { return r.framesDrawn() - r.framesPartlyDrawn(); };
    const long wholeBefore = whole(), partlyBefore = r.framesPartlyDrawn();
    phone.Step(60);
    EXPECT_EQ(whole(), wholeBefore) << "nothing but the bobbing pictures changes";
    EXPECT_GE(r.framesPartlyDrawn() - partlyBefore, 30) << "and they are drawn again while they move";
    // The counts alone would not notice old pixels left behind by partial drawing, so the picture
    // itself is checked too.
    EXPECT_TRUE(testkit::LooksLikeAWholeRedraw(phone));

    const double lumaBefore = phone.Screen().MeanLuma(0, 0, 720, 1280);
    TapOn(menu, "btn_pattern");
    ASSERT_TRUE(menu->ChooserShown());
    phone.Step();
    EXPECT_NE(phone.Screen().MeanLuma(0, 0, 720, 1280), lumaBefore) << "the chooser is on the screen at once";
    EXPECT_TRUE(testkit::LooksLikeAWholeRedraw(phone));
}

TEST_F(GameStart, MenuLabelsFollowTheProfileEveryFrame) {
    auto saved = SavedProfile();
    saved->ComMoney = 1234;
    saved->RareMoney = 56;
    saved->Score = 17;
    SaveProfile(*saved);
    StartToMenu();
    EXPECT_EQ(menu->MoneyText(), "1234");
    EXPECT_EQ(menu->RareText(), "56");
    EXPECT_EQ(menu->RoundText(), "最高波次：17");
    // Changed straight in the live profile, with no message sent: one frame is enough because the
    // labels are read from it again.
    Profile().ComMoney = 99;
    Profile().RareMoney = 7;
    phone.Step();
    EXPECT_EQ(menu->MoneyText(), "99");
    EXPECT_EQ(menu->RareText(), "7");
}

TEST_F(GameStart, TheFirstOpeningResetsTheSelectionsOfTheRun) {
    // Both values differ from the ones expected after the opening, so a reset that did not happen
    // would show.
    DataCenter::Ins().SelectPattern = "Plane2";
    DataCenter::Ins().SelectRoleIndex = 4;
    StartToMenu();
    EXPECT_EQ(DataCenter::Ins().SelectPattern, "Planetxt");
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 1);
    ASSERT_NE(DataCenter::Ins().pre_PropData, nullptr);
    for (bool bought : DataCenter::Ins().pre_PropData->bool_list) EXPECT_FALSE(bought);
    // Exactly one listener each: a second one would handle the same message twice.
    EXPECT_EQ(MessageManager::Ins().ListenerCount(LocalMsg::SelectRole), 1u);
    EXPECT_EQ(MessageManager::Ins().ListenerCount(LocalMsg::RefreshMainPanel), 1u);
}

TEST_F(GameStart, ModeTogglesLeaveTheModeOfTheToggleLastSwitchedOn) {
    StartToMenu();
    EXPECT_FALSE(menu->ChooserShown());
    TapOn(menu, "btn_pattern");
    ASSERT_TRUE(menu->ChooserShown());
    phone.Step();
    Shot("main_mode_chooser.png");
    struct Press {
        const char* toggle;
        const char* mode;
    };
    // Both toggles are also pressed twice running: pressing one that is already on must neither
    // switch it off nor change the mode.
    const Press presses[] = {{"tog_endless", "Plane2"}, {"tog_con", "Planetxt"},   {"tog_con", "Planetxt"},
                             {"tog_endless", "Plane2"}, {"tog_endless", "Plane2"}, {"tog_con", "Planetxt"}};
    for (const Press& p : presses) {
        TapOn(menu, p.toggle);
        EXPECT_EQ(DataCenter::Ins().SelectPattern, p.mode) << "after " << p.toggle;
        EXPECT_EQ(menu->ModeText(), std::string(p.mode) == "Plane2" ? "无尽模式" : "普通模式");
        EXPECT_TRUE(menu->ChooserShown()) << "a press inside the chooser keeps it open";
    }
    TapOn(menu, "btn_close");
    EXPECT_FALSE(menu->ChooserShown());
}

TEST_F(GameStart, TheBackgroundClosesTheChooserOnlyOnceItWasEverOpened) {
    StartToMenu();
    // The flag records that the chooser has been opened at least once, and the background press
    // depends on it.
    ASSERT_FALSE(DataCenter::Ins().isShowMoShi);
    TapBackground();
    EXPECT_FALSE(menu->ChooserShown());
    EXPECT_FALSE(DataCenter::Ins().isShowMoShi) << "a press before the chooser was ever opened does nothing";

    TapOn(menu, "btn_pattern");
    ASSERT_TRUE(menu->ChooserShown());
    TapBackground();
    EXPECT_FALSE(menu->ChooserShown());
    // The flag stays: every later press on the background closes it again.
    for (int i = 0; i < 2; ++i) {
        TapOn(menu, "btn_pattern");
        ASSERT_TRUE(menu->ChooserShown());
        TapBackground();
        EXPECT_FALSE(menu->ChooserShown());
    }
}

TEST_F(GameStart, TheLastSkinSelectedDrawsItsPictureAndLeavesTheSkinList) {
    SaveProfile(*SavedProfile());
    StartToMenu();
    std::vector<RoleSkinData> before;
    // The list holds pointers, so the records themselves are copied; comparing the pointers would
    // miss a record changed in place.
    for (auto& s : *Profile().ListRoleSkinS) before.push_back(*s);
    // The last of the ten skins, numbered from 1, so its record is at index 9; using the number as
    // an index would run past the end.
    DataCenter::Ins().SelectRoleIndex = 10;
    UiManager::Ins().OpenUI(PanelName::MainPanel);
    phone.Step();
    ASSERT_TRUE(MainPanel::img_SelectIcon);
    EXPECT_EQ(MainPanel::img_SelectIcon->sprite, ResManager::Ins().MyLoad<eng::Sprite>("R10", ResFile::RoleBg));
    std::vector<RoleSkinData> after;
    for (auto& s : *Profile().ListRoleSkinS) after.push_back(*s);
    EXPECT_EQ(after, before);
}

// A skin entry may speak of a skin other than the selected one: its record goes to its own place.
TEST_F(GameStart, ASelectedSkinRecordIsKeptAtItsOwnSkinNumber) {
    SaveProfile(*SavedProfile());
    StartToMenu();
    // Skin n is kept at index n - 1, so index 0 is the selected skin 1 and index 3 is skin 4.
    const RoleSkinData first = *(*Profile().ListRoleSkinS)[0];
    RoleSkinData fourth = *(*Profile().ListRoleSkinS)[3];
    // `fourth` is a copy, so the new count reaches the list only through the message.
    fourth.Count = 1;
    MessageManager::Ins().BroadCast(LocalMsg::SelectRole, &fourth);
    EXPECT_EQ(*(*Profile().ListRoleSkinS)[0], first) << "the selected skin's record is untouched";
    EXPECT_EQ((*Profile().ListRoleSkinS)[3]->Count, 1);
    EXPECT_EQ(DataCenter::Ins().SelectRoleIndex, 1);
    EXPECT_EQ(MainPanel::img_SelectIcon->sprite, ResManager::Ins().MyLoad<eng::Sprite>("R1", ResFile::RoleBg));

    // A record without a skin number of the list is not stored anywhere.
    std::vector<RoleSkinData> before;
    for (auto& s : *Profile().ListRoleSkinS) before.push_back(*s);
    // 0 and 11 lie just outside the valid 1 to 10, and -3 stands for the negative numbers.
    for (int bad : {0, 11, -3}) {
        RoleSkinData stray = fourth;
        stray.Path = bad;
        // A count that no record in the list has, so a stray stored anywhere would show in the
        // comparison.
        stray.Count = 77;
        MessageManager::Ins().BroadCast(LocalMsg::SelectRole, &stray);
    }
    std::vector<RoleSkinData> after;
    for (auto& s : *Profile().ListRoleSkinS) after.push_back(*s);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(eng::Log::Contains("is not kept"));
}

// Starting a normal match uses one use of the selected skin at the press; endless uses none.
struct StartCase {
    const char* name;
    const char* toggle;  // pressed in the mode chooser first (nullptr: the default normal mode)
    int usesLeft;
};
class StartModes : public GameStart, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartModes, SkinUsesAtTheStartPress) {
    // Five uses, a number small enough for the loss of one to be told apart from no loss.
    SaveProfile(*SavedProfile(5));
    StartToMenu();
    WaitForTables();
    if (const char* toggle = GetParam().toggle) {
        TapOn(menu, "btn_pattern");
        TapOn(menu, toggle);
        TapOn(menu, "btn_close");
    }
    EXPECT_EQ((*Profile().ListRoleSkinS)[0]->Count, 5);
    TapOn(menu, "btn_start");
    // Checked right after the press, with no match played: a normal start takes 5 to 4, an endless
    // one leaves 5.
    EXPECT_EQ((*Profile().ListRoleSkinS)[0]->Count, GetParam().usesLeft);
    EXPECT_FALSE(PanelDrawn(PanelName::MainPanel)) << "the menu makes way for matchmaking";
}

INSTANTIATE_TEST_SUITE_P(, StartModes,
                         ::testing::Values(StartCase{"Normal", nullptr, 4}, StartCase{"Endless", "tog_endless", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStart, StartBeforeTheTablesAreReadSaysSoAndStays) {
    StartToMenu();
    // The real reading has to finish first; otherwise it could set the flag to true again after
    // the next line has cleared it.
    WaitForTables();
    ConfigTools::Ins().isReady = false;  // as on a device whose tables are still being read
    TapOn(menu, "btn_start");
    EXPECT_EQ(Tip(), "未加载就绪++++++++++");
    EXPECT_TRUE(PanelDrawn(PanelName::MainPanel));
    EXPECT_EQ(Loaded(PanelName::MatePanel), nullptr);
}

TEST_F(GameStart, TheSmallButtonsSayWhatTheyDo) {
    auto saved = SavedProfile();
    saved->Score = 23;
    SaveProfile(*saved);
    StartToMenu();
    TapOn(menu, "btn_ranking");
    EXPECT_EQ(Tip(), "我的最高纪录：第23波");
    TapOn(menu, "btn_addtable");
    EXPECT_EQ(Tip(), "暂不支持添加到桌面");
    TapOn(menu, "btn_share");
    EXPECT_TRUE(eng::Log::Contains("分享"));
    // The tips overlay also holds the settings view, so the panel that showed the tips above is
    // the one asked here.
    auto* tips = PanelOf<TryTipsPanel>(PanelName::TryTipsPanel);
    ASSERT_NE(tips, nullptr);
    TapOn(menu, "btn_audioSet");
    EXPECT_TRUE(tips->SystemShown()) << "the settings view of the tips overlay";
}

TEST_F(GameStart, TheNoticeViewOpensItsShippedAddressAndClosesWithItsBadge) {
    StartToMenu();
    EXPECT_FALSE(menu->NoticeShown());
    EXPECT_TRUE(menu->BadgeShown());
    TapOn(menu, "btn_notice");
    ASSERT_TRUE(menu->NoticeShown());
    phone.Step();
    Shot("main_notice.png");
    TapOn(menu, "btn_link");
    // The recording opener from SetUp must have been called exactly once, so one press opens one
    // address.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], UIPanel::TextYingShi::Address());
    EXPECT_TRUE(eng::Browser::IsWebAddress(opened[0]));
    TapOn(menu, "btn_closeNotice");
    EXPECT_FALSE(menu->NoticeShown());
    EXPECT_FALSE(menu->BadgeShown());
}

// --- the daily check ---------------------------------------------------------------------------

TEST(DailyCheck, MonthAndDayRules) {
    // The first fields are the saved profile and `today` is the device's date. `opens` is what Run
    // returns, while `newDay` is what IsNewDay says before Run. The two can differ: with the
    // reward taken on the 5th and the 5th of a later month as today, the day is new but the panel
    // stays shut.
    struct Case {
        const char* what;
        int day, month, continuous;
        bool taken;
        year_month_day today;
        bool opens;
        int continuousAfter;
        bool newDay;
    };
    const Case cases[] = {
        {"31 Jan then 1 Feb: the month changed", 31, 1, 4, true, year{2027} / February / 1, true, 0, true},
        {"the 1st then the 3rd: a day missed", 1, 3, 4, true, year{2027} / March / 3, true, 0, true},
        {"the 1st then the 2nd: the streak goes on", 1, 3, 4, true, year{2027} / March / 2, true, 4, true},
        {"never taken, same day: the panel still opens", 10, 3, 0, false, year{2027} / March / 10, true, 0, false},
        {"a new player (day 0, month 0)", 0, 0, 0, false, year{2027} / March / 10, true, 0, true},
        {"taken on the 5th, the 5th of a later month", 5, 1, 3, true, year{2027} / April / 5, false, 3, true},
        {"taken today already: nothing", 10, 3, 2, true, year{2027} / March / 10, false, 2, false},
        {"the year is not looked at", 1, 3, 4, true, year{2031} / March / 2, true, 4, true},
    };
    for (const Case& c : cases) {
        PlayerData p;
        p.Day = c.day;
        p.Month = c.month;
        p.Continuous = c.continuous;
        p.IsGetDay = c.taken;
        // Asked before Run, because a Run that opens the panel writes today's day and month into
        // the profile, and the answer would then be false.
        EXPECT_EQ(daily_check::IsNewDay(p, c.today), c.newDay) << c.what;
        EXPECT_EQ(daily_check::Run(p, c.today), c.opens) << c.what;
        if (c.opens) {
            EXPECT_FALSE(daily_check::IsNewDay(p, c.today)) << c.what << ": once checked, the day is today's";
        }
        EXPECT_EQ(p.Continuous, c.continuousAfter) << c.what;
        if (c.opens) {
            // A chrono day converts to a number only by way of unsigned, hence the two casts.
            EXPECT_EQ(p.Day, static_cast<int>(static_cast<unsigned>(c.today.day()))) << c.what;
            EXPECT_EQ(p.Month, static_cast<int>(static_cast<unsigned>(c.today.month()))) << c.what;
        } else {
            // A check that does not open the panel leaves the saved day as it was.
            EXPECT_EQ(p.Day, c.day) << c.what;
        }
    }
}

TEST_F(GameStart, TheMenuRunsTheDailyCheckOnTheDeviceDateOnce) {
    auto saved = SavedProfile();
    saved->Day = 31;
    saved->Month = 1;
    saved->Continuous = 4;
    saved->IsGetDay = true;
    // Emptied so that the refill to 3 can be seen.
    saved->WarCount = 0;
    SaveProfile(*saved);
    SetToday(year{2027} / February / 1);
    StartToMenu();
    EXPECT_EQ(Profile().Continuous, 0);
    EXPECT_EQ(Profile().Day, 1);
    EXPECT_EQ(Profile().Month, 2);
    EXPECT_TRUE(LoginPanelOpened());
    // Half a second for the panel to settle before its picture is taken.
    phone.Step(30);
    Shot("main_daily.png");
    EXPECT_EQ(Profile().WarCount, 3) << "a new day gives the battle pass's gains back";
}

TEST_F(GameStart, ASecondStartTheSameDayOffersTheRewardAgainButNoNewGains) {
    auto saved = SavedProfile();
    saved->Day = 10;  // checked today already, no reward ever taken
    saved->Month = 3;
    // The untaken reward opens the panel, but the saved date is already today's, so this is no new
    // day and the count stays at 0.
    saved->IsGetDay = false;
    saved->WarCount = 0;
    SaveProfile(*saved);
    StartToMenu();
    EXPECT_TRUE(LoginPanelOpened());
    EXPECT_EQ(Profile().WarCount, 0);
}

TEST_F(GameStart, ARewardTakenTodayOpensNoDailyPanel) {
    auto saved = SavedProfile();
    saved->Day = 10;
    // The saved 10 February and today's 10 March share their day number, and the reward is marked
    // as taken, so the check stops before it changes anything.
    saved->Month = 2;
    saved->Continuous = 3;
    saved->IsGetDay = true;
    saved->WarCount = 1;
    SaveProfile(*saved);
    SetToday(year{2027} / March / 10);
    StartToMenu();
    EXPECT_EQ(Profile().Continuous, 3);
    EXPECT_EQ(Profile().WarCount, 1);
    EXPECT_EQ(Profile().Month, 2) << "nothing changes";
    EXPECT_FALSE(LoginPanelOpened());
}

}  // namespace

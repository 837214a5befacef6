// The match's screens played on a Phone: the match panel's props, repair, stop and portraits,
// the tips overlay's tips, settings and offers, and the game-over screen's rewards. Taps go in as
// SDL finger events on the drawn controls; results are read from the screen, the event lines,
// the panels' labels and the saved profile.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/platform/DataFolders.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/Pre_PropData.h"
#include "game/profile/ProfileFile.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleManager.h"
#include "game/ui/match/GameOverPanel.h"
#include "game/ui/match/GamePanel.h"
#include "game/ui/match/TryTipsPanel.h"
#include "game/world/DataCenter.h"
#include "kit/Panels.h"
#include "kit/PhoneMatch.h"
#include "kit/ProfileFolder.h"

namespace {

namespace fs = std::filesystem;
using testkit::Phone;
using testkit::PhoneMatch;

using testkit::PanelOf;

class MatchScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile lives in a folder of this test's own: reward buttons save it.
        folder.UseAsPersistent();
        ASSERT_TRUE(match.Open());
        panel = PanelOf<GamePanel>(PanelName::GamePanel);
        tips = PanelOf<TryTipsPanel>(PanelName::TryTipsPanel);
        over = PanelOf<GameOverPanel>(PanelName::GameOverPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(tips, nullptr);
        ASSERT_NE(over, nullptr);
    }

    Phone& phone() { return match.phone(); }
    void LieDown() {
        auto* pilot = match.driver().gameObject().AddComponent<MatchSandbox::Autopilot>();
        ASSERT_TRUE(phone().StepUntil([this] { return match.PlayerLying(); }, 29));
        eng::Destroy(pilot);        // from here on the test's own fingers play (the autopilot takes offers)
        phone().StepSeconds(0.6f);  // the repair lock of the match's start has opened
    }
    /// The screen centre of a control of `root`, found by name, as drawn.
    static eng::Vec2 CentreOf(eng::Transform& root, const char* name) {
        eng::Transform* t = root.FindDeep(name);
        auto* rect = t ? t->gameObject().GetComponent<eng::RectTransform>() : nullptr;
        eng::Vec2 c[4];
        if (!rect || !rect->ScreenCorners(c)) return {-1, -1};
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    void TapOn(UiBase* p, const char* name) {
        const eng::Vec2 at = CentreOf(p->transform(), name);
        ASSERT_GE(at.x, 0) << name;
        phone().Tap(at);
    }
    int Events(const std::string& what) const {
        int n = 0;
        for (auto& e : match.events()) n += e.what == what ? 1 : 0;
        return n;
    }
    PlayerData& Profile() { return *DataCenter::Ins().player_data; }

    testkit::ProfileFolder folder{"snooze-screens"};
    const fs::path& profileDir = folder.path();
    PhoneMatch match;
    GamePanel* panel = nullptr;
    TryTipsPanel* tips = nullptr;
    GameOverPanel* over = nullptr;
};

// The pixel test for the red tip text and the red cross. Green and blue are bounded as well as
// red, so that white or yellow does not pass: (220, 60, 60) counts, (255, 255, 255) does not.
bool Reddish(testkit::Pixel p) { return p.r > 170 && p.g < 120 && p.b < 130; }

TEST_F(MatchScreens, EachPropWorksOncePerMatchThenOffersOneMoreUseWhileTheGameStands) {
    LieDown();
    ASSERT_TRUE(panel->PropsShown());
    // The prop pays either coins or power, so both are noted and their changes added up below:
    // coins going from 100 to 160 with power unchanged is a gain of 60.
    const int coins = DataCenter::Ins().money, power = DataCenter::Ins().power;
    TapOn(panel, "btn_Prop1");  // coins or power
    phone().Step();
    EXPECT_EQ(panel->PropCountText(1), "0");
    const int gain = (DataCenter::Ins().money - coins) + (DataCenter::Ins().power - power);
    EXPECT_GE(gain, 50);
    EXPECT_LE(gain, 70 + 70);  // the bed may pay its coins in the same second
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the tip begins with the word, whatever amount follows.
    EXPECT_TRUE(tips->TipText().rfind("获得", 0) == 0) << tips->TipText();

    // None left: the same button opens the prop offer and game time stands.
    TapOn(panel, "btn_Prop1");
    phone().Step();
    ASSERT_TRUE(tips->PropOfferShown());
    EXPECT_EQ(Events("offer prop"), 1);
    EXPECT_EQ(eng::Time::TimeScale(), 0.f);
    // Read once the offer is already open, so the values compared after two seconds of frames must
    // be exactly equal; a clock that crept on by a single frame would fail.
    const double clock = match.driver().ClockTime();
    Role::MonsterRole* held = panel->HeldMonster();
    ASSERT_NE(held, nullptr);
    const eng::Vec2 heldAt = held->transform().position();
    const std::string countdown = panel->TimeText();
    phone().StepSeconds(2);
    EXPECT_EQ(match.driver().ClockTime(), clock) << "the round clock stands";
    EXPECT_EQ(panel->TimeText(), countdown);
    EXPECT_EQ(held->transform().position().x, heldAt.x);
    EXPECT_EQ(held->transform().position().y, heldAt.y);
    // The backdrop dims the screen behind the dialog.
    EXPECT_LT(phone().Screen().MeanLuma(0, 1100, 720, 150), 60);

    // Declined: nothing gained; taken: exactly one more use.
    TapOn(tips, "btn_no");
    phone().Step();
    EXPECT_FALSE(tips->PropOfferShown());
    EXPECT_EQ(eng::Time::TimeScale(), 1.f);
    EXPECT_EQ(panel->PropCountText(1), "0");
    TapOn(panel, "btn_Prop1");
    phone().Step();
    ASSERT_TRUE(tips->PropOfferShown());
    TapOn(tips, "btn_GetProp");
    phone().Step();
    EXPECT_FALSE(tips->PropOfferShown());
    EXPECT_EQ(panel->PropCount(1), 1);
    EXPECT_EQ(panel->PropCountText(1), "1");
    EXPECT_EQ(eng::Time::TimeScale(), 1.f);
    phone().StepSeconds(0.5f);
    // The half second has a tenth to spare. `clock` is the reading from the first offer, and the
    // few frames played between the two offers only add to the difference.
    EXPECT_GT(match.driver().ClockTime(), clock + 0.4);
}

TEST_F(MatchScreens, TwoRepairTapsWithinHalfASecondRepairOnce) {
    // The listener is a plain function pointer (hence the + before the lambda), which cannot
    // capture, so the count has to be static. It is set to zero apart from its declaration because
    // a static keeps its value when the test is repeated in one process.
    static int repairs = 0;
    repairs = 0;
    MessageManager::Ins().AddMessageListen(
        LocalMsg::FixDoor, +[](MsgNone) { ++repairs; });
    LieDown();
    TapOn(panel, "btn_fixDoor");
    // The second tap comes about 0.2 s after the first, inside the half-second lock. The third
    // comes at least 0.7 s after the first, when the lock has opened again.
    phone().StepSeconds(0.2f);
    TapOn(panel, "btn_fixDoor");
    phone().Step();
    EXPECT_EQ(repairs, 1);
    EXPECT_TRUE(panel->FixDoorLocked());
    phone().StepSeconds(0.5f);
    TapOn(panel, "btn_fixDoor");
    phone().Step();
    EXPECT_EQ(repairs, 2);
}

TEST_F(MatchScreens, ASecondTipWithinASecondReplacesTheFirstAndRisesFromTheStart) {
    MessageManager& bus = MessageManager::Ins();
    auto* tip = tips->transform().FindDeep("obj_Tip")->gameObject().GetComponent<eng::RectTransform>();
    phone().StepSeconds(1.2f);  // the match's first tip has gone
    ASSERT_FALSE(tips->TipShown());
    const float rest = tip->anchoredPosition().y;
    const eng::Vec2 restAt = CentreOf(tips->transform(), "txt_Tipstxt");
    // What is drawn there without a tip (a rival in red may be running past behind it).
    const int before =
        phone().Screen().Count(static_cast<int>(restAt.x) - 200, static_cast<int>(restAt.y) - 30, 400, 60, Reddish);
    bus.BroadCast(LocalMsg::ShowTipsText, std::string("第一条"));
    phone().StepSeconds(0.6f);
    EXPECT_GT(tip->anchoredPosition().y, rest + 30);
    bus.BroadCast(LocalMsg::ShowTipsText2, std::string("第二条"), eng::Color{1, 0, 0, 1});
    phone().Step();
    EXPECT_EQ(tips->TipText(), "第二条");
    EXPECT_LT(tip->anchoredPosition().y, rest + 10) << "the new tip starts at the resting place";
    // The red tip is on the screen, in its bubble.
    const eng::Vec2 at = CentreOf(tips->transform(), "txt_Tipstxt");
    EXPECT_GT(phone().Screen().Count(static_cast<int>(at.x) - 200, static_cast<int>(at.y) - 30, 400, 60, Reddish),
              before + 100);
    phone().StepSeconds(0.7f);
    EXPECT_TRUE(tips->TipShown()) << "the second tip keeps its whole second";
    phone().StepSeconds(0.5f);
    EXPECT_FALSE(tips->TipShown());
    EXPECT_EQ(Events("tip 第一条"), 1);
    EXPECT_EQ(Events("tip 第二条"), 1);
}

TEST_F(MatchScreens, SettingsSwitchTheMusicAndClosingADialogLeavesTheSettingsFlagAsItWas) {
    phone().Step();
    TapOn(panel, "btn_System");
    phone().Step();
    ASSERT_TRUE(tips->SystemShown());
    EXPECT_TRUE(DataCenter::Ins().isShowSystem);
    // Music off: the main music stops and the countdown sound goes silent.
    TapOn(tips, "tog_CloseMusic");
    phone().Step();
    EXPECT_FALSE(RoleManager::Ins().followMusicYyue);
    ASSERT_NE(tips->MainMusic(), nullptr);
    EXPECT_FALSE(tips->MainMusic()->isPlaying());
    // The source exists just while the countdown runs, so its volume is checked only if it is
    // still there.
    if (auto* countdown = panel->GetComponent<eng::AudioSource>()) {
        EXPECT_EQ(countdown->volume(), 0.f);
    }

    // A gift offer over the open settings, declined: the view goes, the flag stays.
    MessageManager::Ins().BroadCast(LocalMsg::ShowGiftVideo, MsgNone{});
    phone().Step();
    ASSERT_TRUE(tips->GiftShown());
    EXPECT_EQ(eng::Time::TimeScale(), 0.f);
    TapOn(tips, "btn_no");
    phone().Step();
    EXPECT_FALSE(tips->GiftShown());
    EXPECT_FALSE(tips->SystemShown());
    EXPECT_TRUE(DataCenter::Ins().isShowSystem);
    // So the next settings tap closes instead of opening.
    TapOn(panel, "btn_System");
    phone().Step();
    EXPECT_FALSE(tips->SystemShown());
    EXPECT_FALSE(DataCenter::Ins().isShowSystem);
    // Open again; a tap on the dimmed screen beside the view closes it.
    TapOn(panel, "btn_System");
    phone().Step();
    ASSERT_TRUE(tips->SystemShown());
    phone().Tap({360, 1150});
    phone().Step();
    EXPECT_FALSE(tips->SystemShown());
    EXPECT_FALSE(DataCenter::Ins().isShowSystem);
    EXPECT_FALSE(tips->BackgroundCatches());
}

TEST_F(MatchScreens, TheGiftOfferGrantsARandomBuildingAtOnce) {
    // -1 stands for "no message yet". Building kinds start at 0, so the lower bound checked below
    // also proves that the message arrived.
    static int kind = -1;
    kind = -1;
    MessageManager::Ins().AddMessageListen(
        LocalMsg::CreatRandomBuild, +[](int k) { kind = k; });
    MessageManager::Ins().BroadCast(LocalMsg::ShowGiftVideo, MsgNone{});
    phone().Step();
    EXPECT_EQ(Events("offer gift"), 1);
    TapOn(tips, "btnLookV");
    phone().Step();
    EXPECT_GE(kind, 0);
    EXPECT_LE(kind, 7);
    EXPECT_FALSE(tips->GiftShown());
    EXPECT_EQ(eng::Time::TimeScale(), 1.f);
}

TEST_F(MatchScreens, ADeadRivalsPortraitIsCrossedOutTheFirstWithItsFace) {
    // Faces as the matchmaking screen draws them: two rivals share face 4.
    DataCenter::Ins().list_Head = {2, 4, 4, 6, 7, 1};
    MessageManager::Ins().BroadCast(LocalMsg::NPCHeadClose, 4);
    MessageManager::Ins().BroadCast(LocalMsg::NPCHeadClose, 4);
    phone().Step();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->PortraitCrossed(i), i == 1) << i;
    const eng::Vec2 crossed = CentreOf(panel->transform(), "Slot1"), alive = CentreOf(panel->transform(), "Slot2");
    testkit::Screenshot s = phone().Screen();
    // Boxes of 80 by 80 pixels around the two portraits, 6400 pixels each. The cross must fill
    // more than 400 of them, while the uncrossed neighbour, which has the same face, may have
    // fewer than 100 reddish ones of its own.
    const int x1 = static_cast<int>(crossed.x) - 40, x2 = static_cast<int>(alive.x) - 40,
              y = static_cast<int>(crossed.y) - 40;
    EXPECT_GT(s.Count(x1, y, 80, 80, Reddish), 400) << "the red cross is drawn";
    EXPECT_LT(s.Count(x2, y, 80, 80, Reddish), 100);
}

TEST_F(MatchScreens, TheStopButtonSpendsASkinUseGivesNothingAndSavesNothing) {
    PlayerData& p = Profile();
    auto& skin = (*p.ListRoleSkinS)[static_cast<size_t>(DataCenter::Ins().SelectRoleIndex - 1)];
    skin->Count = 3;
    const int coins = p.ComMoney, tokens = p.RareMoney;
    phone().Step();
    eng::Ref<eng::GameObject> oldMap = DataCenter::Ins()._grid.get();
    TapOn(panel, "btn_Back");
    phone().Step();
    EXPECT_EQ(skin->Count, 2);
    EXPECT_EQ(p.ComMoney, coins);
    EXPECT_EQ(p.RareMoney, tokens);
    EXPECT_FALSE(oldMap) << "the match is torn down";
    EXPECT_FALSE(over->Shown()) << "no reward screen";
    EXPECT_FALSE(fs::exists(profile_file::ProfilePath(eng::DataFolders::Persistent()))) << "nothing saved";
    // Back "to the menu": a fresh match.
    phone().Step(2);
    EXPECT_TRUE(panel->IsStart());
    EXPECT_TRUE(DataCenter::Ins()._grid);
    EXPECT_EQ(match.driver().MatchCount(), 2);
    // One screen at a time: no menu (nor its daily sheet) was opened under the new match.
    for (PanelName under : {PanelName::MainPanel, PanelName::LogPanel}) {
        UiBase* p = PanelOf<UiBase>(under);
        // A hidden panel stays active, transparent and ignoring input (UiBase::Hide).
        const bool shown = p && p->gameObject().activeInHierarchy() &&
                           (!p->_canvasGroup || (p->_canvasGroup->alpha > 0 && p->_canvasGroup->blocksRaycasts));
        EXPECT_FALSE(shown) << PanelNameText(under);
    }
}

TEST_F(MatchScreens, TheCountdownSoundPlaysOverThePausedMainMusicUntilTheCountdownEnds) {
    phone().Step();
    eng::AudioSource* music = tips->MainMusic();
    ASSERT_NE(music, nullptr);
    auto* countdown = panel->GetComponent<eng::AudioSource>();
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(countdown->clip(), nullptr);
    EXPECT_TRUE(countdown->isPlaying());
    EXPECT_TRUE(panel->CountdownPlaying());
    EXPECT_TRUE(music->isPaused());
    ASSERT_TRUE(phone().StepUntil([this] { return match.First("countdown-end").has_value(); }, 31));
    phone().Step();
    // Asked for again instead of using `countdown`: the component has been removed, so that
    // pointer must not be followed from here on.
    EXPECT_EQ(panel->GetComponent<eng::AudioSource>(), nullptr) << "the countdown's own source goes";
    EXPECT_FALSE(music->isPaused());
    EXPECT_TRUE(music->isPlaying());
}

// Stands outside the fixture because the props are given to the match's constructor, while the
// fixture's own match is built with the default options. The autopilot stays for the whole test,
// as nothing is tapped by hand.
TEST(MatchScreensProps, APreGamePropTakesEffectWhenThePlayerLiesDown) {
    MatchSandbox::Options o;
    o.props = {{4, 20}};  // the extra coins sack: a fifth more on every coin gain
    PhoneMatch match(o);
    ASSERT_TRUE(match.Open());
    EXPECT_EQ(DataCenter::Ins().addPercent, 0.f);
    match.driver().gameObject().AddComponent<MatchSandbox::Autopilot>();
    ASSERT_TRUE(match.phone().StepUntil([&] { return match.PlayerLying(); }, 29));
    match.phone().Step();
    // The prop's 20 is a percentage: 20 / 100 = 0.2.
    EXPECT_FLOAT_EQ(DataCenter::Ins().addPercent, 0.2f);
    ASSERT_TRUE(match.First("prop"));
    EXPECT_EQ(match.First("prop")->what, "prop 4 20");
    // Equal times mean the prop took effect in the same frame in which the player lay down.
    EXPECT_EQ(match.First("prop")->t, match.First("sit")->t);
    EXPECT_FALSE(DataCenter::Ins().pre_PropData->bool_list[4]) << "spent: the next match starts without it";
}

struct RewardCase {
    const char* name;
    bool won;
    const char* button;
    int coins;
    int tokenFactor;  // tokens = factor x the amount drawn for the match
};

// MatchScreens is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Rewards : public MatchScreens, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewards, EachButtonPaysItsAmountsSpendsASkinUseSavesAndOpensAFreshMatch) {
    const RewardCase& c = GetParam();
    PlayerData& p = Profile();
    const int skinIndex = DataCenter::Ins().SelectRoleIndex - 1;
    auto& skin = (*p.ListRoleSkinS)[static_cast<size_t>(skinIndex)];
    skin->Count = 2;
    const int coins = p.ComMoney, tokens = p.RareMoney;
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, c.won);
    phone().Step();
    ASSERT_TRUE(over->Shown());
    EXPECT_EQ(over->Title(), c.won ? "游戏胜利" : "游戏结束");
    // The token amount differs from match to match, so it is read before the tap and the expected
    // pay is worked out from it: with 7 drawn, the doubled win pays 2 x 7 = 14 and the plain one
    // 7. A lost match pays no tokens, whatever was drawn.
    const int drawn = over->SpMoney();
    EXPECT_GE(drawn, 5);
    EXPECT_LE(drawn, 9);
    ASSERT_TRUE(phone().StepUntil([this] { return over->AnimationDone(); }, 3));
    TapOn(over, c.button);
    phone().Step();
    EXPECT_EQ(p.ComMoney - coins, c.coins);
    EXPECT_EQ(p.RareMoney - tokens, c.won ? c.tokenFactor * drawn : 0);
    EXPECT_EQ(skin->Count, 1);
    EXPECT_FALSE(over->Shown());
    // Saved: the file holds the new amounts.
    auto saved = profile_file::Load(profile_file::ProfilePath(eng::DataFolders::Persistent()));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->ComMoney, p.ComMoney);
    EXPECT_EQ(saved->RareMoney, p.RareMoney);
    // Back "to the menu": a fresh match opens, with its countdown sound again.
    phone().Step(2);
    EXPECT_TRUE(panel->IsStart());
    EXPECT_EQ(match.driver().MatchCount(), 2);
    EXPECT_TRUE(panel->CountdownPlaying());
}

// The prefix is left empty and the last argument names each test after its case, as in LostPlain.
// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, Rewards,
                         ::testing::Values(RewardCase{"LostPlain", false, "btn_Next", 200, 0},
                                           RewardCase{"LostDouble", false, "btn_double", 400, 0},
                                           RewardCase{"WonPlain", true, "btn_Next", 200, 1},
                                           RewardCase{"WonDouble", true, "btn_double", 400, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchScreens, TheGameOverScreenShownTwicePlaysItsAnimationFromTheStartBothTimes) {
    auto* coin = over->transform().FindDeep("img_money")->gameObject().GetComponent<eng::Image>();
    auto* token = over->transform().FindDeep("img_Spmoney")->gameObject().GetComponent<eng::Image>();
    auto* amount = over->transform().FindDeep("txt_Spmoney")->gameObject().GetComponent<eng::Text>();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        MessageManager::Ins().BroadCast(LocalMsg::GameOver, true);
        phone().Step(2);
        const float startY = coin->rectTransform().anchoredPosition().y;
        EXPECT_LT(coin->color.a, 0.05f) << "the coins start unseen";
        const double glowStart = phone().Screen().MeanLuma(300, 560, 120, 120);
        phone().StepSeconds(0.9f);
        EXPECT_GT(phone().Screen().MeanLuma(300, 560, 120, 120), glowStart + 20) << "the glow fades in first";
        ASSERT_TRUE(phone().StepUntil([this] { return over->AnimationDone(); }, 3));
        EXPECT_GT(coin->rectTransform().anchoredPosition().y, startY + 50) << "the coins rose to their place";
        EXPECT_EQ(coin->color.a, 1.f);
        EXPECT_EQ(token->color.a, 1.f);
        EXPECT_EQ(amount->color.a, 1.f) << "the token amount shows with the tokens";
        EXPECT_EQ(amount->text(), std::to_string(over->SpMoney()));
        over->Hide();
        phone().Step();
    }
}

}  // namespace

// ---- taps that land where they were aimed, and what each tap shows -------------------------

TEST_F(MatchScreens, TheRewardButtonsWaitForTheAnimationAndPayOnceWhateverTheFingersDo) {
    PlayerData& p = Profile();
    const int coins = p.ComMoney;
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, false);
    phone().Step();
    ASSERT_TRUE(over->Shown());
    const eng::Vec2 twice = CentreOf(over->transform(), "btn_double");
    // A finger still playing the match: taps through the opening animation (about 2.3 s).
    for (float t : {0.1f, 0.6f, 1.2f, 1.9f}) {
        SCOPED_TRACE(t);
        phone().TapNow(twice);
        phone().StepSeconds(t > 1.f ? 0.5f : 0.3f);
        EXPECT_FALSE(over->AnimationDone());
        EXPECT_EQ(p.ComMoney, coins) << "a tap during the animation took the reward";
        EXPECT_TRUE(over->Shown());
    }
    ASSERT_TRUE(phone().StepUntil([this] { return over->AnimationDone(); }, 3));
    phone().Step();
    for (int i = 0; i < 3; ++i) {  // a triple tap on the double reward
        phone().TapNow(twice);
        phone().Step(2);
    }
    EXPECT_EQ(p.ComMoney - coins, 2 * GameOverPanel::kCoins) << "paid once";
}

TEST_F(MatchScreens, TheSettingsSwitchesShowTheirStateAfterEveryTap) {
    auto greenIn = [this](const char* name) {
        const eng::Vec2 c = CentreOf(tips->transform(), name);
        return phone().Screen().Count(static_cast<int>(c.x) - 50, static_cast<int>(c.y) - 20, 100, 40,
                                      [](testkit::Pixel px) { return px.g > px.r + 40 && px.g > px.b + 20; });
    };
    phone().StepSeconds(3);  // the match's first tip has risen away from the switches
    TapOn(panel, "btn_System");
    phone().Step();
    ASSERT_TRUE(tips->SystemShown());
    for (const char* name : {"tog_CloseMusic", "tog_CloseSound"}) {
        SCOPED_TRACE(name);
        const int on = greenIn(name);
        EXPECT_GT(on, 800) << "on: the green switch";
        TapOn(tips, name);
        phone().Step();
        EXPECT_LT(greenIn(name), on / 10) << "off: the grey switch";
        TapOn(tips, name);
        phone().Step();
        EXPECT_GT(greenIn(name), on * 9 / 10) << "on again";
    }
}

TEST_F(MatchScreens, TheNextMatchShowsItsOwnPurseFromItsFirstFrameAndKeepsAThumbPutDownAsItOpens) {
    auto label = [this](const char* name) {
        return panel->transform().FindDeep(name)->gameObject().GetComponent<eng::Text>()->text();
    };
    DataCenter::Ins().AddMoney(700);
    DataCenter::Ins().AddPower(300);
    phone().Step();
    ASSERT_NE(label("txt_Money"), "50");
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, false);
    ASSERT_TRUE(phone().StepUntil([this] { return over->AnimationDone(); }, 3));
    phone().Settle();
    // The reward tap's release opens the next match; a thumb goes down on that very frame.
    const eng::Vec2 thumb{160, 1060};
    phone().FingerDown(0, CentreOf(over->transform(), "btn_Next"));
    phone().Step();
    phone().FingerUp(0);
    phone().FingerDown(1, thumb);
    phone().Step();
    ASSERT_EQ(match.driver().MatchCount(), 2);
    EXPECT_EQ(label("txt_Money"), std::to_string(DataCenter::Ins().money)) << "this match's coins";
    EXPECT_EQ(label("txt_Power"), std::to_string(DataCenter::Ins().power)) << "and power";
    EXPECT_EQ(label("txt_Money"), "50");

    ASSERT_TRUE(match.WaitForJoystick());
    const float startX = match.PlayerAt().x;
    for (int i = 1; i <= 4; ++i) {
        phone().FingerMove(1, {thumb.x + 20.f * static_cast<float>(i), thumb.y});
        phone().Step();
    }
    phone().StepSeconds(0.5f);
    EXPECT_GT(match.PlayerAt().x, startX + 0.5f) << "the thumb that came with the match steers";
    phone().FingerUp(1);
    phone().Step();
}

// The battle pass played on a Phone: the bar and its markers as drawn, the three gains a day
// and the come-back tip, the new day's gains, and the level list's claims by a tap (scrolled to
// by a drag), rebuilt at every showing.
#include <gtest/gtest.h>

#include "RewardsPhone.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/profile/BattlePass.h"
#include "game/ui/match/TryTipsPanel.h"
#include "game/ui/menu/WarPanel.h"
#include "game/ui/menu/War_obj.h"
#include "kit/DrawnText.h"

namespace {

using rewards_test::ProfileFolder;
using rewards_test::RewardsPhone;

int refreshes = 0;
void CountRefresh(MsgNone) { ++refreshes; }

class BattlePass : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.Ready());
        tips = run.Open<TryTipsPanel>(PanelName::TryTipsPanel);
        ASSERT_NE(tips, nullptr);
        refreshes = 0;
        MessageManager::Ins().AddMessageListen(LocalMsg::RefreshMainPanel, &CountRefresh);
    }
    void TearDown() override { MessageManager::Ins().RemoveMessageListen(LocalMsg::RefreshMainPanel, &CountRefresh); }

    WarPanel* Open() {
        panel = run.Open<WarPanel>(PanelName::WarPanel);
        run.phone().Step();
        return panel;
    }
    std::string Label(const char* name) {
        auto* t = panel->transform().FindDeep(name);
        auto* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
        return text && testkit::IsDrawn(&t->gameObject()) ? text->text() : "(not drawn)";
    }
    War_obj* Entry(int level) {
        auto entries = panel->Entries();
        return level < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(level)] : nullptr;
    }
    // What an entry's claim button says, as drawn ("" when the button is not drawn).
    std::string ClaimText(int level) {
        War_obj* e = Entry(level);
        auto* b = e ? e->transform().FindDeep("btn_Get") : nullptr;
        if (!b || !testkit::IsDrawn(&b->gameObject())) return "";
        return b->FindDeep("txt_Get")->gameObject().GetComponent<eng::Text>()->text();
    }
    bool TapClaim(int level) {
        War_obj* e = Entry(level);
        return e && run.TapOn(e->transform(), "btn_Get");
    }
    void TapGain() {
        ASSERT_TRUE(run.TapOn(panel->transform(), "btn_Look"));
        run.phone().Step();
    }
    PlayerData& Profile() { return run.Profile(); }

    ProfileFolder folder;
    RewardsPhone run{folder.path()};
    TryTipsPanel* tips = nullptr;
    WarPanel* panel = nullptr;
};

bool Gold(testkit::Pixel p) { return p.r > 200 && p.g > 150 && p.b < 120; }

}  // namespace

// Half the experience of a full bar fills half the bar; the markers stand at their levels' marks.
TEST_F(BattlePass, HalfTheExperienceFillsHalfTheBarAndMarkersStandAtTheirMarks) {
    Profile().WarEx = 1625;
    ASSERT_NE(Open(), nullptr);
    run.Shot("pass_half_bar");
    EXPECT_EQ(Label("txt_Ex"), "1625");
    EXPECT_EQ(Label("txt_Count"), " 3 / 3");
    auto* fill = panel->transform().FindDeep("img_sliderEx")->gameObject().GetComponent<eng::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    // Markers: level 1's mark is 0, level 10's is 3250, level 2's is 300.
    eng::Transform* track = fill->transform().parent();
    auto markerX = [&](int k) {
        return track->GetChild(k + 1)->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition().x;
    };
    EXPECT_FLOAT_EQ(markerX(0), 27);
    EXPECT_FLOAT_EQ(markerX(9), 775);
    EXPECT_NEAR(markerX(1), 300.f / 3250 * 748 + 27, 1e-3);
    // On the screen: gold along the first half of the fill's run, none along the second.
    auto* rect = fill->GetComponent<eng::RectTransform>();
    eng::Vec2 c[4];
    ASSERT_TRUE(rect->ScreenCorners(c));
    const int left = static_cast<int>(c[0].x), right = static_cast<int>(c[1].x),
              y = static_cast<int>((c[0].y + c[3].y) / 2);
    const int half = (left + right) / 2;
    auto shot = run.phone().Screen();
    EXPECT_GT(shot.Count(left + 20, y - 3, half - left - 40, 6, Gold), (half - left - 40) * 6 * 8 / 10);
    EXPECT_LT(shot.Count(half + 20, y - 3, right - half - 40, 6, Gold), (right - half - 40) * 6 / 10);
}

// Three gains of 50 a day; the fourth shows the come-back tip and changes nothing. A new day
// (the main menu's daily check) gives the three gains back.
TEST_F(BattlePass, ThreeGainsADayThenTheComeBackTipUntilANewDay) {
    Profile().WarEx = 0;
    Profile().WarCount = 3;
    ASSERT_NE(Open(), nullptr);
    for (int i = 1; i <= 3; ++i) TapGain();
    run.phone().StepSeconds(0.4f);  // the bar runs up to its new length
    auto* fill = panel->transform().FindDeep("img_sliderEx")->gameObject().GetComponent<eng::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 150.f / 3250);
    EXPECT_EQ(Label("txt_Ex"), "150");
    EXPECT_EQ(Label("txt_Count"), " 0 / 3");
    EXPECT_FALSE(tips->TipShown());
    TapGain();
    run.Shot("pass_refusal_tip");
    EXPECT_EQ(tips->TipText(), "明天再来看吧");
    EXPECT_NE(RewardsPhone::Drawn(tips->transform()).find("明天再来看吧"), std::string::npos);
    EXPECT_EQ(Profile().WarEx, 150);
    EXPECT_EQ(Profile().WarCount, 0);
    EXPECT_EQ(Label("txt_Ex"), "150");
    EXPECT_EQ(Label("txt_Count"), " 0 / 3");

    battle_pass::RestoreDailyGains(Profile());
    ASSERT_TRUE(run.TapOn(panel->transform(), "btn_back"));
    run.phone().Step();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Label("txt_Count"), " 3 / 3");
    TapGain();
    EXPECT_EQ(Label("txt_Ex"), "200");
    EXPECT_EQ(Label("txt_Count"), " 2 / 3");
    EXPECT_EQ(refreshes, 0) << "gains pay no currency";
}

// A level is claimed once the experience reaches its mark, once; the list built again shows a
// claimed level without its button. Below the mark the button says so and a tap does nothing.
TEST_F(BattlePass, ALevelIsClaimedOnceItsMarkIsReached) {
    Profile().WarEx = 600;
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(panel->Entries().size(), 10u);
    EXPECT_EQ(ClaimText(0), "点击领取");
    EXPECT_EQ(ClaimText(1), "点击领取");
    EXPECT_EQ(ClaimText(2), "经验不足");  // mark 650
    run.Shot("pass_claimable_and_not");

    ASSERT_TRUE(TapClaim(2));
    run.phone().Step();
    EXPECT_EQ(Profile().ComMoney, 0);
    EXPECT_TRUE((*Profile().WarNum)[2]);
    EXPECT_EQ(ClaimText(2), "经验不足");

    ASSERT_TRUE(TapClaim(0));  // 100 coins
    ASSERT_TRUE(TapClaim(1));  // 5 rare tokens
    run.phone().Step();
    run.Shot("pass_after_claim");
    EXPECT_EQ(Profile().ComMoney, 100);
    EXPECT_EQ(Profile().RareMoney, 5);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(ClaimText(0), "");
    EXPECT_FALSE((*Profile().WarNum)[0]);
    EXPECT_FALSE((*Profile().WarNum)[1]);

    // One gain reaches level 3's mark: its button turns claimable at once.
    TapGain();
    EXPECT_EQ(ClaimText(2), "点击领取");

    // Hidden, the list is gone; shown again, it is rebuilt with levels 1 and 2 claimed.
    ASSERT_TRUE(run.TapOn(panel->transform(), "btn_back"));
    run.phone().Step();
    EXPECT_FALSE(panel->Shown());
    EXPECT_TRUE(panel->Entries().empty());
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(panel->Entries().size(), 10u);
    EXPECT_EQ(ClaimText(0), "");
    EXPECT_EQ(ClaimText(1), "");
    EXPECT_EQ(ClaimText(2), "点击领取");
    EXPECT_EQ(ClaimText(3), "经验不足");
    EXPECT_NE(RewardsPhone::Drawn(Entry(0)->transform()).find("已领取"), std::string::npos);
    ASSERT_TRUE(TapClaim(0));
    run.phone().Step();
    EXPECT_EQ(Profile().ComMoney, 100) << "a claimed level pays once";
}

// A skin level pays a one-day rental of its skin, even when the row also says coins; the last
// level is reached by dragging the list up.
TEST_F(BattlePass, SkinLevelsRentTheirSkinEvenWhenTheRowAlsoSaysCoins) {
    ConfigTools::Ins().list_WarData[3]->isMoney = true;  // level 4: skin 3, now also "coins"
    Profile().WarEx = 3250;
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(TapClaim(3));
    run.phone().Step();
    RoleSkinData& skin3 = *(*Profile().ListRoleSkinS)[2];
    EXPECT_EQ(skin3.Count, -1);
    EXPECT_EQ(skin3.HaveTime, 1);
    EXPECT_EQ(Profile().ComMoney, 0);

    // Level 10 is below the list's bottom edge until the list is dragged up.
    auto* scroll = panel->transform().FindDeep("Scroll")->gameObject().GetComponent<eng::RectTransform>();
    eng::Vec2 view[4];
    ASSERT_TRUE(scroll->ScreenCorners(view));
    auto claimCentre = [&] {
        auto* b = Entry(9)->transform().FindDeep("btn_Get");
        return testkit::CentreOf(*b->gameObject().GetComponent<eng::RectTransform>());
    };
    EXPECT_GT(claimCentre().y, view[3].y);
    const eng::Vec2 from{360, view[3].y - 40};
    run.phone().Drag(0, from, {360, from.y - 1000}, 25);  // further than the list is long
    run.phone().FingerUp(0);
    run.phone().Step(2);
    ASSERT_LT(claimCentre().y, view[3].y - 40) << "the list scrolled";
    ASSERT_TRUE(TapClaim(9));
    run.phone().Step();
    RoleSkinData& skin10 = *(*Profile().ListRoleSkinS)[9];
    EXPECT_EQ(skin10.Count, -1);
    EXPECT_EQ(skin10.HaveTime, 1);
    EXPECT_FALSE((*Profile().WarNum)[9]);
}

// The daily login panel played on a Phone: the cycle's day and taken marks as drawn, the plain
// and doubled take by a tap, the skin reward's rental, the seventh skin's uses, and the profile
// file written after a take and read again by the next start.
#include <gtest/gtest.h>

#include <chrono>

#include "RewardsPhone.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/SkinRental.h"
#include "game/ui/menu/LogPanel.h"
#include "kit/DrawnText.h"

namespace {

using rewards_test::ProfileFolder;
using rewards_test::RewardsPhone;

int refreshes = 0;
void CountRefresh(MsgNone) { ++refreshes; }

// The taken mark of day slot i (0..6) is drawn.
bool TakenMarkDrawn(LogPanel& panel, int i) {
    eng::Transform* days = panel.transform().FindDeep("obj_Days");
    eng::Transform* pic = days ? days->GetChild(i)->FindDeep("img_Icon") : nullptr;
    return pic && pic->childCount() > 0 && testkit::IsDrawn(&pic->GetChild(0)->gameObject());
}
std::string MarksDrawn(LogPanel& panel) {
    std::string s;
    for (int i = 0; i < LogPanel::kSlots; ++i) s += TakenMarkDrawn(panel, i) ? 'x' : '.';
    return s;
}

RoleSkinData& Skin(PlayerData& p, int number) { return *(*p.ListRoleSkinS)[static_cast<size_t>(number - 1)]; }

// Whole days between now and a rental's end (MaxTime), rounded to the nearest.
long DaysLeft(const RoleSkinData& skin) {
    auto end = skin.MaxTime ? skin_rental::ParseTime(*skin.MaxTime) : std::nullopt;
    if (!end) return -1;
    using namespace std::chrono;
    return std::lround(duration<double, days::period>(*end - skin_rental::Now()).count());
}

}  // namespace

// A streak taken on three days in a row (three starts of the game, each reading the profile the
// last one saved) is offered cycle days 1, 2 and 3, with the days already taken marked.
TEST(DailyLogin, AStreakOfThreeDaysOffersDaysOneTwoThreeWithTheTakenOnesMarked) {
    ProfileFolder folder;
    const char* buttons[] = {"btn_Get", "btn_Doule", "btn_Get"};
    const char* marks[] = {".......", "x......", "xx....."};
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE(day);
        RewardsPhone run(folder.path());
        ASSERT_TRUE(run.Ready());
        auto* panel = run.Open<LogPanel>(PanelName::LogPanel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->DayCount(), day);
        EXPECT_EQ(MarksDrawn(*panel), marks[day]);
        const std::string drawn = RewardsPhone::Drawn(panel->transform());
        EXPECT_NE(drawn.find("第1天|金币|100|"), std::string::npos) << drawn;
        EXPECT_NE(drawn.find("第2天|稀有代币|5|"), std::string::npos) << drawn;
        if (day == 0) run.Shot("daily_day1");
        ASSERT_TRUE(run.TapOn(panel->transform(), buttons[day]));
        run.phone().Step();
        EXPECT_FALSE(panel->Shown());
        if (day == 0) run.Shot("daily_after_take");
        // Saved at once: the file holds the take.
        auto saved = profile_file::Load(folder.File());
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->Continuous, day + 1);
        EXPECT_TRUE(saved->IsGetDay);
    }
    auto saved = profile_file::Load(folder.File());
    EXPECT_EQ(saved->ComMoney, 100 + 200);  // days 1 and 3, plain
    EXPECT_EQ(saved->RareMoney, 2 * 5);     // day 2, doubled
}

// What each button pays, by the day of the cycle (the streak's length, mod 7), on a fresh start.
TEST(DailyLogin, EachDaysRewardPlainAndDoubled) {
    struct Case {
        int continuous;
        const char* button;
        int coins, tokens, skinDays;  // skinDays: the rental of skin 5 (the seventh day's)
    } cases[] = {
        {0, "btn_Get", 100, 0, 0},  {0, "btn_Doule", 200, 0, 0}, {1, "btn_Get", 0, 5, 0},
        {3, "btn_Doule", 0, 20, 0}, {6, "btn_Get", 0, 0, 1},     {13, "btn_Doule", 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.continuous << " " << c.button);
        ProfileFolder folder;
        RewardsPhone run(folder.path());
        ASSERT_TRUE(run.Ready());
        PlayerData& p = run.Profile();
        p.Continuous = c.continuous;
        refreshes = 0;
        MessageManager::Ins().AddMessageListen(LocalMsg::RefreshMainPanel, &CountRefresh);
        auto* panel = run.Open<LogPanel>(PanelName::LogPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(run.TapOn(panel->transform(), c.button));
        run.phone().Step();
        EXPECT_EQ(p.ComMoney, c.coins);
        EXPECT_EQ(p.RareMoney, c.tokens);
        EXPECT_EQ(p.Continuous, c.continuous + 1);
        EXPECT_EQ(refreshes, 1) << "the main menu hears of the new currency";
        RoleSkinData& skin = Skin(p, 5);
        if (c.skinDays > 0) {
            EXPECT_EQ(skin.Count, -1);
            EXPECT_EQ(skin.HaveTime, c.skinDays);
            EXPECT_EQ(DaysLeft(skin), c.skinDays);
        } else {
            EXPECT_EQ(skin.HaveTime, 0);
        }
        // Taken once: the same spot tapped again pays nothing more.
        ASSERT_TRUE(run.TapOn(panel->transform(), c.button));
        run.phone().Step();
        EXPECT_EQ(p.ComMoney, c.coins);
        EXPECT_EQ(p.RareMoney, c.tokens);
        EXPECT_EQ(p.Continuous, c.continuous + 1);
        MessageManager::Ins().RemoveMessageListen(LocalMsg::RefreshMainPanel, &CountRefresh);
        auto saved = profile_file::Load(folder.File());
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->ComMoney, c.coins);
        EXPECT_EQ(saved->RareMoney, c.tokens);
        EXPECT_EQ(Skin(*saved, 5).HaveTime, c.skinDays);
    }
}

// The seventh reward closes the cycle: the next start offers day 1 again with no taken mark.
TEST(DailyLogin, TheSeventhRewardRestartsTheCycle) {
    ProfileFolder folder;
    {
        RewardsPhone run(folder.path());
        ASSERT_TRUE(run.Ready());
        run.Profile().Continuous = 6;
        auto* panel = run.Open<LogPanel>(PanelName::LogPanel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(MarksDrawn(*panel), "xxxxxx.");
        const std::string drawn = RewardsPhone::Drawn(panel->transform());
        EXPECT_NE(drawn.find("第7天|连续签到七天的大奖|皮肤体验|5|"), std::string::npos) << drawn;
        run.Shot("daily_day7");
        ASSERT_TRUE(run.TapOn(panel->transform(), "btn_Get"));
        run.phone().Step();
        EXPECT_EQ(run.Profile().Continuous, 7);
    }
    RewardsPhone next(folder.path());
    ASSERT_TRUE(next.Ready());
    auto* panel = next.Open<LogPanel>(PanelName::LogPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->DayCount(), 0);
    EXPECT_EQ(MarksDrawn(*panel), ".......");
}

// Day 4 of a streak: three taken marks drawn over the first three pictures, as the player sees
// them; the seventh picture is drawn at its sprite's size times 2.5.
TEST(DailyLogin, TakenMarksAreDrawnAndTheSeventhPictureIsLarger) {
    ProfileFolder folder;
    RewardsPhone run(folder.path());
    ASSERT_TRUE(run.Ready());
    run.Profile().Continuous = 3;
    auto* panel = run.Open<LogPanel>(PanelName::LogPanel);
    ASSERT_NE(panel, nullptr);
    run.phone().Step();
    run.Shot("daily_day4");
    EXPECT_EQ(MarksDrawn(*panel), "xxx....");
    // The tick's green is on the screen over a taken picture and not over an open one.
    eng::Transform* days = panel->transform().FindDeep("obj_Days");
    auto centre = [&](int i) {
        return testkit::CentreOf(
            *days->GetChild(i)->FindDeep("img_Icon")->gameObject().GetComponent<eng::RectTransform>());
    };
    auto green = [](testkit::Pixel p) { return p.g > 150 && p.r < 140 && p.b < 150; };
    auto shot = run.phone().Screen();
    const eng::Vec2 taken = centre(2), open = centre(4);
    EXPECT_GT(shot.Count(static_cast<int>(taken.x) - 30, static_cast<int>(taken.y) - 30, 60, 60, green), 300);
    EXPECT_LT(shot.Count(static_cast<int>(open.x) - 30, static_cast<int>(open.y) - 30, 60, 60, green), 20);
    auto* seventh = days->GetChild(6)->FindDeep("img_Icon")->gameObject().GetComponent<eng::Image>();
    ASSERT_TRUE(seventh && seventh->sprite);
    EXPECT_FLOAT_EQ(seventh->rectTransform().sizeDelta().x, seventh->sprite->rect.w * 2.5f);
    EXPECT_FLOAT_EQ(seventh->rectTransform().sizeDelta().y, seventh->sprite->rect.h * 2.5f);
}

// Every creation of the panel leaves skin 7 with ten uses, whatever it had, and the take saves it.
TEST(DailyLogin, EveryCreationGivesTheSeventhSkinTenUses) {
    for (int before : {0, 3, -1}) {
        SCOPED_TRACE(before);
        ProfileFolder folder;
        RewardsPhone run(folder.path());
        ASSERT_TRUE(run.Ready());
        Skin(run.Profile(), 7).Count = before;
        auto* panel = run.Open<LogPanel>(PanelName::LogPanel);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Skin(run.Profile(), 7).Count, 10);
        ASSERT_TRUE(run.TapOn(panel->transform(), "btn_Get"));
        run.phone().Step();
        auto saved = profile_file::Load(folder.File());
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(Skin(*saved, 7).Count, 10);
    }
}

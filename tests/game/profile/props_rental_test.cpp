// Pre-game props sent at match start, and the skin rental rules.
#include <gtest/gtest.h>

#include "game/profile/Pre_PropData.h"
#include "game/profile/SkinRental.h"
#include "kit/TestWorld.h"

using namespace std::chrono;
using namespace skin_rental;

namespace {

using Sent = std::vector<std::pair<PropMsg, int>>;

// Records the messages in the order EnterGame sends them. EnterGame also empties the table it is
// given, so a second call on the same props returns nothing.
Sent Enter(Pre_PropData& props) {
    Sent sent;
    EnterGame(props, [&](PropMsg m, int v) { sent.emplace_back(m, v); });
    return sent;
}

// Sets the number rather than adding to it, so the last purchase of a slot wins. The slot is not
// range-checked and must be 0 to 6.
void Buy(Pre_PropData& p, int slot, int num) {
    p.bool_list[static_cast<size_t>(slot)] = true;
    p.num_list[static_cast<size_t>(slot)] = num;
}

}  // namespace

TEST(PreProps, ANewTableHoldsSevenEmptySlots) {
    Pre_PropData p;
    EXPECT_EQ(p.bool_list, std::vector<bool>(7, false));
    EXPECT_EQ(p.num_list, std::vector<int>(7, 0));
    EXPECT_EQ(p.msg_list,
              (std::vector<PropMsg>{PropMsg::DoorBloodAdd, PropMsg::DoorIsFiring, PropMsg::MonsterNotic,
                                    PropMsg::AtkToMore, PropMsg::MoreMoney, PropMsg::None, PropMsg::CreatRandomBuild}));
}

TEST(PreProps, EnterGameSendsBoughtSlotsInOrder) {
    struct Case {
        const char* name;
        // Some cases list purchases out of slot order, such as 3 before 0, to show that the
        // sending order comes from the table and not from the buying order.
        std::vector<std::pair<int, int>> bought;  // slot, number
        Sent want;
    };
    // Slot 5 has no message of its own; its number is the zero-based slot of the prop to send.
    // With {5, 2} and {2, 40}, slot 2 sends 40 in its own turn and slot 5 sends the same 40 again,
    // before slot 6. Only 0 to 4 count as a choice, so {5, 6} sends nothing even though slot 6
    // exists.
    for (const auto& c : std::vector<Case>{
             {"nothing bought", {}, {}},
             {"slots 0 and 3", {{3, 2}, {0, 50}}, {{PropMsg::DoorBloodAdd, 50}, {PropMsg::AtkToMore, 2}}},
             {"box chose slot 2",
              {{2, 40}, {5, 2}, {6, 4}, {1, 1}},
              {{PropMsg::DoorIsFiring, 1},
               {PropMsg::MonsterNotic, 40},
               {PropMsg::MonsterNotic, 40},
               {PropMsg::CreatRandomBuild, 4}}},
             {"box chose the coin bonus", {{5, 4}, {4, 50}}, {{PropMsg::MoreMoney, 50}, {PropMsg::MoreMoney, 50}}},
             {"a box number outside the five props sends nothing", {{5, 6}}, {}},
         }) {
        Pre_PropData p;
        for (auto [slot, num] : c.bought) Buy(p, slot, num);
        EXPECT_EQ(Enter(p), c.want) << c.name;
    }
}

TEST(PreProps, APropWorksForOneMatch) {
    Pre_PropData p;
    Buy(p, 2, 10);  // bought earlier
    Buy(p, 2, 30);  // the box later chose the same slot: its number replaces the first
    Buy(p, 5, 2);
    EXPECT_EQ(Enter(p), (Sent{{PropMsg::MonsterNotic, 30}, {PropMsg::MonsterNotic, 30}}));
    EXPECT_EQ(p.bool_list, std::vector<bool>(7, false));
    EXPECT_EQ(p.num_list, std::vector<int>(7, 0));
    EXPECT_EQ(p.msg_list[6], PropMsg::CreatRandomBuild);  // messages stay
    EXPECT_TRUE(Enter(p).empty());                        // the next match gets nothing
}

namespace {

// Builds a calendar time with no time zone attached, so the expected texts are the same on every
// machine.
LocalTime At(int y, unsigned m, unsigned d, int hh, int mm, int ss = 0) {
    return local_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

// Ten skins numbered 1 to 10: skin 1 starts with five uses, the others with none and no rental
// times.
PlayerData Player() {
    PlayerData p;
    p.ListRoleSkinS = std::make_shared<RoleSkinList>();
    for (int i = 1; i <= 10; ++i)
        p.ListRoleSkinS->push_back(std::make_shared<RoleSkinData>(RoleSkinData{
            .Name = "skin", .Path = i, .Count = i == 1 ? 5 : 0, .MinTime = "", .MaxTime = "", .HaveTime = 0}));
    return p;
}

// Skin numbers start at 1 while the list starts at 0. The number is not checked, so keep it within
// 1 to 10.
RoleSkinData& Skin(PlayerData& p, int number) { return *(*p.ListRoleSkinS)[static_cast<size_t>(number - 1)]; }

}  // namespace

TEST(SkinTimes, FormatsAndParsing) {
    EXPECT_EQ(FormatMinTime(At(2026, 3, 4, 5, 6, 7)), "03/04/2026 05:06:07");
    // The end time is written without padding and with its seconds as 0, so the 7 seconds are
    // lost; the start time keeps them.
    EXPECT_EQ(FormatMaxTime(At(2026, 3, 4, 5, 6, 7)), "3/4/2026 5:6:0");
    EXPECT_EQ(ParseTime("03/04/2026 05:06:07"), At(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(ParseTime("3/4/2026 5:6:0"), At(2026, 3, 4, 5, 6));
    EXPECT_EQ(ParseTime("2/29/2028 0:0:0"), At(2028, 2, 29, 0, 0));
    // Each text breaks one rule: empty, a day that year lacks, month 13, hour 24, no time part,
    // trailing characters, year first.
    for (const char* bad : {"", "2/29/2027 0:0:0", "13/1/2026 0:0:0", "1/1/2026 24:0:0", "1/1/2026", "1/1/2026 1:2:3x",
                            "2026-01-01 00:00:00"})
        EXPECT_EQ(ParseTime(bad), std::nullopt) << bad;
}

TEST(SkinRentals, OneDayGrantsAcrossMonthAndYearEnds) {
    struct Case {
        LocalTime now;
        const char* end;
    };
    // The end is one calendar day after now with the seconds dropped: 23:50:30 on 31 December
    // gives 23:50:0 on 1 January. 28 February leads to 1 March in 2027 but to the 29th in 2028, a
    // leap year.
    for (auto c :
         {Case{At(2026, 12, 31, 23, 50, 30), "1/1/2027 23:50:0"}, Case{At(2027, 2, 28, 8, 0), "3/1/2027 8:0:0"},
          Case{At(2028, 2, 28, 8, 0), "2/29/2028 8:0:0"}, Case{At(2026, 4, 30, 12, 5), "5/1/2026 12:5:0"}}) {
        PlayerData p = Player();
        GetOneDayRoleSkin(p, 3, 1, c.now);
        EXPECT_EQ(Skin(p, 3).MaxTime, c.end);
        EXPECT_EQ(Skin(p, 3).MinTime, FormatMinTime(c.now));
        // A count of -1 marks a rental by time, as opposed to a number of uses left.
        EXPECT_EQ(Skin(p, 3).Count, -1);
        EXPECT_EQ(Skin(p, 3).HaveTime, 1);
    }
}

TEST(SkinRentals, ASecondGrantExtendsTheRental) {
    PlayerData p = Player();
    GetOneDayRoleSkin(p, 4, 1, At(2026, 5, 3, 10, 15, 20));
    // The first grant ends on 5/4 at 10:15. This one comes before that, so its two days are added
    // to that end and not to 18:00, giving 5/6 at 10:15. HaveTime sums the days granted, 1 + 2.
    GetOneDayRoleSkin(p, 4, 2, At(2026, 5, 3, 18, 0));
    EXPECT_EQ(Skin(p, 4).MaxTime, "5/6/2026 10:15:0");
    EXPECT_EQ(Skin(p, 4).MinTime, "05/03/2026 10:15:20");  // the first grant's time
    EXPECT_EQ(Skin(p, 4).HaveTime, 3);
}

TEST(SkinRentals, AGrantAfterTheRentalRanOutStartsFromNow) {
    PlayerData p = Player();
    GetOneDayRoleSkin(p, 2, 1, At(2026, 1, 1, 9, 0));
    // The first rental ended on 2 January, so the new day counts from this moment. HaveTime still
    // adds up across the gap.
    GetOneDayRoleSkin(p, 2, 1, At(2026, 1, 20, 9, 30));
    EXPECT_EQ(Skin(p, 2).MaxTime, "1/21/2026 9:30:0");
    EXPECT_TRUE(JudgeRoleSkin(Skin(p, 2), At(2026, 1, 20, 9, 31)).available);
    EXPECT_EQ(Skin(p, 2).HaveTime, 2);
}

TEST(SkinRentals, BadIndexesChangeNothing) {
    PlayerData p = Player();
    GetOneDayRoleSkin(p, 0, 1, At(2026, 1, 1, 0, 0));
    GetOneDayRoleSkin(p, 11, 1, At(2026, 1, 1, 0, 0));
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(Skin(p, i).HaveTime, 0);
    // This player has no skin list built by Player(); both calls must simply return.
    PlayerData none;
    GetOneDayRoleSkin(none, 1, 1, At(2026, 1, 1, 0, 0));
    CheckRoleSkinNum(none, 1);
}

TEST(SkinRentals, UsesAreUsedUpOnlyWhenThereAreSome) {
    PlayerData p = Player();
    CheckRoleSkinNum(p, 1);
    EXPECT_EQ(Skin(p, 1).Count, 4);
    // A count of 0 must not drop further, since -1 would turn a locked skin into a timed rental.
    CheckRoleSkinNum(p, 2);
    EXPECT_EQ(Skin(p, 2).Count, 0);
    Skin(p, 3).Count = -1;
    CheckRoleSkinNum(p, 3);
    EXPECT_EQ(Skin(p, 3).Count, -1);
}

TEST(SkinRentals, JudgementAndTexts) {
    const LocalTime now = At(2026, 6, 10, 12, 0);
    struct Case {
        const char* name;
        int count;
        const char* minTime;
        const char* maxTime;
        bool available;
        std::optional<std::string> text;
        int countAfter;
    };
    // The time left is shown in its largest whole unit, rounded down: from 6/10 12:00 to 6/12
    // 17:00 is 2 days 5 hours, shown as 2 days. An end equal to now still counts as available but
    // has no text. A start later than now, or times that cannot be parsed, end the rental just as
    // a passed end does.
    for (const auto& c : std::vector<Case>{
             {"uses", 3, "", "", true, "剩余:3次", 3},
             {"locked", 0, "", "", false, "看广告获取", 0},
             {"two days five hours", -1, "06/01/2026 00:00:00", "6/12/2026 17:0:0", true, "剩余:2天", -1},
             {"thirty days", -1, "06/01/2026 00:00:00", "7/10/2026 12:0:0", true, "可以用好久", -1},
             {"twenty-nine days", -1, "06/01/2026 00:00:00", "7/9/2026 12:0:0", true, "可以用好久", -1},
             {"five hours", -1, "06/01/2026 00:00:00", "6/10/2026 17:30:0", true, "剩余:5时", -1},
             {"forty-five minutes", -1, "06/01/2026 00:00:00", "6/10/2026 12:45:0", true, "剩余:45分", -1},
             {"seconds left", -1, "06/01/2026 00:00:00", "6/10/2026 12:0:0", true, std::nullopt, -1},
             {"ended", -1, "06/01/2026 00:00:00", "6/10/2026 11:59:0", false, std::nullopt, 0},
             {"clock set back", -1, "06/11/2026 00:00:00", "6/20/2026 0:0:0", false, std::nullopt, 0},
             {"unreadable times", -1, "soon", "later", false, std::nullopt, 0},
         }) {
        RoleSkinData s{
            .Name = "s", .Path = 1, .Count = c.count, .MinTime = c.minTime, .MaxTime = c.maxTime, .HaveTime = 1};
        // Judging can change the row: an ended rental goes from -1 to 0, which the "locked" case
        // shows as a skin to be earned again. That is why each case builds its own row and checks
        // the count afterwards.
        auto j = JudgeRoleSkin(s, now);
        EXPECT_EQ(j.available, c.available) << c.name;
        EXPECT_EQ(j.text, c.text) << c.name;
        EXPECT_EQ(s.Count, c.countAfter) << c.name;
    }
}

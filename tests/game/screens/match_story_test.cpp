// The game-over screen's story lines from what the match panel noted: the record rule, the
// time's format and the reason a lost match gives.
#include <gtest/gtest.h>

#include "game/ui/match/MatchStory.h"

namespace {

// Both conditions must hold. With a best of 0, wave 1 is beyond the best and still no record,
// while wave 2 is one. Equalling the best, 3 against 3, is not enough either.
TEST(MatchStory, ARecordNeedsAWaveBeyondTheBestAndOneWaveCome) {
    struct Case {
        int best, wave;
        bool record;
    } cases[] = {{0, 1, false}, {0, 2, true}, {3, 3, false}, {3, 4, true}, {5, 2, false}};
    for (const Case& c : cases) {
        MatchStory s;
        s.Begin(c.best);
        s.wave = c.wave;
        EXPECT_EQ(s.NewRecord(), c.record) << "best " << c.best << ", wave " << c.wave;
        EXPECT_EQ(s.WaveText(), "到达波次：" + std::to_string(c.wave));
    }
}

// Seconds are cut, not rounded: 29.99 gives 0:29, and 754.5 is 12 minutes and 34.5 seconds, so
// 12:34. Seconds are padded to two digits, minutes are not, and a negative time reads as 0:00.
TEST(MatchStory, TheTimeIsWholeMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "本局用时：0:00"},
                 {29.99, "本局用时：0:29"},
                 {61, "本局用时：1:01"},
                 {754.5, "本局用时：12:34"},
                 {-3, "本局用时：0:00"}};
    for (const Case& c : cases) {
        MatchStory s;
        s.seconds = c.seconds;
        EXPECT_EQ(s.TimeText(), c.text) << c.seconds;
    }
}

TEST(MatchStory, ALossTellsTheEndingTipElseTheBrokenDoorAndAWinNothing) {
    MatchStory s;
    s.Begin(0);
    EXPECT_EQ(s.LossReason(false), "");
    s.doorBroken = true;
    EXPECT_EQ(s.LossReason(false), "房门被攻破了");
    // The door stays marked as broken here, so the next check shows that the tip wins over it.
    s.endTip = "地震吞噬了你";
    EXPECT_EQ(s.LossReason(false), "地震吞噬了你");
    EXPECT_EQ(s.LossReason(true), "");
    s.Begin(4);
    EXPECT_FALSE(s.doorBroken) << "a new match starts clean";
    EXPECT_EQ(s.endTip, "");
    EXPECT_EQ(s.bestBefore, 4);
}

}  // namespace

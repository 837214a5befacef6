// Turrets: the nearest monster engaged within 2, shots every 0.8 s within the level's range, the
// aim and its drop test, level effects, earthquakes on the tile, the target's death, a monster's blow.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DefenceRulesKit.h"

namespace {

using matchkit::DefenceRulesTest;
using State = Battery_B::BatteryState;

// The turret stands at the origin, so in these tests a monster's position is also its offset from
// the turret. The exception is the bonus test, which builds a second turret elsewhere.
class TurretTest : public DefenceRulesTest {
protected:
    void SetUp() override {
        DefenceRulesTest::SetUp();
        turret = BuildTurret(tile);
        ASSERT_NE(turret, nullptr);
        // One frame passes with no monster about, so each test begins with a turret that is
        // already running.
        w.Step();
    }
    float Health(Role::MonsterRole* m) const { return m->Blood()->NowHealth; }
    Battery_B* turret = nullptr;
};

TEST_F(TurretTest, EngagesAMonsterWithinTwoAndShootsOnTheFirstFrameThenEveryEightTenths) {
    Role::MonsterRole* m = Monster({0, 1.5f});
    w.Step(2);
    ASSERT_EQ(turret->State(), State::Attack);
    EXPECT_EQ(turret->Target(), m);
    EXPECT_EQ(turret->Shots(), 1) << "Init leaves the clock at 0.8: the first shot goes at once";
    // A monster starts with 60 health and a shot without bonus takes 10: 50 after the first, 40
    // after the second.
    EXPECT_FLOAT_EQ(Health(m), 50);
    w.StepSeconds(0.8f);
    EXPECT_EQ(turret->Shots(), 2);
    EXPECT_FLOAT_EQ(Health(m), 40);
}

TEST_F(TurretTest, AMonsterBeyondTwoIsNotEngagedAndTheTurretKeepsLooking) {
    Monster({0, 3});
    w.Step(3);
    EXPECT_EQ(turret->State(), State::Find);
    EXPECT_EQ(turret->Target(), nullptr);
    EXPECT_EQ(turret->Shots(), 0);
}

// Whichever order the monsters came in, the turret takes the nearest within 2; of two as near,
// the one that came first.
TEST_F(TurretTest, EngagesTheNearestMonsterAndOfTwoAsNearTheOneThatCameFirst) {
    struct Case {
        std::vector<eng::Vec2> monsters;  // in the order they come
        // Index into `monsters` of the one to be engaged: in the second case the distances are 1.8
        // and 1, so it is 1.
        size_t want;
        const char* why;
    } cases[] = {
        {{{0, 3}, {0, 1.5f}}, 1, "one beyond two does not hide a nearer one"},
        {{{0, 1.8f}, {-1, 0}}, 1, "the nearer, not the first"},
        {{{-1, 0}, {0, 1.8f}}, 0, "the nearer, first or not"},
        {{{1, 0}, {-1, 0}}, 0, "as near: the first"},
        {{{-1, 0}, {1, 0}}, 0, "as near: the first, wherever it stands"},
    };
    for (const Case& c : cases) {
        std::vector<Role::MonsterRole*> made;
        for (eng::Vec2 at : c.monsters) made.push_back(Monster(at));
        w.Step(2);
        EXPECT_EQ(turret->State(), State::Attack) << c.why;
        EXPECT_EQ(turret->Target(), made[c.want]) << c.why;
        for (Role::MonsterRole* m : made) eng::Destroy(&m->gameObject());
        // Gives the turret time to let go of the destroyed monsters, so that the next case starts
        // from a search and not from an old target.
        w.Step(2);
    }
}

TEST_F(TurretTest, AimPointsTheTurretsUpAtItsTarget) {
    struct Case {
        eng::Vec2 at;
        float degrees;
    };
    // Zero degrees is straight up and angles grow counter-clockwise, so a monster on the right
    // needs -90 and one on the left 90.
    for (const Case& c : {Case{{1, 0}, -90}, Case{{-1, 0}, 90}, Case{{0, -1}, 180}, Case{{0, 1}, 0}}) {
        Role::MonsterRole* m = Monster(c.at);
        w.Step(2);
        EXPECT_NEAR(turret->transform().rotation(), c.degrees, 0.01f) << c.at.x << "," << c.at.y;
        eng::Destroy(&m->gameObject());
        w.Step(2);
    }
}

TEST_F(TurretTest, ATargetUpAndRightIsEngagedThenDroppedByTheAverageOffsetTest) {
    Monster({1.3f, 1.3f});  // 1.84 away: engaged; (1.3 + 1.3) / 2 > 1.2: dropped at the next physics step
    bool engaged = false, dropped = false;
    // Looked at after each frame, because the target may be held for a single frame and the state
    // at the end would not show it.
    for (int i = 0; i < 60; ++i) {
        w.Step();
        if (turret->State() == State::Attack && turret->Target()) engaged = true;
        if (engaged && !turret->Target()) dropped = true;
    }
    EXPECT_TRUE(engaged);
    EXPECT_TRUE(dropped);
    EXPECT_LE(turret->Shots(), 1) << "a frame without a physics step may get one shot off, never a second";
    EXPECT_NEAR(turret->transform().rotation(), -45, 0.01f) << "the drop still turns the turret";
}

TEST_F(TurretTest, ATargetOutsideTheLevelsRangeIsHeldButNotShotAndTheClockWaits) {
    // Engaging and shooting have separate limits: the monster at 1.8 is within the 2 for engaging
    // but outside this level's 1.5 for shooting.
    for (int i = 0; i < 5; ++i) turret->LevenUp();  // row 5: range 1.5
    Role::MonsterRole* m = Monster({0, 1.8f});
    // Long enough for several shots at 0.8 s apart, had the monster been in range.
    w.StepSeconds(2);
    EXPECT_EQ(turret->State(), State::Attack);
    EXPECT_EQ(turret->Target(), m);
    EXPECT_EQ(turret->Shots(), 0);
    EXPECT_FLOAT_EQ(turret->Timer(), 0.8f) << "no time counted out of range";
    m->transform().SetPosition({0, 1.4f});
    w.Step(2);
    EXPECT_EQ(turret->Shots(), 1) << "in range: the held clock fires at once";
}

TEST_F(TurretTest, TheEffectShownChangesEveryTwoLevels) {
    // Indexed by level, with entry 0 unused: the effect is the level halved and cut down, so 5
    // gives 2 and 9 gives 4.
    const int expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
    for (int lv = 1; lv <= 9; ++lv) {
        turret->LevenUp();
        EXPECT_EQ(turret->leven, lv);
        EXPECT_EQ(turret->ShownEffect(), expected[lv]) << "level " << lv;
        // The effects are the turret's first five children, picked by position, and exactly one
        // may be active; a child put in before them would shift the numbers.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(turret->transform().GetChild(i)->gameObject().activeSelf(), i == expected[lv])
                << "level " << lv << " effect " << i;
    }
    EXPECT_EQ(turret->Data(), ConfigTools::Ins().GetBatteryData(9));
}

TEST_F(TurretTest, AttackBonusAddsToEachShot) {
    RoleManager::Ins().AtkPercent = 0.25f;
    // Five units away, so the fixture's own turret at the origin cannot reach the monster at (5,
    // 1) and the damage comes from one turret alone.
    Floor_F* other = Tile({5, 0});
    w.Step();
    Battery_B* strong = BuildTurret(other);
    Role::MonsterRole* m = Monster({5, 1});
    w.Step(2);
    ASSERT_EQ(strong->Shots(), 1);
    // 10 x 1.25 is 12.5, and the half is dropped, which leaves 48.
    EXPECT_FLOAT_EQ(Health(m), 60 - 12) << "10 x 1.25 truncated";
}

TEST_F(TurretTest, AnEarthquakeStopsItUntilTheTileIsRepaired) {
    Role::MonsterRole* m = Monster({0, 1});
    w.Step(2);
    ASSERT_EQ(turret->State(), State::Attack);
    // The broadcast carries a tile's number, and a tile answers to its own alone; the neighbouring
    // number comes first to show that this one ignores it.
    MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, tile->Kid() + 1);  // another tile
    EXPECT_FALSE(tile->isWeather);
    MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, tile->Kid());
    EXPECT_TRUE(tile->isWeather);
    EXPECT_TRUE(CrackShown(tile));
    EXPECT_TRUE(DamageShown(tile));
    EXPECT_EQ(turret->State(), State::None);
    const int shots = turret->Shots();
    // Time for at least three shots if the turret were still working.
    w.StepSeconds(3);
    EXPECT_EQ(turret->Shots(), shots) << "stopped";
    EXPECT_EQ(turret->Target(), m) << "it keeps its target and keeps turning to it";
    EXPECT_EQ(tile->GetWatchOne(), "f");
    tile->FixFloor();
    EXPECT_FALSE(CrackShown(tile));
    EXPECT_FALSE(DamageShown(tile));
    EXPECT_EQ(turret->State(), State::Find);
    w.StepSeconds(1);
    EXPECT_GT(turret->Shots(), shots) << "searching and shooting again";
}

TEST_F(TurretTest, TheTargetsDeathReleasesIt_IdleWhileBroken) {
    Role::MonsterRole* m = Monster({0, 1});
    w.Step(2);
    ASSERT_EQ(turret->Target(), m);
    MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, tile->Kid());
    // Far more than the 60 health, so the monster dies here, and the target is expected to be gone
    // without another frame.
    m->Blood()->OnHurt(1000);
    EXPECT_EQ(turret->Target(), nullptr);
    EXPECT_EQ(turret->State(), State::None) << "a broken turret whose monster dies stays idle";
    w.Step(5);
    EXPECT_EQ(turret->State(), State::None);
    // With the monster dead, it is the repair that sends the turret back to searching; the five
    // frames before it changed nothing.
    tile->FixFloor();
    EXPECT_EQ(turret->State(), State::Find);
    Role::MonsterRole* next = Monster({0, 1});
    w.Step(2);
    EXPECT_EQ(turret->Target(), next);
    next->Blood()->OnHurt(1000);
    EXPECT_EQ(turret->State(), State::Find) << "working: it looks for the next one";
}

TEST_F(TurretTest, AMonsterThatRunsIntoItWrecksItAndTheTileIsFreeAgain) {
    Role::MonsterRole* m = Monster({3, 0});
    // A reference that turns false once the turret is destroyed; the plain pointer `turret` must
    // not be used after that.
    eng::Ref<Battery_B> ref = turret;
    // The monster walks into the turret: its body meets the turret's collider.
    for (int i = 0; i < 120 && ref; ++i) {
        // Moves 0.05 a frame, so the 3 units to the turret's centre take 60 frames, and the limit
        // of 120 leaves room before the test gives up.
        m->transform().SetPosition(m->transform().position() + eng::Vec2{-0.05f, 0});
        w.Step();
    }
    EXPECT_FALSE(ref) << "wrecked by one blow";
    EXPECT_EQ(tile->Turret(), nullptr);
    EXPECT_FALSE(tile->GetExistBuild());
    EXPECT_EQ(tile->GetWatchOne(), "n");
}

}  // namespace

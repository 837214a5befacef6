// Generators (payments once a second, paused by an earthquake on their tile, a rival's purse)
// and the floor tile's own rules (what rivals see and pay for, a repair, the damage marker).
#include <gtest/gtest.h>

#include "DefenceRulesKit.h"

namespace {

using matchkit::DefenceRulesTest;
using matchkit::FakeRival;

// Runs generators on the fixture's floor tile and reads the purse they pay into: DataCenter's
// power for the player, the rival's own Power when BuildGenerator is given a rival. Payment
// depends on a timer inside the generator, so the tests step game time and compare the purse
// before and after.
class GeneratorTest : public DefenceRulesTest {};

TEST_F(GeneratorTest, PaysItsProductionEverySecondWithNoCoinBonus) {
    // A coin bonus is set on purpose: if it reached power, a payment would be worked out from 7.5
    // and not 5, and three of them would miss 15.
    DataCenter::Ins().addPercent = 0.5f;
    Cassette_C* g = BuildGenerator(tile);
    ASSERT_NE(g, nullptr);
    w.Step();  // its first frame
    const int before = DataCenter::Ins().power;
    // The extra 0.01 s keeps the third payment inside the window when the summed frame times fall
    // a hair short of 3 s.
    w.StepSeconds(3.01f);
    EXPECT_EQ(DataCenter::Ins().power - before, 15) << "5 a second, no percentage on power";
}

TEST_F(GeneratorTest, AnEarthquakeFreezesItsSecondAndTheRepairResumesIt) {
    Cassette_C* g = BuildGenerator(tile);
    w.Step();
    DataCenter& dc = DataCenter::Ins();
    // Waiting for a payment first brings the timer back to about zero, so the 0.4 s stepped next
    // is also what the timer should read when the earthquake comes.
    int paid = dc.power;
    while (dc.power == paid) w.Step();  // a payment
    paid = dc.power;
    w.StepSeconds(0.4f);
    MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, tile->Kid());
    EXPECT_TRUE(g->IsWeather());
    EXPECT_TRUE(DamageShown(tile));
    const float frozen = g->Timer();
    EXPECT_NEAR(frozen, 0.4f, 0.02f);
    w.StepSeconds(10);
    EXPECT_EQ(dc.power, paid) << "paused";
    EXPECT_FLOAT_EQ(g->Timer(), frozen);
    // The repair goes through the tile, yet it clears the generator's own paused state. The timer
    // goes on from 0.4, so 0.6 s are left; starting over would take a full second.
    tile->FixFloor();
    EXPECT_FALSE(g->IsWeather());
    int frames = 0;
    // The limit of 200 frames, over three seconds at 60 a second, makes a generator that stays
    // paused fail the check below instead of hanging the test.
    while (dc.power == paid && frames < 200) {
        w.Step();
        ++frames;
    }
    EXPECT_NEAR(frames * w.frameTime(), 0.6f, 0.02f) << "the next payment 0.6 s after the repair";
}

TEST_F(GeneratorTest, ARivalsGeneratorPaysTheRivalUntilTheRivalIsGone) {
    eng::GameObject* npc = w.Create("Npc0");
    auto* rival = npc->AddComponent<FakeRival>();
    eng::GameObject* point = w.Create("BuildPoint", &room->transform());
    Cassette_C* g = BuildGenerator(tile, rival, &point->transform());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->transform().parent(), &point->transform()) << "a rival's buildings go under its build point";
    const int playerPower = DataCenter::Ins().power;
    // Two payments of 5 fall within 2.01 s, which gives the rival 10.
    w.StepSeconds(2.01f);
    EXPECT_EQ(rival->Power, 10);
    EXPECT_EQ(DataCenter::Ins().power, playerPower);
    // The rival component goes with its object, so from here on only the player's power is read,
    // not the rival pointer.
    eng::Destroy(npc);
    w.StepSeconds(2.01f);
    EXPECT_EQ(DataCenter::Ins().power, playerPower) << "nobody is paid";
}

TEST_F(GeneratorTest, ItsSoundSourceGoesAfterASecond) {
    // Set before the generator is built, because the sound is checked straight after building.
    // With nothing playing, the source still has to go once its second is over, so its removal
    // can't hang on a clip reaching its end.
    RoleManager::Ins().isClose = true;
    Cassette_C* g = BuildGenerator(tile);
    EXPECT_NE(g->GetComponent<eng::AudioSource>(), nullptr);
    EXPECT_FALSE(g->GetComponent<eng::AudioSource>()->isPlaying()) << "sound off: nothing plays";
    w.StepSeconds(1.05f);
    EXPECT_EQ(g->GetComponent<eng::AudioSource>(), nullptr);
}

// Adds a rival with its own purse and a build point under the room, which the Npc calls on a tile
// need. The tests set the purse by hand and call the tile directly, so no rival behaviour or
// timing plays a part.
class FloorTileTest : public DefenceRulesTest {
protected:
    void SetUp() override {
        DefenceRulesTest::SetUp();
        npc = w.Create("Npc0");
        rival = npc->AddComponent<FakeRival>();
        point = w.Create("BuildPoint", &room->transform());
    }
    eng::GameObject *npc = nullptr, *point = nullptr;
    FakeRival* rival = nullptr;
};

TEST_F(FloorTileTest, RivalsPayCoinsOnlyAndOnlyWhenTheyHaveEnough) {
    struct Case {
        const char* what;
        int coins;
        bool built;
        int left;
    };
    for (const Case& c :
         {Case{"short by one", 79, false, 79}, Case{"exactly the price", 80, true, 0}, Case{"more", 100, true, 20}}) {
        // The coin count doubles as the x position, so the three tiles stand apart at 79, 80 and
        // 100. The step after it gives the tile its first frame before the rival builds on it.
        Floor_F* f = Tile({static_cast<float>(c.coins), 0});
        w.Step();
        rival->Money = c.coins;
        // With no power at all the purchase must still go through at 80 coins, and the power must
        // not drop below zero.
        rival->Power = 0;
        f->NpcCreatBatter(rival, &point->transform());
        EXPECT_EQ(f->Turret() != nullptr, c.built) << c.what;
        EXPECT_EQ(rival->Money, c.left) << c.what;
        EXPECT_EQ(rival->Power, 0) << c.what;
    }
}

TEST_F(FloorTileTest, WhatARivalSeesAndTheUpgradesItPaysFor) {
    EXPECT_EQ(tile->GetWatchOne(), "n");
    // Exactly the turret's 80 plus the first upgrade's 90, so the purse is empty after both and
    // the next upgrade has to be refused.
    rival->Money = 80 + 90;
    tile->NpcCreatBatter(rival, &point->transform());
    ASSERT_NE(tile->Turret(), nullptr);
    EXPECT_EQ(tile->GetWatchOne(), "b");
    tile->NpcLevenB(rival);  // row 1: 90 coins
    EXPECT_EQ(tile->Turret()->leven, 1);
    EXPECT_EQ(rival->Money, 0);
    tile->NpcLevenB(rival);
    EXPECT_EQ(tile->Turret()->leven, 1) << "no coins, no upgrade";
    // LevenUp raises the turret directly, without the rival paying: level 1 plus 8 calls is 9, the
    // top. The purse is filled afterwards, so only the level can stop the next upgrade, and a
    // refused one must cost nothing.
    for (int i = 0; i < 8; ++i) tile->Turret()->LevenUp();
    rival->Money = 10000;
    tile->NpcLevenB(rival);
    EXPECT_EQ(tile->Turret()->leven, 9) << "never past the top level";
    EXPECT_EQ(rival->Money, 10000);

    Floor_F* g = Tile({3, 0});
    w.Step();
    g->NpcCreatCassette(rival, &point->transform());
    EXPECT_EQ(g->GetWatchOne(), "c");
    EXPECT_EQ(rival->Money, 10000 - 40);
}

TEST_F(FloorTileTest, ARivalWithExactlyThirtyRepairsABrokenTile) {
    // The tile is still empty here, so the earthquake cracks the floor but has no building to
    // pause. While broken it counts as occupied and shows "f" in place of "n".
    MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, tile->Kid());
    EXPECT_TRUE(tile->GetExistBuild()) << "a broken empty tile takes no random building";
    EXPECT_EQ(tile->GetWatchOne(), "f");
    EXPECT_FALSE(DamageShown(tile)) << "nothing stopped: no marker";
    EXPECT_TRUE(CrackShown(tile));
    rival->Money = 29;
    tile->NpcFixFloor(rival);
    EXPECT_TRUE(tile->isWeather);
    rival->Money = 30;
    tile->NpcFixFloor(rival);
    EXPECT_FALSE(tile->isWeather);
    EXPECT_EQ(rival->Money, 0);
    tile->NpcFixFloor(rival);
    EXPECT_EQ(rival->Money, 0) << "an intact tile costs nothing";
}

TEST_F(FloorTileTest, AMonsterStartingOnABuildingTakesTheFirstDamageMarkerDown) {
    BuildTurret(tile);
    MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, tile->Kid());
    ASSERT_TRUE(DamageShown(tile));
    // isHurt works as a one-time signal: the next step takes the marker down and sets the flag
    // back to false, so it has to be raised again for another marker.
    DataCenter::Ins().isHurt = true;
    w.Step();
    EXPECT_FALSE(DamageShown(tile));
    EXPECT_FALSE(DataCenter::Ins().isHurt);
}

}  // namespace

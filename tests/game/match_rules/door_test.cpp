// Doors in normal mode: who is turned away and when (0.7 s, the first time through a door;
// the next frame after that), who closes the door; in endless mode the player's lying down
// closes every open door. Also the shield's five seconds.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "MatchRulesKit.h"
#include "game/builds/Door_D.h"
#include "game/config/CsvTables.h"
#include "game/roles/RoleBlood.h"

namespace {

using matchkit::MatchRulesTest;

class DoorTest : public MatchRulesTest {
protected:
    void SetUp() override {
        MatchRulesTest::SetUp();
        birth = Thing("Birth", "", "Default", {-10, 0});
        DataCenter::Ins().BirthPoint = birth;
        room = w.Create("Room");
        eng::GameObject* d = Thing("Door", "doorH", "Default", {0, 0}, &room->transform());
        d->AddComponent<eng::BoxCollider2D>()->SetTrigger(true);
        door = d->AddComponent<Door_D>();
        player = Walker("Role", "Player", {-4, 0});
        RoleManager::Ins()._PlayerObject = player;
        rival = Walker("Npc0", "npc", {4, 3});
        w.Step();
    }
    bool AtBirth() const {
        const eng::Vec2 p = player->transform().position();
        return p.x == -10 && p.y == 0;
    }
    /// Frames until the player is back at the birth tile (-1: not within `limit`).
    int FramesUntilTurnedAway(int limit) {
        for (int i = 1; i <= limit; ++i) {
            w.Step();
            if (AtBirth()) return i;
        }
        return -1;
    }
    eng::GameObject *birth = nullptr, *room = nullptr, *player = nullptr, *rival = nullptr;
    Door_D* door = nullptr;
};

TEST_F(DoorTest, ThePlayerComingSecondIsSentBackAfterSevenTenthsOfASecond) {
    rival->transform().SetPosition({-0.3f, 0});
    w.Step(2);  // the rival is in first
    player->transform().SetPosition({0.3f, 0});
    const int frames = FramesUntilTurnedAway(120);
    // The contact comes in the first frame's physics step; 0.7 s of frames counts from there.
    EXPECT_GE(frames, 42);
    EXPECT_LE(frames, 44);
    EXPECT_FALSE(door->IsClose()) << "the rival is still in the doorway";
}

TEST_F(DoorTest, ALaterTurnAwayThroughTheSameDoorIsImmediate) {
    rival->transform().SetPosition({-0.3f, 0});
    w.Step(2);
    player->transform().SetPosition({0.3f, 0});
    ASSERT_GT(FramesUntilTurnedAway(120), 0);
    w.Step();  // the next physics step sees the player leave
    // Leaving the doorway made the player the door's master; it still lets bodies through for 0.3 s.
    EXPECT_TRUE(door->IsClose());
    EXPECT_EQ(door->MasterTrs(), &player->transform());
    player->transform().SetPosition({0.3f, 0});
    const int again = FramesUntilTurnedAway(20);
    EXPECT_GE(again, 1);
    EXPECT_LE(again, 3);
}

TEST_F(DoorTest, TheFirstCharacterInIsNeverTurnedAway) {
    player->transform().SetPosition({0.3f, 0});
    EXPECT_EQ(FramesUntilTurnedAway(90), -1);
}

TEST_F(DoorTest, ARivalComingSecondNextToThePlayerSendsThePlayerBack) {
    player->transform().SetPosition({0.2f, 0});
    w.Step(2);  // the player is in first
    rival->transform().SetPosition({-0.3f, 0.35f});
    const int frames = FramesUntilTurnedAway(120);
    EXPECT_GE(frames, 42);
    EXPECT_LE(frames, 44);
}

TEST_F(DoorTest, ARivalComingSecondFarFromThePlayerChangesNothing) {
    rival->transform().SetPosition({-0.3f, 0});
    w.Step(2);
    // A second rival comes in while the player waits outside, far away.
    eng::GameObject* other = Walker("Npc1", "npc", {0.3f, 0});
    (void)other;
    EXPECT_EQ(FramesUntilTurnedAway(90), -1);
}

TEST_F(DoorTest, TheFirstToLeaveClosesTheDoorAsItsMaster) {
    rival->transform().SetPosition({0, 0.2f});
    w.Step(2);
    rival->transform().SetPosition({0, 3});  // back out, the way it came
    w.Step(2);
    EXPECT_TRUE(door->IsClose());
    EXPECT_EQ(door->MasterTrs(), &rival->transform());
    w.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(door->transform().localPosition().x, 0.5f) << "a horizontal door slides half a tile along x";
    EXPECT_FALSE(door->GetComponent<eng::BoxCollider2D>()->isTrigger()) << "solid once closed";
    EXPECT_TRUE(ear.occupied.empty()) << "a rival's door is nobody's news";
    EXPECT_NE(door->gameObject().layer(), world_layers::Get("Touch"));
}

TEST_F(DoorTest, NoTurnAwayInEndlessMode) {
    DataCenter::Ins().isCheckWin = false;
    rival->transform().SetPosition({-0.3f, 0});
    w.Step(2);
    player->transform().SetPosition({0.3f, 0});
    EXPECT_EQ(FramesUntilTurnedAway(90), -1);
    EXPECT_FALSE(door->IsClose());
}

TEST_F(DoorTest, LyingDownInEndlessModeClosesEveryOpenDoorForThePlayer) {
    DataCenter::Ins().isCheckWin = false;
    eng::GameObject* room2 = w.Create("Room2");
    eng::GameObject* d2 = Thing("Door", "doorV", "Default", {8, 0}, &room2->transform());
    d2->AddComponent<eng::BoxCollider2D>()->SetTrigger(true);
    auto* door2 = d2->AddComponent<Door_D>();
    w.Step();
    MessageManager::Ins().BroadCast(LocalMsg::PlayerSit, 0);
    for (Door_D* d : {door, door2}) {
        EXPECT_TRUE(d->IsClose());
        EXPECT_EQ(d->MasterTrs(), &player->transform());
        EXPECT_EQ(d->gameObject().layer(), world_layers::Get("Touch"));
    }
    EXPECT_EQ(ear.occupied, (std::vector<int>{room->GetInstanceID(), room2->GetInstanceID()}));
    w.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(door2->transform().localPosition().y, 0.58f) << "a vertical door slides along y";
}

TEST_F(DoorTest, TheShieldLastsFiveSecondsFromItsFirstUse) {
    door->gameObject().SetLayer(world_layers::Get("Touch"));
    auto& bus = MessageManager::Ins();
    bus.BroadCast(LocalMsg::UsingShield, MsgNone{});
    EXPECT_FALSE(door->OnHurt(500));
    w.StepSeconds(3);
    bus.BroadCast(LocalMsg::UsingShield, MsgNone{});
    w.StepSeconds(1.9f);
    EXPECT_TRUE(door->Blood()->isInvincible);
    w.StepSeconds(0.2f);
    EXPECT_FALSE(door->Blood()->isInvincible) << "the second use does not extend the first";
    EXPECT_FALSE(door->OnHurt(30));
    EXPECT_FLOAT_EQ(door->Blood()->NowHealth, 70);
}

TEST_F(DoorTest, PropsAndRepairsOnlyReachThePlayersDoor) {
    auto& bus = MessageManager::Ins();
    bus.BroadCast(LocalMsg::DoorBloodAdd, 20);
    bus.BroadCast(LocalMsg::UsingShield, MsgNone{});
    EXPECT_FLOAT_EQ(door->Blood()->maxHealth, 100);
    EXPECT_FALSE(door->Blood()->isInvincible);
    door->gameObject().SetLayer(world_layers::Get("Touch"));
    bus.BroadCast(LocalMsg::DoorBloodAdd, 20);
    EXPECT_FLOAT_EQ(door->Blood()->maxHealth, 120);
    EXPECT_FLOAT_EQ(door->Blood()->NowHealth, 100);
}

TEST_F(DoorTest, TheShopsDoorHealthItemAddsWhatItsTextSays) {
    std::ifstream in(std::string(SNOOZE_TEST_ASSETS) + "/Config/SpecialData.csv", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto rows = csv::ParseSpecialData(text.str());
    ASSERT_FALSE(rows.rows.empty());
    const SpecialData& item = *rows.rows[0];
    ASSERT_EQ(item.path, "phone") << "the door-health item is the shop's first";
    // The text reads "...增加<n>%": the door's maximum grows by n per cent of itself.
    const size_t pct = item.des.find('%');
    ASSERT_NE(pct, std::string::npos) << item.des;
    size_t from = pct;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(item.des[from - 1]))) --from;
    const int said = std::stoi(item.des.substr(from, pct - from));
    EXPECT_EQ(item.hurt, said) << "the effect is the number the text shows";

    door->gameObject().SetLayer(world_layers::Get("Touch"));
    const float before = door->Blood()->maxHealth;
    MessageManager::Ins().BroadCast(LocalMsg::DoorBloodAdd, item.hurt);
    EXPECT_FLOAT_EQ(door->Blood()->maxHealth, before * (1 + said / 100.f));
}

}  // namespace

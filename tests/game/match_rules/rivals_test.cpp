// AI rivals on the shipped normal map: the room they take and the path they walk, choosing
// again when the player closes their door, the stranded rival, lying down, the building
// attempts paid from their own purse (on the game clock), and their death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "DefenceRulesKit.h"
#include "MatchRulesKit.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "game/builds/Door_D.h"
#include "game/core/TimeManager.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/NPCControl.h"
#include "game/roles/NPCOperation.h"
#include "game/world/MapBuilder.h"

namespace {

using matchkit::MatchRulesTest;
using Role::NPCControl;

/// What GameMain does every frame: deliver the timed actions.
class TimerPump : public eng::Component {
    void Update() override { TimeManager::Ins().UpdateTimer(); }
};

/// A floor tile as a rival sees it: a state letter, and a record of what it was asked to do.
class FakeFloor : public eng::Component, public IRivalFloor {
public:
    std::string letter = "n";
    std::vector<std::string> asked;
    eng::Transform* buildPoint = nullptr;
    std::string GetWatchOne() const override { return letter; }
    void NpcCreatBatter(NPCOperation*, eng::Transform* p) override { asked.push_back("turret"), buildPoint = p; }
    void NpcCreatCassette(NPCOperation*, eng::Transform* p) override { asked.push_back("generator"), buildPoint = p; }
    void NpcLevenB(NPCOperation*) override { asked.push_back("turret-up"); }
    void NpcLevenC(NPCOperation*) override { asked.push_back("generator-up"); }
    void NpcFixFloor(NPCOperation*) override { asked.push_back("repair"); }
};

/// What the rivals send when they die.
struct DeathEar {
    std::vector<int> died, heads;
    void OnDie(int v) { died.push_back(v); }
    void OnHead(int v) { heads.push_back(v); }
};

class RivalTest : public MatchRulesTest {
protected:
    void SetUp() override {
        MatchRulesTest::SetUp();
        TimeManager& tm = TimeManager::Ins();
        tm.ResetForTests();
        tm.UseGameClock();
        tm.Init();
        w.Create("Timers")->AddComponent<TimerPump>();
        DataCenter& dc = DataCenter::Ins();
        dc._followCamera = w.Create("Camera")->AddComponent<eng::FollowCamera>();
        dc._grid = BuildMapObject("Planetxt");
        ASSERT_TRUE(dc._grid);
        dc.InitCommonData();
        dc.list_Head = {3, 4, 5, 6, 7, 1};
        auto& bus = MessageManager::Ins();
        bus.AddMessageListen(LocalMsg::NPCDie, &deaths, &DeathEar::OnDie);
        bus.AddMessageListen(LocalMsg::NPCHeadClose, &deaths, &DeathEar::OnHead);
        w.Step();  // the beds find the way tiles under them
    }
    void TearDown() override {
        TimeManager::Ins().ResetForTests();
        MatchRulesTest::TearDown();
    }

    NPCControl* Rival(int index = 0) {
        eng::GameObject* o = RoleManager::Ins().CreatRoleNPC("NPC", index);
        return o ? o->GetComponent<NPCControl>() : nullptr;
    }
    /// Steps until `done` or `seconds` have passed; true when done.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            w.Step();
        }
        return done();
    }
    bool LiesDown(NPCControl* r, float seconds = 60) {
        eng::Ref<NPCControl> ref(r);
        return StepUntil([&] { return !ref || ref->NpcOperation(); }, seconds) && ref;
    }
    static Chair_C* BedSpot(eng::GameObject* room) {
        eng::Transform* t = room ? room->transform().Find("Chair") : nullptr;
        return t ? t->gameObject().GetComponent<Chair_C>() : nullptr;
    }
    static Door_D* DoorOf(eng::GameObject* room) {
        eng::Transform* t = room ? room->transform().Find("Door") : nullptr;
        return t ? t->gameObject().GetComponent<Door_D>() : nullptr;
    }
    /// The player, standing far off at the birth tile: what a door needs to call it its master.
    eng::GameObject* Player() {
        eng::GameObject* p = Thing("Role", "Player", "Role", {0, 0});
        RoleManager::Ins()._PlayerObject = p;
        return p;
    }

    DeathEar deaths;
};

TEST_F(RivalTest, WalksThePathAtItsSpeedAndLiesDownInOrder) {
    NPCControl* r = Rival(2);
    ASSERT_NE(r, nullptr);
    eng::GameObject* npc = &r->gameObject();
    EXPECT_EQ(npc->name(), "Npc2");
    EXPECT_EQ(r->RoleNum(), 5);
    w.Step();
    eng::GameObject* room = r->CityTarget();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(DataCenter::Ins().listCity.size(), 9u) << "the room is handed out once";
    EXPECT_TRUE(r->IsSet());
    EXPECT_EQ(r->TargetCityID(), room->GetInstanceID());
    const eng::Vec2 spotAt = BedSpot(room)->transform().position();

    // 1.5 units a second (the body's contacts with the walls nudge it now and then). It walks in
    // the 50 Hz physics steps, so the speed is read over 0.1 s: six 1/60 s frames, five steps.
    eng::Ref<NPCControl> ref(r);
    std::vector<eng::Vec2> seen{npc->transform().position()};
    ASSERT_TRUE(StepUntil(
        [&] {
            if (!ref || ref->NpcOperation()) return true;
            seen.push_back(npc->transform().position());
            return false;
        },
        60));
    std::vector<float> speeds;
    for (size_t i = 6; i < seen.size(); ++i) {
        const eng::Vec2 d = seen[i] - seen[i - 6];
        speeds.push_back(std::sqrt(d.x * d.x + d.y * d.y) / 0.1f);
    }
    ASSERT_GT(speeds.size(), 60u) << "it walks there, it does not jump";
    std::sort(speeds.begin(), speeds.end());
    EXPECT_NEAR(speeds[speeds.size() / 2], 1.5f, 0.01f);

    // Lying down: body and collider gone, picture still, the shadow hidden, small, on the spot,
    // a working bed where the spot was, the door shut with the rival as master, and no more walking.
    EXPECT_EQ(npc->GetComponent<eng::Rigidbody2D>(), nullptr);
    EXPECT_EQ(npc->GetComponent<eng::CapsuleCollider2D>(), nullptr);
    EXPECT_EQ(npc->transform().GetChild(0)->gameObject().GetComponent<eng::Animator>(), nullptr);
    EXPECT_FALSE(npc->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(npc->transform().localScale().x, 0.6f);
    EXPECT_EQ(npc->transform().position(), spotAt);
    EXPECT_FALSE(r->enabled());
    EXPECT_FALSE(r->IsSet());
    auto* pic = npc->transform().GetChild(0)->gameObject().GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(pic->sprite, nullptr);
    EXPECT_EQ(pic->sprite, eng::LoadSprite("Img/Sit5")) << "the lying picture of head 5";
    Door_D* door = DoorOf(room);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->IsClose());
    EXPECT_EQ(door->MasterTrs(), &npc->transform());
    EXPECT_NE(door->gameObject().layer(), world_layers::Get("Touch")) << "a rival's door is not the player's";
    EXPECT_TRUE(ear.occupied.empty()) << "nobody hears of a rival taking a room";
    w.Step();  // the spot goes at the end of the frame
    Chair_C* bed = BedSpot(room);
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(bed, r->setChair.get());
    EXPECT_EQ(bed->transform().position(), spotAt);
    EXPECT_FALSE(bed->isDie) << "the new bed pays the rival";
    EXPECT_EQ(r->NpcOperation()->City(), room);
    EXPECT_EQ(r->NpcOperation()->HeadIndex(), 5);
    EXPECT_GE(r->NpcOperation()->RandomID(), 0);
}

TEST_F(RivalTest, ThePlayerClosingItsRoomSendsItToAnotherRoom) {
    NPCControl* r = Rival();
    w.Step(30);  // on its way
    eng::GameObject* first = r->CityTarget();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(r->IsSet());
    DoorOf(first)->SetPos(&Player()->transform());  // the player shuts it first
    eng::GameObject* second = r->CityTarget();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(r->TargetCityID(), second->GetInstanceID());
    ASSERT_TRUE(LiesDown(r));
    EXPECT_EQ(r->NpcOperation()->City(), second);
    w.Step();
    EXPECT_TRUE(BedSpot(first)->isDie) << "the player's room keeps its bed spot";
    EXPECT_EQ(DataCenter::Ins().listCity.size(), 8u);
}

TEST_F(RivalTest, ABedSpotGoneBeforeItArrivesLeavesItStandingForGood) {
    NPCControl* r = Rival();
    w.Step();
    eng::GameObject* room = r->CityTarget();
    ASSERT_NE(room, nullptr);
    // The player lies down there first (through another way in): its spot becomes the player's bed.
    Chair_C* spot = BedSpot(room);
    eng::Instantiate("Prefab/chair_obj", &room->transform())->transform().SetPosition(spot->transform().position());
    eng::DestroyImmediate(&spot->gameObject());
    eng::Ref<NPCControl> ref(r);
    ASSERT_TRUE(StepUntil([&] { return !ref->IsSet(); }, 60));
    EXPECT_TRUE(w.LogContains("its bed spot is gone"));
    EXPECT_TRUE(r->Stranded());
    const eng::Vec2 at = r->transform().position();
    w.StepSeconds(5);
    EXPECT_EQ(r->NpcOperation(), nullptr) << "it never builds";
    EXPECT_EQ(r->transform().position(), at);
    EXPECT_NE(r->gameObject().GetComponent<eng::Rigidbody2D>(), nullptr) << "still standing";
    EXPECT_TRUE(TimeManager::Ins().dic_Time.empty());
}

TEST_F(RivalTest, NoRoomLeftKeepsItWhereItIsWithOneLogLine) {
    DataCenter::Ins().listCity.clear();
    NPCControl* r = Rival();
    const eng::Vec2 at = r->transform().position();
    w.StepSeconds(3);
    EXPECT_EQ(w.LogCount("no free room left"), 1);
    EXPECT_EQ(r->CityTarget(), nullptr);
    EXPECT_FALSE(r->IsSet());
    EXPECT_TRUE(r->Stranded());
    EXPECT_EQ(r->transform().position(), at);
    EXPECT_EQ(r->NpcOperation(), nullptr);
    // A player closing a door does not wake it.
    MessageManager::Ins().BroadCast(LocalMsg::PlayerOccupy, 0);
    EXPECT_EQ(w.LogCount("no free room left"), 1);
}

TEST_F(RivalTest, WithNoCoinsItBuildsNothingUntilItsBedHasPaidEnough) {
    NPCControl* r = Rival();
    ASSERT_TRUE(LiesDown(r));
    NPCOperation* op = r->NpcOperation();
    Chair_C* bed = r->setChair.get();
    Door_D* door = DoorOf(r->CityTarget());
    ASSERT_EQ(op->Money, 0);
    // The bed pays 2 + 16 coins a second; the cheapest purchase (the door) costs 30, the bed 40.
    int attemptsSeen = 0, moneyBefore = 0;
    double firstBuy = -1;
    const double t0 = eng::Time::TimeSinceStart();
    for (int frame = 0; frame < 60 * 8 && firstBuy < 0; ++frame) {
        moneyBefore = op->Money;
        w.Step();
        if (door->Leven() + bed->Leven() > 0) firstBuy = eng::Time::TimeSinceStart() - t0;
        attemptsSeen = frame;
    }
    ASSERT_GT(firstBuy, 0) << "it buys once it can pay";
    EXPECT_GE(firstBuy, 2.0) << "36 coins after two seconds is the first purse that pays a door";
    EXPECT_GE(moneyBefore, door->Leven() ? 30 : 40);
    EXPECT_GE(op->Money, 0);
    EXPECT_LT(attemptsSeen, 60 * 8);
}

TEST_F(RivalTest, AnAttemptTreatsEachRoomChildByWhatItIs) {
    NPCControl* r = Rival();
    ASSERT_TRUE(LiesDown(r));
    NPCOperation* op = r->NpcOperation();
    eng::GameObject* room = r->CityTarget();
    op->Money = 100000;
    struct Case {
        const char* tag;
        const char* letter;
        std::vector<std::string> floorAsked;  // what the tile is asked (turret or generator for "n")
    } cases[] = {
        {"floor", "b", {"turret-up"}},
        {"floor", "c", {"generator-up"}},
        {"floor", "f", {"repair"}},
        {"floor", "n", {"turret", "generator"}},
    };
    for (const Case& c : cases) {
        eng::GameObject* tile = Thing("Tile", c.tag, nullptr, {0, 0}, &room->transform());
        auto* floor = tile->AddComponent<FakeFloor>();
        floor->letter = c.letter;
        op->BuildOn(*tile);
        ASSERT_EQ(floor->asked.size(), 1u) << c.letter;
        EXPECT_NE(std::find(c.floorAsked.begin(), c.floorAsked.end(), floor->asked[0]), c.floorAsked.end()) << c.letter;
        if (std::string(c.letter) == "n") {
            EXPECT_EQ(floor->buildPoint, op->BuildPoint());
        }
        eng::DestroyImmediate(tile);
    }
    EXPECT_EQ(op->BuildPoint(), room->transform().Find("BuildPoint"));
    // The bed, the door, and something else (either of the two).
    Chair_C* bed = r->setChair.get();
    Door_D* door = DoorOf(room);
    op->BuildOn(bed->gameObject());
    EXPECT_EQ(bed->Leven(), 1);
    op->BuildOn(door->gameObject());
    EXPECT_EQ(door->Leven(), 1);
    op->BuildOn(room->transform().Find("BuildPoint")->gameObject());
    EXPECT_EQ(bed->Leven() + door->Leven(), 3);
    // A rival with too few coins buys nothing and keeps its purse.
    op->Money = 1;
    op->BuildOn(door->gameObject());
    op->BuildOn(bed->gameObject());
    EXPECT_EQ(op->Money, 1);
    EXPECT_EQ(bed->Leven() + door->Leven(), 3);
}

TEST_F(RivalTest, ItsDeathClearsItsRoomAndTellsTheMatchOnce) {
    NPCControl* r = Rival(1);
    ASSERT_TRUE(LiesDown(r));
    w.Step();
    DataCenter& dc = DataCenter::Ins();
    RoleManager& rm = RoleManager::Ins();
    eng::GameObject* room = r->CityTarget();
    std::set<int> tiles;
    for (eng::Transform* c : room->transform().children())
        if (c->gameObject().CompareTag("floor")) tiles.insert(c->gameObject().GetInstanceID());
    ASSERT_FALSE(tiles.empty());
    const size_t quakeBefore = dc.list_breachFloor.size();
    // Something under the buildings container, to see it go with it.
    eng::Transform* builds = room->transform().GetChild(0);
    eng::Ref<eng::GameObject> inside(w.Create("Thing", builds));
    eng::Ref<eng::GameObject> container(&builds->gameObject());
    // And its turrets and generators, which stand under the build point.
    eng::Transform* buildPoint = room->transform().Find("BuildPoint");
    ASSERT_NE(buildPoint, nullptr);
    eng::Ref<eng::GameObject> turret(w.Create("Turret", buildPoint));
    eng::Ref<eng::GameObject> generator(w.Create("Generator", buildPoint));
    const int childrenBefore = room->transform().childCount();
    const size_t victimsBefore = rm.Role_list.size();
    eng::Ref<eng::GameObject> npc(&r->gameObject());
    const int id = npc->GetInstanceID();
    Chair_C* bed = r->setChair.get();

    NPCOperation* op = r->NpcOperation();
    op->OnDie();
    op->OnDie();  // a second monster at the bed in the same frame
    EXPECT_EQ(dc.list_breachFloor.size(), quakeBefore - tiles.size());
    for (int t : dc.list_breachFloor) EXPECT_EQ(tiles.count(t), 0u);
    EXPECT_FALSE(container) << "child 0 goes at once";
    EXPECT_FALSE(inside);
    EXPECT_FALSE(turret) << "its buildings leave with it";
    EXPECT_FALSE(generator);
    EXPECT_EQ(buildPoint->childCount(), 0);
    EXPECT_EQ(room->transform().childCount(), childrenBefore - 1);
    EXPECT_EQ(rm.Role_list.size(), victimsBefore - 1);
    EXPECT_EQ(deaths.died, std::vector<int>{id});
    EXPECT_EQ(deaths.heads, std::vector<int>{4});
    EXPECT_EQ(w.LogCount("NPC死亡：4"), 1);
    EXPECT_FALSE(npc) << "the rival's object goes at once";
    EXPECT_TRUE(bed->isDie) << "its bed pays no more and stays as a picture";
    EXPECT_TRUE(TimeManager::Ins().dic_Time.empty()) << "no more attempts";
    w.StepSeconds(2);
    EXPECT_EQ(deaths.died.size(), 1u);
}

TEST_F(RivalTest, AMonsterReachingARivalsBedKillsItAndChoosesAgain) {
    NPCControl* r = Rival();
    ASSERT_TRUE(LiesDown(r));
    // Only the rival to hunt, and its door out of the way.
    RoleManager& rm = RoleManager::Ins();
    eng::Ref<eng::GameObject> npc(&r->gameObject());
    eng::DestroyImmediate(&DoorOf(r->CityTarget())->gameObject());
    eng::GameObject* m = rm.CreatMonster(true);
    ASSERT_NE(m, nullptr);
    eng::Ref<Role::MonsterRole> monster(m->GetComponent<Role::MonsterRole>());
    ASSERT_TRUE(StepUntil([&] { return !npc; }, 120));
    EXPECT_EQ(deaths.died.size(), 1u);
    ASSERT_TRUE(monster);
    EXPECT_EQ(monster->_state, MonsterState::Find);
    EXPECT_EQ(monster->Target(), nullptr);
}

// With the shipped floor tiles: an attempt on an empty tile puts a level-0 turret or generator
// under the room's build point, paid from the rival's coins, and a rival's generator pays the
// rival, not the player, until the rival dies.
TEST_F(RivalTest, OnItsFloorItBuildsUnderTheBuildPointAndItsGeneratorPaysIt) {
    ConfigTools& cfg = ConfigTools::Ins();
    cfg.InitConfigData();
    cfg.OnAllDataText(std::string(matchkit::kTables) + matchkit::kDefenceTables);
    NPCControl* r = Rival();
    ASSERT_TRUE(LiesDown(r));
    NPCOperation* op = r->NpcOperation();
    eng::GameObject* room = r->CityTarget();
    eng::Transform* buildPoint = room->transform().Find("BuildPoint");
    Floor_F* floor = nullptr;
    for (eng::Transform* c : room->transform().children())
        if (auto* f = c->gameObject().GetComponent<Floor_F>(); f && f->GetWatchOne() == "n") floor = f;
    ASSERT_NE(floor, nullptr);
    op->Money = 79;  // a generator (40) but not a turret (80)
    for (int i = 0; i < 20 && !floor->Generator(); ++i) op->BuildOn(floor->gameObject());
    ASSERT_NE(floor->Generator(), nullptr) << "one of the draws builds the generator it can pay";
    EXPECT_EQ(floor->Turret(), nullptr);
    EXPECT_EQ(op->Money, 39);
    EXPECT_EQ(floor->Generator()->transform().parent(), buildPoint);
    EXPECT_EQ(floor->GetWatchOne(), "c");
    const int power = op->Power, playerPower = DataCenter::Ins().power;
    r->setChair->isDie = true;  // only the generator pays from here on
    w.StepSeconds(1.05f);
    EXPECT_EQ(op->Power, power + 5) << "a rival's generator pays its rival";
    EXPECT_EQ(DataCenter::Ins().power, playerPower);
}

}  // namespace

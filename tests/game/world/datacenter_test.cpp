// The match state: set-ups, the purse, spawn order, room hand-out, earthquakes, tear-down.
#include <gtest/gtest.h>

#include <set>

#include "MatchMapKit.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/Layers.h"
#include "game/core/MessageManager.h"
#include "game/profile/PlayerData.h"
#include "game/world/DataCenter.h"
#include "game/world/MapManager.h"
#include "game/world/WorldLayers.h"

namespace {

// One message as heard on the bus. The value is the message's own number, or 0 for
// RefreshMainPanel, which carries none.
struct Sent {
    LocalMsg msg;
    int value;
};

// Hears what the match state tells the rest of the game.
struct Recorder {
    // Not owned: it points at the fixture's log, so messages from the different handlers land in
    // one list in the order they were sent.
    std::vector<Sent>* out;
    void OnMoney(int v) { out->push_back({LocalMsg::ChangeMoney, v}); }
    void OnPower(int v) { out->push_back({LocalMsg::ChangePower, v}); }
    void OnWeather(int v) { out->push_back({LocalMsg::BuildToWeather, v}); }
    void OnRefresh(MsgNone) { out->push_back({LocalMsg::RefreshMainPanel, 0}); }
};

int Listeners(LocalMsg m) { return static_cast<int>(MessageManager::Ins().ListenerCount(m)); }

// Runs against the real DataCenter and MessageManager singletons, whose state outlives a test.
// SetUp therefore has to undo whatever an earlier test may have left, while the log and the
// recorder are new with each fixture.
class DataCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& dc = DataCenter::Ins();
        dc.ClearData();
        // ClearData keeps the bonus and the purse, and after an endless match the heads too, so
        // they are reset by hand. A leftover bonus would change the sums of later tests.
        dc.addPercent = 0;
        dc.list_Head.clear();
        dc.number = 0;
        dc.money = dc.power = 0;
        auto& bus = MessageManager::Ins();
        // The bus is emptied before the recorder is added, so that each message is logged once and
        // the counts in the tests are exact.
        bus.ResetForTests();
        bus.AddMessageListen(LocalMsg::ChangeMoney, &recorder, &Recorder::OnMoney);
        bus.AddMessageListen(LocalMsg::ChangePower, &recorder, &Recorder::OnPower);
        bus.AddMessageListen(LocalMsg::BuildToWeather, &recorder, &Recorder::OnWeather);
        bus.AddMessageListen(LocalMsg::RefreshMainPanel, &recorder, &Recorder::OnRefresh);
    }
    void TearDown() override {
        DataCenter::Ins().ClearData();
        // Done while the fixture still exists: the bus holds the recorder's address and must not
        // keep it past the fixture's end.
        MessageManager::Ins().ResetForTests();
    }
    int Count(LocalMsg m) const {
        int n = 0;
        for (auto& s : sent) n += s.msg == m;
        return n;
    }
    // Builds a map and runs the normal set-up on it. The map has to be in _grid before
    // InitCommonData, which gathers the rooms, markers and spawn points from it. The log is
    // emptied last, so a test sees only the messages it causes itself.
    eng::GameObject* SetUpNormal(worldkit::MapSpec spec = {}) {
        eng::GameObject* map = worldkit::MakeMap(w, spec);
        DataCenter::Ins()._grid = map;
        DataCenter::Ins().InitCommonData();
        sent.clear();
        return map;
    }
    testkit::TestWorld w;
    std::vector<Sent> sent;
    Recorder recorder{&sent};
};

// The whole gain is added plus its bonus, and only the bonus is truncated: 21% of 300 gives 62 on
// top of 300. Computing in double would give 63 and fail that case.
TEST_F(DataCenterTest, CoinGainsCarryTheBonusInSinglePrecisionTruncated) {
    struct Case {
        int percent, gain, expectedAdded;
    } cases[] = {
        {25, 10, 12},    // 10 + 2.5 truncated
        {30, 3, 3},      // 0.9 truncated to 0
        {0, 7, 7},       // no bonus
        {1, 100, 101},   // 0.01f x 100 is exactly 1 in single precision
        {21, 300, 362},  // 0.21f x 300 = 62.99999 in single precision (63 in double)
        {50, -10, -15},  // a negative amount truncates toward zero too
    };
    auto& dc = DataCenter::Ins();
    for (const Case& c : cases) {
        dc.money = 50;
        // A new percentage replaces the one before. If they were summed, the second case would run
        // at 55%, and 3 coins would bring 1.65 more, truncated to 1, so 4 instead of 3.
        dc.OnAddMoney(c.percent);
        dc.AddMoney(c.gain);
        EXPECT_EQ(dc._Money(), 50 + c.expectedAdded) << c.percent << "% of " << c.gain;
    }
    dc.power = 50;
    // The 50% is in force here, so a bonus wrongly applied to power would show as 65.
    dc.OnAddMoney(50);
    dc.AddPower(10);
    EXPECT_EQ(dc.Power(), 60) << "power gains get no bonus";
    ASSERT_FALSE(sent.empty());
    // The log also holds the coin messages of the cases above, so only the last entry is looked
    // at. It carries the new balance, not the gain of 10.
    EXPECT_EQ(sent.back().msg, LocalMsg::ChangePower);
    EXPECT_EQ(sent.back().value, 60);
}

TEST_F(DataCenterTest, PaymentsRefuseShortBalancesAndAllowPayingEverything) {
    auto& dc = DataCenter::Ins();
    dc.money = dc.power = 50;
    // Coins come first, power second. The 50 coins would cover the 10 asked here, but both
    // balances must suffice before either is charged, so the coins stay at 50.
    EXPECT_FALSE(dc.CheckPayRes(10, 60));
    EXPECT_FALSE(dc.CheckPayRes(60, 10));
    EXPECT_FALSE(dc.CheckPayMoney(51));
    EXPECT_FALSE(dc.CheckPayPower(51));
    EXPECT_EQ(dc.money, 50);
    EXPECT_EQ(dc.power, 50);
    EXPECT_TRUE(sent.empty()) << "a refused payment sends nothing";

    EXPECT_TRUE(dc.CheckPayRes(20, 30));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].msg, LocalMsg::ChangeMoney);
    EXPECT_EQ(sent[0].value, 30);
    EXPECT_EQ(sent[1].msg, LocalMsg::ChangePower);
    EXPECT_EQ(sent[1].value, 20);
    // Exactly the 30 coins and 20 power left over: a price equal to the balance is accepted and
    // leaves 0.
    EXPECT_TRUE(dc.CheckPayMoney(30));
    EXPECT_TRUE(dc.CheckPayPower(20));
    EXPECT_EQ(dc.money, 0);
    EXPECT_EQ(dc.power, 0);
}

TEST_F(DataCenterTest, ProfileCoinsPayTheSpecialShop) {
    auto& dc = DataCenter::Ins();
    // The profile belongs to the shared singleton and is put back on the last line. The checks in
    // between are all EXPECTs, which do not leave the test early, so the restore is reached even
    // when one fails.
    auto saved = dc.player_data;
    dc.player_data = nullptr;
    EXPECT_FALSE(dc.CheckPlayerMoney(1)) << "no profile: nothing to pay with";
    dc.player_data = std::make_shared<PlayerData>();
    dc.player_data->ComMoney = 100;
    dc.money = 0;
    EXPECT_FALSE(dc.CheckPlayerMoney(101));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(dc.CheckPlayerMoney(100));
    EXPECT_EQ(dc.player_data->ComMoney, 0);
    EXPECT_EQ(dc.money, 0) << "the match purse is not touched";
    EXPECT_EQ(Count(LocalMsg::RefreshMainPanel), 1);
    dc.player_data = saved;
}

TEST_F(DataCenterTest, NormalSetUpFindsRoomsFloorsMarkersAndSpawnPoints) {
    eng::GameObject* map = SetUpNormal();
    auto& dc = DataCenter::Ins();
    EXPECT_EQ(dc.money, 50);
    EXPECT_EQ(dc.power, 50);
    EXPECT_EQ(dc.SelectPattern, "Planetxt");
    EXPECT_TRUE(dc.IsCheckWin());
    ASSERT_EQ(dc.listCity.size(), 10u);
    // Child 0 of the room container is the background, so the first room is child 1.
    EXPECT_EQ(dc.listCity[0].get(), worldkit::Child(worldkit::Child(map, 2), 1));
    // Ten rooms with two floor tiles each. The list holds instance ids, not pointers; the first is
    // child 1 of room 1, because child 0 holds the builds.
    EXPECT_EQ(dc.list_breachFloor.size(), 20u);
    EXPECT_EQ(dc.list_breachFloor[0], worldkit::Child(worldkit::Child(worldkit::Child(map, 2), 1), 1)->GetInstanceID());
    // The map has four markers, but a normal match takes just the first two. All four are switched
    // off, as the loop below checks.
    ASSERT_EQ(dc.list_MonsterBorth.size(), 2u);
    EXPECT_EQ(dc.list_MonsterBorth[0]->name(), "M1");
    EXPECT_EQ(dc.list_MonsterBorth[1]->name(), "M2");
    for (eng::Transform* m : map->transform().GetChild(4)->children()) EXPECT_FALSE(m->gameObject().activeSelf());
    EXPECT_EQ(dc.cameraBoundsShape.get(), worldkit::Child(worldkit::Child(map, 1), 2));
    EXPECT_EQ(dc.pointMonster.size(), 3u);
    EXPECT_EQ(dc.list_Breachs.size(), 7u);
    for (auto& crack : dc.list_Breachs) EXPECT_NE(crack, nullptr);
    EXPECT_EQ(Listeners(LocalMsg::MoreMoney), 1);
    EXPECT_EQ(Listeners(LocalMsg::CreatRandomBuild), 1);
    EXPECT_EQ(Listeners(LocalMsg::OnShowSelect), 1);

    ASSERT_TRUE(dc._flootSelect);
    EXPECT_FALSE(dc._flootSelect->activeSelf());
    ASSERT_EQ(dc.list_Select.size(), 2u);
    // The argument is an index from 0: 1 shows the second mark and hides the first. The message
    // further down hides their common parent.
    dc.ShowOneOrTwo(1);
    EXPECT_TRUE(dc._flootSelect->activeSelf());
    EXPECT_FALSE(dc.list_Select[0]->activeSelf());
    EXPECT_TRUE(dc.list_Select[1]->activeSelf());
    MessageManager::Ins().BroadCast(LocalMsg::OnShowSelect, MsgNone{});
    EXPECT_FALSE(dc._flootSelect->activeSelf());

    dc.ShowBois();
    for (auto& m : dc.list_MonsterBorth) EXPECT_TRUE(m->activeSelf());
}

TEST_F(DataCenterTest, EndlessSetUpHasNoRoomsAndTakesMarkersInItsOrder) {
    // The default map does have ten rooms with floors, so the empty lists below show that the
    // endless set-up passes them over.
    eng::GameObject* map = worldkit::MakeMap(w, {});
    auto& dc = DataCenter::Ins();
    dc._grid = map;
    dc.InitEndlessData();
    EXPECT_EQ(dc.SelectPattern, "Plane2");
    EXPECT_FALSE(dc.IsCheckWin());
    EXPECT_TRUE(dc.listCity.empty());
    EXPECT_TRUE(dc.list_breachFloor.empty());
    ASSERT_EQ(dc.list_MonsterBorth.size(), 4u);
    // The order starts at the second marker and wraps round to the first.
    const char* order[] = {"M2", "M3", "M4", "M1"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dc.list_MonsterBorth[static_cast<size_t>(i)]->name(), order[i]);
    EXPECT_EQ(dc.cameraBoundsShape.get(), worldkit::Child(worldkit::Child(map, 0), 2));
    EXPECT_EQ(MapManager::Ins()._mapX, 29);
    EXPECT_EQ(MapManager::Ins()._mapY, 21);
}

TEST_F(DataCenterTest, SpawnPointsComeInRoundRobinAcrossWaves) {
    SetUpNormal();
    auto& dc = DataCenter::Ins();
    const eng::Vec2 points[] = {{1, 2}, {3, 4}, {5, 6}};
    const int expected[] = {0, 1, 2, 0, 1, 2, 0};
    for (int e : expected) {
        eng::Vec2 p = dc.GetMonsterBirth();
        EXPECT_FLOAT_EQ(p.x, points[e].x);
        EXPECT_FLOAT_EQ(p.y, points[e].y);
    }
    // The counter runs on without wrapping, and the point is its remainder by the number of
    // points: the seventh call has counter 6, and 6 % 3 gives point 0 again.
    EXPECT_EQ(dc.index, 7);
    dc.ClearData();
    EXPECT_EQ(dc.index, 0);
    eng::Vec2 origin = dc.GetMonsterBirth();
    EXPECT_FLOAT_EQ(origin.x, 0);
    EXPECT_FLOAT_EQ(origin.y, 0);
    EXPECT_EQ(dc.index, 0) << "no spawn points: the counter stays";
}

TEST_F(DataCenterTest, FindCityHandsOutTenDifferentRoomsThenNothing) {
    SetUpNormal();
    auto& dc = DataCenter::Ins();
    // A set drops repeats, so ten calls leave ten entries only if no room was handed out twice.
    // The order of the rooms is left open.
    std::set<eng::GameObject*> rooms;
    for (int i = 0; i < 10; ++i) {
        eng::GameObject* room = dc.FindCity();
        ASSERT_NE(room, nullptr) << "call " << i + 1;
        rooms.insert(room);
    }
    EXPECT_EQ(rooms.size(), 10u);
    EXPECT_EQ(dc.FindCity(), nullptr);
    EXPECT_EQ(dc.number, 10) << "only handed-out rooms are counted";
}

TEST_F(DataCenterTest, EarthquakeHitsOneTileInEightAndNothingBelowEight) {
    auto& dc = DataCenter::Ins();
    // Hits are the candidates divided by 8, rounded down: 47 / 8 = 5.875 gives 5, and 7 gives 0.
    struct Case {
        int candidates, hits;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {16, 2}, {47, 5}};
    for (const Case& c : cases) {
        dc.list_breachFloor.clear();
        // Ids start at 1000 so that they cannot be mistaken for positions in the list: a message
        // carrying an index such as 3 would fail the range check below.
        for (int i = 0; i < c.candidates; ++i) dc.list_breachFloor.push_back(1000 + i);
        sent.clear();
        dc.HeatTheBuild();
        EXPECT_EQ(Count(LocalMsg::BuildToWeather), c.hits) << c.candidates << " candidates";
        for (auto& s : sent) {
            EXPECT_GE(s.value, 1000);
            EXPECT_LT(s.value, 1000 + c.candidates);
        }
    }
}

TEST_F(DataCenterTest, HeadIndexIsTheFirstPlaceOrZero) {
    auto& dc = DataCenter::Ins();
    // 0 is also the answer for a head that really stands first, so callers cannot tell that apart
    // from a missing one.
    EXPECT_EQ(dc.FindHeadIndex(3), 0) << "empty list";
    dc.list_Head = {4, 7, 2, 7, 9, 5};
    EXPECT_EQ(dc.FindHeadIndex(7), 1) << "shared head: the first rival";
    EXPECT_EQ(dc.FindHeadIndex(5), 5);
    EXPECT_EQ(dc.FindHeadIndex(8), 0) << "not in the list";
}

TEST_F(DataCenterTest, RemoveFloorTakesTheFirstOccurrenceOnly) {
    auto& dc = DataCenter::Ins();
    dc.list_breachFloor = {5, 6, 5};
    dc.RemoveFloor(5);
    // Only the leading 5 goes and the rest keep their order. An id that is not listed, such as 42
    // below, changes nothing.
    EXPECT_EQ(dc.list_breachFloor, (std::vector<int>{6, 5}));
    dc.RemoveFloor(42);
    EXPECT_EQ(dc.list_breachFloor.size(), 2u);
}

TEST_F(DataCenterTest, PlayerRoomFloorsMoveToTheFloorLayer) {
    const int floor = world_layers::Get("Floor");
    ASSERT_GE(floor, 0);
    eng::GameObject* map = SetUpNormal();
    auto& dc = DataCenter::Ins();
    eng::GameObject* room = worldkit::Child(worldkit::Child(map, 2), 3);
    dc.CityPlayer = room;
    dc.SetPlayerCity();
    for (eng::Transform* c : room->transform().children()) {
        // The tag decides, not the position: a floor tile moves together with its parts, while the
        // chair, the door and the other children of the same room keep their layer.
        const bool isFloor = c->gameObject().CompareTag("floor");
        EXPECT_EQ(c->gameObject().layer() == floor, isFloor) << c->gameObject().name();
        for (eng::Transform* g : c->children()) EXPECT_EQ(g->gameObject().layer() == floor, isFloor);
    }
    EXPECT_NE(worldkit::Child(worldkit::Child(worldkit::Child(map, 2), 4), 1)->layer(), floor) << "other rooms stay";
}

TEST_F(DataCenterTest, ClearDataDestroysTheMapAndResetsTheMatch) {
    eng::GameObject* map = SetUpNormal();
    // The Ref turns false once its object is destroyed. The raw pointer would not show that and
    // must not be used after ClearData.
    eng::Ref<eng::GameObject> mapRef = map;
    auto& dc = DataCenter::Ins();
    dc.list_Head = {1, 2, 3};
    dc.CityPlayer = worldkit::Child(worldkit::Child(map, 2), 1);
    dc.isShowSystem = true;
    dc.GetMonsterBirth();
    dc.AddMoney(5);
    dc.ClearData();
    EXPECT_FALSE(mapRef) << "destroyed at once";
    EXPECT_TRUE(dc.listCity.empty());
    EXPECT_TRUE(dc.list_breachFloor.empty());
    EXPECT_EQ(Listeners(LocalMsg::MoreMoney), 0);
    EXPECT_FALSE(dc.CityPlayer);
    EXPECT_TRUE(dc.list_Head.empty()) << "a normal match forgets the rivals' heads";
    EXPECT_TRUE(dc.pointMonster.empty());
    EXPECT_EQ(dc.index, 0);
    EXPECT_FALSE(dc.BirthPoint);
    EXPECT_FALSE(dc.isShowSystem);
    // 50 from the set-up plus the 5 added above, with no bonus since SetUp put it at 0.
    EXPECT_EQ(dc.money, 55) << "the purse keeps its value until the next set-up";
    EXPECT_EQ(dc.SelectPattern, "Planetxt");

    // Endless: the heads stay.
    dc._grid = worldkit::MakeMap(w, {});
    dc.InitEndlessData();
    dc.list_Head = {1, 2};
    dc.ClearData();
    EXPECT_EQ(dc.list_Head.size(), 2u);
    dc.ClearData();  // a second tear-down only repeats the resets
    EXPECT_EQ(Listeners(LocalMsg::MoreMoney), 0);
}

TEST_F(DataCenterTest, ListenersWorkOnlyBetweenSetUpAndTearDown) {
    auto& dc = DataCenter::Ins();
    MessageManager::Ins().BroadCast(LocalMsg::MoreMoney, 40);
    EXPECT_FLOAT_EQ(dc.addPercent, 0) << "no match: not listening";
    SetUpNormal();
    MessageManager::Ins().BroadCast(LocalMsg::MoreMoney, 40);
    // The message carries whole percent and the field holds the fraction, so 40 becomes 0.4.
    EXPECT_FLOAT_EQ(dc.addPercent, 0.4f);
    dc._grid = worldkit::MakeMap(w, {});
    dc.InitCommonData();  // set up again without a tear-down: still one listener each
    EXPECT_EQ(Listeners(LocalMsg::CreatRandomBuild), 1);
    dc.ClearData();
    // Were it still heard, this would set the bonus to 0.1.
    MessageManager::Ins().BroadCast(LocalMsg::MoreMoney, 10);
    EXPECT_FLOAT_EQ(dc.addPercent, 0.4f) << "kept between matches";
}

}  // namespace

namespace {

// A floor tile and a special building, as the building components will implement them.
struct FakeFloor : eng::Component, IFloorPort {
    bool occupied = false;
    bool GetExistBuild() const override { return occupied; }
    eng::Component* FloorComponent() override { return this; }
};
struct FakeOtherBuild : eng::Component, IOtherBuildPort {
    // Static because the buildings are created by the code under test, so the test has no pointer
    // to ask. It is shared by all instances and has to be cleared before each attempt.
    static inline std::vector<IFloorPort*> placedOn;
    void InitOther(OtherBuildData*, IFloorPort* floor) override { placedOn.push_back(floor); }
};

TEST_F(DataCenterTest, ASpecialBuildingGoesOnAFreeTileOfThePlayersRoomOnly) {
    // The test adds no such component itself; registering it by name lets the loaded building
    // asset create it.
    eng::ComponentRegistry::Register<FakeOtherBuild>("TestOtherBuild");
    eng::GameObject* map = SetUpNormal();
    // Switched only after SetUpNormal, which therefore still runs with the root set before.
    eng::AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/world");
    auto& dc = DataCenter::Ins();
    eng::GameObject* room = worldkit::Child(worldkit::Child(map, 2), 2);
    std::vector<FakeFloor*> floors;
    for (int i = 0; i < 3; ++i) floors.push_back(w.Create("Tile", &room->transform())->AddComponent<FakeFloor>());
    FakeOtherBuild::placedOn.clear();

    dc.CreatRandomBuild(2);
    EXPECT_TRUE(FakeOtherBuild::placedOn.empty()) << "the player lies in no room yet";

    dc.CityPlayer = room;
    for (auto* f : floors) f->occupied = true;
    dc.CreatRandomBuild(2);
    EXPECT_TRUE(FakeOtherBuild::placedOn.empty()) << "every tile taken: nothing is built";

    floors[1]->occupied = false;
    int built = 0;
    // The tile is drawn at random, so the attempt is repeated. The fake's flag is not set by
    // building on it, so tile 1 stays free and the other two stay taken in every round.
    for (int k = 0; k < 50; ++k) {
        FakeOtherBuild::placedOn.clear();
        MessageManager::Ins().BroadCast(LocalMsg::CreatRandomBuild, 4);
        if (FakeOtherBuild::placedOn.empty()) continue;  // three draws may all miss the free tile
        ASSERT_EQ(FakeOtherBuild::placedOn.size(), 1u);
        EXPECT_EQ(FakeOtherBuild::placedOn[0], floors[1]);
        ++built;
    }
    // A loose lower bound for 50 random attempts, which also makes sure that the loop did not just
    // skip every round.
    EXPECT_GT(built, 10);
    int buildings = 0;
    for (eng::Transform* c : map->transform().children()) buildings += c->gameObject().name() == "otherBuild_obj";
    // Equality also shows that the two refused calls at the start and the missed draws left no
    // building object under the map.
    EXPECT_EQ(buildings, built) << "placed under the map object";
}

}  // namespace

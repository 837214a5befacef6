// Whole matches, headless, through the same set-up as `snooze-tool sandbox`: the shipped maps,
// tables and templates, the player walked by the autopilot's finger on the on-screen joystick.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/builds/Battery_B.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/Chair_C.h"
#include "game/builds/Door_D.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/TimeManager.h"
#include "game/profile/Progress.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"
#include "kit/TestWorld.h"
#include "kit/ToolRun.h"

namespace {

struct Event {
    double t;
    std::string what;
};

class MatchE2E : public ::testing::Test {
protected:
    void Open(bool endless, bool walk) {
        game::RegisterGameComponents();
        // A fresh run of the services, as each test is a new start of the game.
        MessageManager::Ins().ResetForTests();
        RoleManager::Ins().ResetForTests();
        DataCenter::Ins().ClearData();
        eng::InstallUi(w.scene());
        MatchSandbox::Options o;
        o.endless = endless;
        o.seed = 1;  // the same match every run, whatever the table reader's pace
        // The floating tips go to a list of their own: the match's course is in `events`.
        driver = MatchSandbox::Create(o, [this](double t, const std::string& e) {
            if (e.rfind("gameover", 0) == 0) aliveAtGameOver = RoleManager::Ins().MonsterNum;
            if (e.rfind("rival-died ", 0) == 0) NoteBuildingsLeft(e);
            (e.rfind("tip ", 0) == 0 ? tips : events).push_back({t, e});
        });
        ASSERT_NE(driver, nullptr);
        if (walk) pilot = driver->gameObject().AddComponent<MatchSandbox::Autopilot>();
        // The tables are read on a background thread: wait for them by the wall clock.
        const auto until = std::chrono::steady_clock::now() + testkit::kHangGuard;
        while (!driver->ClockStarted() && !driver->Over() && std::chrono::steady_clock::now() < until) w.Step();
        ASSERT_TRUE(driver->ClockStarted());
    }
    /// Steps until the match is over or `seconds` of clock time have passed.
    void RunUntilOver(double seconds) {
        while (!driver->Over() && driver->ClockTime() < seconds) w.Step();
    }
    std::optional<double> First(const std::string& what) const {
        for (auto& e : events)
            if (e.what == what || e.what.rfind(what + " ", 0) == 0) return e.t;
        return std::nullopt;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events)
            if (e.what == what || e.what.rfind(what + " ", 0) == 0) ++n;
        return n;
    }
    /// At a rival's death: the turrets and generators still standing in its room (none should).
    void NoteBuildingsLeft(const std::string& line) {
        const size_t at = line.find(" room ");
        eng::GameObject* grid = DataCenter::Ins()._grid.get();
        eng::Transform* rooms = grid ? grid->transform().GetChild(2) : nullptr;
        eng::Transform* room =
            rooms && at != std::string::npos ? rooms->GetChild(std::stoi(line.substr(at + 6))) : nullptr;
        if (!room) {
            buildingsLeft.push_back(line + ": no such room");
            return;
        }
        const size_t left = room->gameObject().GetComponentsInChildren<Battery_B>().size() +
                            room->gameObject().GetComponentsInChildren<Cassette_C>().size();
        if (left) buildingsLeft.push_back(line + ": " + std::to_string(left) + " buildings stay");
        else ++roomsCleared;
    }
    /// The rivals out of the match before they move (tests of the player alone at the doors);
    /// the match is then not won for outlasting them.
    static void TakeOutRivals() {
        RoleManager& rm = RoleManager::Ins();
        std::vector<eng::GameObject*> rivals;
        for (auto& r : rm.Role_list)
            if (r && r.get() != rm.RoleMain()) rivals.push_back(r.get());
        std::erase_if(rm.Role_list, [&](const eng::Ref<eng::GameObject>& r) { return r.get() != rm.RoleMain(); });
        for (eng::GameObject* r : rivals) eng::DestroyImmediate(r);
        rm.rivalsMade = 0;  // no win for outlasting nobody
    }
    // Clean on the way in too: other suites in this program (the touch play tests) end their
    // matches by closing the scene.
    void SetUp() override { CutOff(); }
    void TearDown() override {
        TimeManager::Ins().StopTicking();
        CutOff();
    }
    // A match cut off before its game over (the endless one never ends) leaves its monsters
    // counted (closing the scene is no death), its match state and its timed actions queued:
    // the next test starts clean.
    static void CutOff() {
        TimeManager::Ins().ResetForTests();
        DataCenter::Ins().ClearData();
        RoleManager::Ins().ResetForTests();
        // A player who has lain down before: no first-match guidance among the event lines, whatever
        // an earlier test of this program left in the progress.
        CurrentProgress().hasLainDown = true;
    }

    std::vector<Event> events;  // before the world: the match reports into it while it is torn down
    int aliveAtGameOver = -1;
    std::vector<std::string> buildingsLeft;
    int roomsCleared = 0;
    std::vector<Event> tips;
    testkit::TestWorld w;
    MatchSandbox::MatchDriver* driver = nullptr;
    MatchSandbox::Autopilot* pilot = nullptr;
};

TEST_F(MatchE2E, WalkToABedThenTheMonstersBreakTheDoorAndKill) {
    Open(false, true);
    RunUntilOver(200);
    ASSERT_TRUE(driver->Over());
    ASSERT_TRUE(First("sit"));
    EXPECT_LT(*First("sit"), 30.0);
    ASSERT_TRUE(First("countdown-end"));
    EXPECT_NEAR(*First("countdown-end"), 30.0, 0.05);
    ASSERT_TRUE(First("release"));
    EXPECT_NEAR(*First("release"), 36.0, 0.05);
    ASSERT_TRUE(First("wave"));
    EXPECT_NEAR(*First("wave"), 57.0, 0.05);
    EXPECT_EQ(events[static_cast<size_t>(std::find_if(events.begin(), events.end(),
                                                      [](const Event& e) { return e.what.rfind("wave", 0) == 0; }) -
                                         events.begin())]
                  .what,
              "wave 1 2");
    ASSERT_TRUE(First("door-broken"));
    EXPECT_GT(*First("door-broken"), 36.0);
    // The player's room's door is among the broken ones (rivals' doors may go too), before the end.
    const std::string sit = events[0].what;
    ASSERT_TRUE(std::regex_match(sit, std::regex(R"(sit \d+ room \d+)"))) << sit;
    std::optional<double> playersDoor;
    for (auto& e : events)
        if (e.what.rfind("door-broken", 0) == 0 && e.what.substr(12) == sit.substr(4) && !playersDoor)
            playersDoor = e.t;
    ASSERT_TRUE(playersDoor);
    EXPECT_FALSE(driver->Won());
    EXPECT_EQ(driver->GameOverCount(), 1);
    ASSERT_TRUE(First("gameover"));
    EXPECT_GT(*First("gameover"), *playersDoor);
    // Two seconds more (the game-over screen's animation still runs, so no reward is taken yet):
    // the game over stays single, every monster still alive dies with the match, and the match
    // is torn down.
    for (int i = 0; i < 120; ++i) w.Step();
    ASSERT_GT(aliveAtGameOver, 0);
    auto over = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.what == "gameover lost"; });
    for (auto it = std::next(over); it != events.end(); ++it) {
        EXPECT_EQ(it->what.rfind("monster-died ", 0), 0u) << it->what;
        EXPECT_EQ(it->what.substr(it->what.size() - 8), " cleared") << "they went with the match";
    }
    EXPECT_EQ(events.end() - over, aliveAtGameOver + 1);
    EXPECT_EQ(driver->GameOverCount(), 1);
    EXPECT_FALSE(DataCenter::Ins()._grid);
    EXPECT_TRUE(RoleManager::Ins().monster_List.empty());
}

TEST_F(MatchE2E, NotLyingDownLosesAfterTheCountdownAndNoMonsterComes) {
    Open(false, false);
    int most = 0;
    while (!driver->Over() && driver->ClockTime() < 40) {
        w.Step();
        most = std::max(most, RoleManager::Ins().MonsterNum);
    }
    ASSERT_TRUE(driver->Over());
    EXPECT_EQ(most, 0);
    EXPECT_EQ(Count("release") + Count("wave") + Count("sit"), 0);
    std::erase_if(events, [](const Event& e) { return e.what.rfind("rival-", 0) == 0; });  // they lie down and build
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "countdown-end");
    EXPECT_EQ(events[1].what, "gameover lost");
    EXPECT_NEAR(events[1].t, 30.35, 0.05);
    EXPECT_NEAR(events[1].t - events[0].t, 0.35, 0.02);
    EXPECT_EQ(driver->GameOverCount(), 1);
}

TEST_F(MatchE2E, AMonsterKilledInPlayIsToldApartFromOnesTheMatchClearsAndItsHealthIsTraced) {
    Open(false, true);
    driver->traceEvery = 1000;  // the health lines, hardly any player lines
    while (!First("release") && driver->ClockTime() < 40) w.Step();
    ASSERT_TRUE(First("release"));
    RoleManager& rm = RoleManager::Ins();
    ASSERT_EQ(rm.monster_List.size(), 1u);
    Role::MonsterRole* held = rm.monster_List.front().get();
    ASSERT_NE(held, nullptr);
    const std::string id = std::to_string(held->gameObject().GetInstanceID());
    Role::RoleBlood* bar = held->Blood();
    ASSERT_NE(bar, nullptr);
    bar->OnHurt(25);  // as a turret's shot would
    w.Step();
    bar->OnHurt(1000);
    w.Step();
    EXPECT_EQ(Count("monster-died " + id + " killed"), 1);
    EXPECT_EQ(Count("monster-died " + id + " cleared"), 0);
    std::vector<std::string> health;
    for (auto& e : events)
        if (e.what.rfind("health monster " + id + " ", 0) == 0)
            health.push_back(e.what.substr(e.what.rfind(id) + id.size() + 1));
    EXPECT_EQ(health, (std::vector<std::string>{"60 60", "35 60", "0 60"}));
}

TEST_F(MatchE2E, EndlessClosesEveryOpenDoorOnLyingDown) {
    Open(true, true);
    std::vector<eng::Ref<Door_D>> doors;
    for (auto* d : DataCenter::Ins()._grid->GetComponentsInChildren<Door_D>()) doors.emplace_back(d);
    ASSERT_EQ(doors.size(), 4u);
    for (auto& d : doors) EXPECT_FALSE(d->IsClose());
    while (!First("sit") && driver->ClockTime() < 30) w.Step();
    ASSERT_TRUE(First("sit"));
    w.StepSeconds(0.5f);  // the slide takes 0.3 s
    for (auto& d : doors) {
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->IsClose());
        EXPECT_EQ(d->MasterTrs(), &RoleManager::Ins().RoleMain()->transform());
    }
    // Endless mode has no win check: the clock runs on and releases the held monster.
    RunUntilOver(40);
    EXPECT_TRUE(First("release"));
    EXPECT_EQ(Count("gameover won"), 0);
}

TEST_F(MatchE2E, ANormalMatchIsWonWhenTheLastOfTheFiveRivalsDies) {
    // The player's door holds, so the monsters kill the rivals one by one.
    Open(false, true);
    bool held = false;
    while (!driver->Over() && driver->ClockTime() < 900) {
        w.Step();
        if (!held && DataCenter::Ins().CityPlayer) {
            held = true;
            for (auto* d : DataCenter::Ins().CityPlayer->GetComponentsInChildren<Door_D>())
                if (d->Blood()) d->Blood()->SetInv(true);
        }
    }
    ASSERT_TRUE(driver->Over());
    EXPECT_TRUE(driver->Won());
    EXPECT_EQ(driver->GameOverCount(), 1);
    // Five rivals lay down in five rooms, none of them the player's, and died in them.
    std::set<std::string> sat, died;
    const std::string player =
        events[static_cast<size_t>(std::find_if(events.begin(), events.end(),
                                                [](const Event& e) { return e.what.rfind("sit ", 0) == 0; }) -
                                   events.begin())]
            .what.substr(4);
    for (auto& e : events) {
        if (e.what.rfind("rival-sit ", 0) == 0) sat.insert(e.what.substr(10));
        if (e.what.rfind("rival-died ", 0) == 0) died.insert(e.what.substr(11));
    }
    EXPECT_EQ(Count("rival-sit"), 5);
    EXPECT_EQ(Count("rival-died"), 5);
    EXPECT_EQ(buildingsLeft, std::vector<std::string>{}) << "a dead rival's buildings leave with it";
    EXPECT_EQ(roomsCleared, 5);
    EXPECT_EQ(sat.size(), 5u);
    EXPECT_EQ(died, sat);
    for (auto& room : sat) {
        EXPECT_NE(room.substr(0, room.find(' ')), player);
        EXPECT_NE(room.find(" room "), std::string::npos) << room;
    }
    // Won in the frame after the last rival died.
    auto last =
        std::find_if(events.rbegin(), events.rend(), [](const Event& e) { return e.what.rfind("rival-died", 0) == 0; });
    ASSERT_TRUE(First("gameover won"));
    EXPECT_NEAR(*First("gameover won") - last->t, 0.0, 1.5 / 60);
    EXPECT_EQ(Count("gameover lost"), 0);
}

TEST_F(MatchE2E, AnEndlessMatchHasNoRivals) {
    Open(true, true);
    RunUntilOver(40);
    EXPECT_EQ(RoleManager::Ins().rivalsMade, 0);
    EXPECT_EQ(Count("rival-sit"), 0);
    for (auto& r : RoleManager::Ins().Role_list)
        EXPECT_EQ(r.get(), RoleManager::Ins().RoleMain()) << "only the player is hunted";
}

}  // namespace

TEST_F(MatchE2E, ASecondMatchInOneProcessOpensAgainstFullTables) {
    // The simulator opens many matches per process: the second one must wait for its own read
    // of the tables, not open against the tables its start has just emptied.
    auto doorHealth = [] {
        std::vector<float> out;
        for (auto* d : DataCenter::Ins()._grid->GetComponentsInChildren<Door_D>())
            if (d->Blood()) out.push_back(d->Blood()->maxHealth);
        return out;
    };
    Open(false, false);
    w.Step();  // the doors take their health in Start
    const std::vector<float> first = doorHealth();
    ASSERT_FALSE(first.empty());
    EXPECT_GT(first[0], 1.f);
    RunUntilOver(40);  // nobody lies down: lost after the countdown
    ASSERT_TRUE(driver->Over());
    for (int i = 0; i < 60; ++i) w.Step();
    w.scene().DestroyImmediate(&driver->gameObject());
    driver = nullptr;
    for (int i = 0; i < 10; ++i) w.Step();
    events.clear();
    Open(false, false);
    w.Step();
    EXPECT_EQ(doorHealth(), first);
    EXPECT_EQ(ConfigTools::Ins().list_DoorDataList.size(), 11u);
}

// Every doorway of the normal map, walked straight through its middle by holding one key, as a
// player who does not aim: nobody sticks at the open leaf, and the door's trigger sees the player
// come and go, so the door closes behind the player with the player as its master.
TEST_F(MatchE2E, EveryDoorwayLetsThePlayerWalkStraightThroughAndClosesBehind) {
    Open(false, false);
    TakeOutRivals();  // they would shut some doors first
    eng::GameObject* player = RoleManager::Ins().RoleMain();
    ASSERT_NE(player, nullptr);
    eng::Input* input = eng::Input::Active();
    ASSERT_NE(input, nullptr);
    std::vector<eng::Ref<Door_D>> doors;
    for (auto* d : DataCenter::Ins()._grid->GetComponentsInChildren<Door_D>()) doors.emplace_back(d);
    ASSERT_EQ(doors.size(), 10u);
    for (auto& ref : doors) {
        Door_D* door = ref.get();
        ASSERT_NE(door, nullptr);
        const bool vertical = door->gameObject().CompareTag("doorV");
        // The open door stands beside its gap: the gap is where the slide takes it.
        const eng::Vec2 gap = door->transform().position() + (vertical ? eng::Vec2{0, 0.58f} : eng::Vec2{0.5f, 0});
        const eng::Vec2 room = door->transform().parent()->position();
        const float inward = vertical ? (room.x > gap.x ? 1.f : -1.f) : (room.y > gap.y ? 1.f : -1.f);
        const eng::Vec2 dir = vertical ? eng::Vec2{inward, 0} : eng::Vec2{0, inward};
        const eng::Key key =
            vertical ? (inward > 0 ? eng::Key::D : eng::Key::A) : (inward > 0 ? eng::Key::W : eng::Key::S);
        player->transform().SetPosition(gap - dir * 1.5f);
        w.Step();
        input->InjectKey(key, true);
        float along = -1.5f;
        for (int f = 0; f < 120 && along < 1.2f; ++f) {
            w.Step();
            along = eng::Vec2::Dot(player->transform().position() - gap, dir);
        }
        input->InjectKey(key, false);
        SCOPED_TRACE(door->transform().parent()->gameObject().name());
        EXPECT_GE(along, 1.2f) << "stuck in the doorway";
        w.Step(3);
        EXPECT_TRUE(door->IsClose());
        EXPECT_EQ(door->MasterTrs(), &player->transform());
        // Shut: the leaf has swung home over the gap and the door stops walkers.
        w.StepSeconds(0.6f);
        const eng::Vec2 leaf = door->transform().GetChild(0)->position();
        EXPECT_NEAR(leaf.x, gap.x, 0.01f);
        EXPECT_NEAR(leaf.y, gap.y, 0.01f);
        auto* box = door->GetComponent<eng::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
    }
}

// The player's bed pays once a second; each payment shows its coins and its "+N" over the sleeper.
TEST_F(MatchE2E, EveryPaymentOfThePlayersBedShowsItsCoinsAndItsNumber) {
    Open(false, true);
    while (!pilot->Arrived() && driver->ClockTime() < 29) w.Step();
    ASSERT_TRUE(pilot->Arrived());
    Chair_C* bed = RoleManager::Ins().RoleMain()->GetComponent<Role::SelfRole>()->setChair.get();
    ASSERT_NE(bed, nullptr);
    auto* coins = bed->transform().GetChild(0)->gameObject().GetComponent<eng::ParticleSystem>();
    auto* number = bed->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<eng::ParticleSystem>();
    ASSERT_TRUE(coins && number);
    ASSERT_TRUE(number->sprite) << "the number burst shows the payment";
    auto* sleeper = RoleManager::Ins().RoleMain()->GetComponentInChildren<eng::SpriteRenderer>();
    ASSERT_NE(sleeper, nullptr);
    EXPECT_GT(coins->drawOrder(), sleeper->drawOrder());
    EXPECT_GT(number->drawOrder(), sleeper->drawOrder());
    int payments = 0;
    float last = bed->Timer();
    for (int f = 0; f < 4 * 60 && payments < 3; ++f) {
        w.Step();
        if (bed->Timer() < last) {  // it paid this frame
            ++payments;
            EXPECT_GE(coins->particleCount(), 6u) << "payment " << payments;
            EXPECT_GE(number->particleCount(), 1u) << "payment " << payments;
            EXPECT_TRUE(coins->WantsDraw() && number->WantsDraw());
        }
        last = bed->Timer();
    }
    EXPECT_EQ(payments, 3);
}

// The match opens on the player: from the first frame the player is on screen, the camera is on
// it (as near as the map's bounds allow) and does not glide in from elsewhere.
TEST_F(MatchE2E, TheCameraOpensOnThePlayer) {
    game::RegisterGameComponents();
    eng::InstallUi(w.scene());
    driver = MatchSandbox::Create({}, [this](double t, const std::string& e) { events.push_back({t, e}); });
    ASSERT_NE(driver, nullptr);
    const auto until = std::chrono::steady_clock::now() + testkit::kHangGuard;
    eng::GameObject* player = nullptr;
    while (!(player = RoleManager::Ins().RoleMain()) && std::chrono::steady_clock::now() < until) w.Step();
    ASSERT_NE(player, nullptr);
    eng::FollowCamera* follow = DataCenter::Ins()._followCamera.get();
    ASSERT_NE(follow, nullptr);
    auto* cam = follow->GetComponent<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    for (int f = 0; f < 30; ++f) {
        w.Step();
        const eng::Vec2 want = follow->Confine(player->transform().drawnPosition(), cam->HalfExtents());
        const eng::Vec2 at = follow->transform().position();
        EXPECT_NEAR(at.x, want.x, 0.05f) << "frame " << f;
        EXPECT_NEAR(at.y, want.y, 0.05f) << "frame " << f;
        const eng::Vec2 s = cam->WorldToScreenPoint(player->transform().drawnPosition());
        EXPECT_TRUE(s.x > 0 && s.x < 720 && s.y > 0 && s.y < 1280) << "frame " << f;
    }
}

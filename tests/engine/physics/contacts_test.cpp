// Contacts: trigger and collision enter/exit, what the other side carries, destruction inside
// callbacks, the layer matrix, trigger to solid at run time, shapes with several parts.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

using Steps = std::vector<std::string>;

// Records every contact callback as "<kind>:<other tag>:<other layer>".
struct ContactLog : Component {
    Steps log;
    std::function<void(ContactLog&, const Contact2D&, const char*)> react;
    void Note(const char* kind, const Contact2D& c) {
        log.push_back(std::string(kind) + ":" + c.otherTag + ":" + std::to_string(c.otherLayer));
        if (react) react(*this, c, kind);
    }
    void OnTriggerEnter2D(const Contact2D& c) override { Note("TriggerEnter", c); }
    void OnTriggerExit2D(const Contact2D& c) override { Note("TriggerExit", c); }
    void OnCollisionEnter2D(const Contact2D& c) override { Note("CollisionEnter", c); }
    void OnCollisionExit2D(const Contact2D& c) override { Note("CollisionExit", c); }
};

constexpr int kRole = 8, kWall = 9;

class Contacts : public ::testing::Test {
protected:
    void SetUp() override {
        Layers::Define(kRole, "Role");
        Layers::Define(kWall, "Wall");
        Physics2D::ResetCollisionMatrix();
    }
    void TearDown() override {
        Physics2D::ResetCollisionMatrix();
        Layers::ResetToDefaults();
    }
    // A static box (trigger or solid) at `at`, tag "Door", layer Wall.
    GameObject* Door(Vec2 at, bool trigger, Vec2 size = {1, 1}) {
        auto* g = w.Create("Door");
        g->SetTag("Door");
        g->SetLayer(kWall);
        g->transform().SetPosition(at);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return g;
    }
    // A dynamic circle of radius 0.25 at `at` moving with `v`, tag "Player", layer Role.
    GameObject* Runner(Vec2 at, Vec2 v) {
        auto* g = w.Create("Runner");
        g->SetTag("Player");
        g->SetLayer(kRole);
        g->transform().SetPosition(at);
        g->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetFixedRotation(true);
        rb->SetVelocity(v);
        return g;
    }
    testkit::TestWorld w{0.02f};  // one fixed step per frame
};

const std::string kFromRunner = ":Player:8", kFromDoor = ":Door:9";

}  // namespace

TEST_F(Contacts, RunnerThroughATriggerGetsOneEnterAndOneExitOnBothSides) {
    auto* door = Door({0, 0}, true);
    auto* runner = Runner({-2, 0}, {5, 0});
    auto* doorLog = door->AddComponent<ContactLog>();
    auto* runnerLog = runner->AddComponent<ContactLog>();
    w.Step(20);  // 0.4 s: the runner is inside
    EXPECT_EQ(doorLog->log, (Steps{"TriggerEnter" + kFromRunner}));
    EXPECT_EQ(runnerLog->log, (Steps{"TriggerEnter" + kFromDoor}));
    w.Step(40);  // and well past it
    EXPECT_EQ(doorLog->log, (Steps{"TriggerEnter" + kFromRunner, "TriggerExit" + kFromRunner}));
    EXPECT_EQ(runnerLog->log, (Steps{"TriggerEnter" + kFromDoor, "TriggerExit" + kFromDoor}));
    EXPECT_GT(runner->transform().position().x, 3.f);  // a trigger does not stop it
}

TEST_F(Contacts, RunnerIntoASolidWallCollidesAndStops) {
    auto* wall = Door({0, 0}, false);
    auto* runner = Runner({-2, 0}, {5, 0});
    auto* wallLog = wall->AddComponent<ContactLog>();
    auto* runnerLog = runner->AddComponent<ContactLog>();
    Contact2D seen;
    runnerLog->react = [&](ContactLog&, const Contact2D& c, const char*) { seen = c; };
    w.Step(50);
    EXPECT_EQ(wallLog->log, (Steps{"CollisionEnter" + kFromRunner}));
    EXPECT_EQ(runnerLog->log, (Steps{"CollisionEnter" + kFromDoor}));
    EXPECT_EQ(seen.other.get(), wall);
    EXPECT_NEAR(seen.point.x, -0.5f, 0.05f);
    EXPECT_LT(runner->transform().position().x, -0.7f);
}

TEST_F(Contacts, ContactsReachEveryComponentOfTheObjectEvenADisabledOne) {
    auto* door = Door({0, 0}, true);
    Runner({-1, 0}, {5, 0});
    auto* a = door->AddComponent<ContactLog>();
    auto* b = door->AddComponent<ContactLog>();
    b->SetEnabled(false);
    w.Step(5);
    EXPECT_EQ(a->log.size(), 1u);
    EXPECT_EQ(b->log.size(), 1u);
}

// Either object destroys itself or the other inside its enter callback, at once or at the end
// of the frame. Nothing crashes, a destroyed object hears nothing more, the survivor's calls
// carry the tag and layer copied when the contact began.
struct DestroyCase {
    const char* name;
    bool doorActs;   // the door's callback acts, else the runner's
    bool killSelf;   // it destroys its own object, else the other
    bool immediate;  // DestroyImmediate, else Destroy
};

void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

class DestroyInCallback : public Contacts, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInCallback, IsSafeAndSkipsTheDestroyedSide) {
    const DestroyCase& p = GetParam();
    auto* door = Door({0, 0}, true);
    auto* runner = Runner({-1, 0}, {5, 0});
    auto* doorLog = door->AddComponent<ContactLog>();
    auto* runnerLog = runner->AddComponent<ContactLog>();
    Ref<GameObject> rDoor(door), rRunner(runner);
    ContactLog* actor = p.doorActs ? doorLog : runnerLog;
    actor->react = [&](ContactLog& self, const Contact2D& c, const char* kind) {
        if (std::string(kind) != "TriggerEnter") return;
        GameObject* victim = p.killSelf ? &self.gameObject() : c.other.get();
        ASSERT_NE(victim, nullptr);
        if (p.immediate) DestroyImmediate(victim);
        else Destroy(victim);
    };
    bool doorDies = p.doorActs == p.killSelf;
    // Keep copies: the destroyed side's log goes with its object.
    Steps survivorLog;
    ContactLog* survivor = doorDies ? runnerLog : doorLog;
    w.Step(6);
    survivorLog = survivor->log;
    w.Step(30);
    survivorLog = survivor->log;
    EXPECT_EQ(static_cast<bool>(rDoor), !doorDies);
    EXPECT_EQ(static_cast<bool>(rRunner), doorDies);
    const std::string& from = doorDies ? kFromDoor : kFromRunner;
    // The survivor hears the enter only if its turn had not come and gone before the kill,
    // and always an exit once the other is gone.
    ASSERT_FALSE(survivorLog.empty());
    EXPECT_EQ(survivorLog.back(), "TriggerExit" + from);
    EXPECT_EQ(survivorLog.front(), "TriggerEnter" + from);
    EXPECT_LE(survivorLog.size(), 2u);
    PhysicsWorld& world = PhysicsWorld::Of(w.scene());
    EXPECT_EQ(world.bodyCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyInCallback,
                         ::testing::Values(DestroyCase{"DoorKillsItselfNow", true, true, true},
                                           DestroyCase{"DoorKillsItselfLater", true, true, false},
                                           DestroyCase{"DoorKillsRunnerNow", true, false, true},
                                           DestroyCase{"DoorKillsRunnerLater", true, false, false},
                                           DestroyCase{"RunnerKillsItselfNow", false, true, true},
                                           DestroyCase{"RunnerKillsItselfLater", false, true, false},
                                           DestroyCase{"RunnerKillsDoorNow", false, false, true},
                                           DestroyCase{"RunnerKillsDoorLater", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, TwoSensorsDestroyingTheSameBodyInOneStepIsSafe) {
    auto* left = Door({0, 0}, true);
    auto* right = Door({0.4f, 0}, true);
    auto* runner = Runner({-1, 0}, {20, 0});  // reaches both in the same step
    Ref<GameObject> rr(runner);
    int kills = 0;
    for (auto* d : {left, right}) {
        auto* log = d->AddComponent<ContactLog>();
        log->react = [&](ContactLog&, const Contact2D& c, const char* kind) {
            if (std::string(kind) != "TriggerEnter" || !c.other) return;
            ++kills;
            DestroyImmediate(c.other.get());
        };
    }
    w.Step(5);
    EXPECT_FALSE(rr);
    EXPECT_EQ(kills, 1);  // the second sensor's enter for a dead object has no other
    EXPECT_EQ(PhysicsWorld::Of(w.scene()).bodyCount(), 2u);
}

TEST_F(Contacts, IgnoredLayerPairsPassThroughAndReportNothingUntilTurnedBackOn) {
    Physics2D::IgnoreLayerCollision(kRole, kWall, true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kWall, kRole));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(kRole) & (1u << kWall), 0u);
    auto* wall = Door({0, 0}, false);
    auto* runner = Runner({-2, 0}, {5, 0});
    auto* log = wall->AddComponent<ContactLog>();
    w.Step(50);
    EXPECT_TRUE(log->log.empty());
    EXPECT_GT(runner->transform().position().x, 2.f);
    // Back on while the runner stands inside the wall: it is seen and pushed out.
    runner->GetComponent<Rigidbody2D>()->SetPosition({0.3f, 0});
    runner->GetComponent<Rigidbody2D>()->SetVelocity({});
    Physics2D::IgnoreLayerCollision(kRole, kWall, false);
    w.Step(20);
    EXPECT_EQ(log->log, (Steps{"CollisionEnter" + kFromRunner}));
}

TEST_F(Contacts, ChangingAnObjectsLayerRefiltersItsContacts) {
    Physics2D::IgnoreLayerCollision(kRole, kWall, true);
    auto* wall = Door({0, 0}, true);
    Runner({0, 0}, {});
    auto* log = wall->AddComponent<ContactLog>();
    w.Step(3);
    EXPECT_TRUE(log->log.empty());
    wall->SetLayer(0);
    w.Step(3);
    EXPECT_EQ(log->log, (Steps{"TriggerEnter" + kFromRunner}));
}

TEST_F(Contacts, DoorTurningFromTriggerToSolidExitsThenCollidesAndPushesOut) {
    auto* door = Door({0, 0}, true);
    auto* runner = Runner({0.1f, 0}, {});
    auto* log = runner->AddComponent<ContactLog>();
    w.Step(3);
    EXPECT_EQ(log->log, (Steps{"TriggerEnter" + kFromDoor}));
    door->GetComponent<BoxCollider2D>()->SetTrigger(false);
    w.Step(30);
    EXPECT_EQ(log->log, (Steps{"TriggerEnter" + kFromDoor, "TriggerExit" + kFromDoor, "CollisionEnter" + kFromDoor}));
    EXPECT_GT(std::abs(runner->transform().position().x), 0.7f);  // out of the door
}

// A crowd that only needs to know what it runs into: pass-through shapes hear solid touches as a
// solid shape would, but nothing stops or pushes them, and triggers do not see them at all.
TEST_F(Contacts, APassThroughRunnerHearsTheSolidsItTouchesButIsNeitherStoppedNorPushed) {
    struct Lane {
        bool triggerDoor;
        Steps heardInside, heardPast;
        float y;
        ContactLog *doorLog = nullptr, *runnerLog = nullptr;
        GameObject* runner = nullptr;
        Contact2D seen;
    };
    Lane lanes[] = {{false, {"CollisionEnter"}, {"CollisionEnter", "CollisionExit"}, 0}, {true, {}, {}, 10}};
    for (Lane& l : lanes) {
        auto* door = Door({0, l.y}, l.triggerDoor);
        l.runner = Runner({-2, l.y}, {5, 0});
        l.runner->GetComponent<CircleCollider2D>()->SetPassThrough(true);
        l.doorLog = door->AddComponent<ContactLog>();
        l.runnerLog = l.runner->AddComponent<ContactLog>();
        l.runnerLog->react = [&l](ContactLog&, const Contact2D& c, const char*) { l.seen = c; };
    }
    auto heard = [](const Steps& kinds, const std::string& from) {
        Steps out;
        for (const std::string& k : kinds) out.push_back(k + from);
        return out;
    };
    w.Step(20);  // 0.4 s: inside the door
    for (Lane& l : lanes) {
        SCOPED_TRACE(l.triggerDoor ? "trigger" : "solid");
        EXPECT_EQ(l.doorLog->log, heard(l.heardInside, kFromRunner));
        EXPECT_EQ(l.runnerLog->log, heard(l.heardInside, kFromDoor));
        EXPECT_NEAR(l.runner->transform().position().x, 0.f, 0.05f);  // at its own pace
    }
    EXPECT_NEAR(lanes[0].seen.point.x, -0.5f, 0.15f);  // where it met the solid face
    w.Step(40);
    for (Lane& l : lanes) {
        SCOPED_TRACE(l.triggerDoor ? "trigger" : "solid");
        EXPECT_EQ(l.doorLog->log, heard(l.heardPast, kFromRunner));
        EXPECT_EQ(l.runnerLog->log, heard(l.heardPast, kFromDoor));
        EXPECT_NEAR(l.runner->transform().position().x, 4.f, 0.05f);
        EXPECT_NEAR(l.runner->transform().position().y, l.y, 1e-4f);
    }
}

TEST_F(Contacts, ADoorClosingOnAPassThroughRunnerIsAFreshTouchAndLeavesItWhereItStands) {
    auto* door = Door({0, 0}, true);
    auto* runner = Runner({0.1f, 0}, {});
    runner->GetComponent<CircleCollider2D>()->SetPassThrough(true);
    auto* log = runner->AddComponent<ContactLog>();
    w.Step(3);
    EXPECT_TRUE(log->log.empty());
    door->GetComponent<BoxCollider2D>()->SetTrigger(false);
    w.Step(30);
    EXPECT_EQ(log->log, (Steps{"CollisionEnter" + kFromDoor}));
    EXPECT_NEAR(runner->transform().position().x, 0.1f, 1e-4f);
}

TEST_F(Contacts, QueriesThatSkipTriggersStillFindAPassThroughShape) {
    auto* runner = Runner({0, 0}, {});
    runner->GetComponent<CircleCollider2D>()->SetPassThrough(true);
    w.Step();
    Collider2D* found[2] = {};
    Physics2D::queriesHitTriggers = false;
    const int n = Physics2D::OverlapCircle({0.5f, 0}, 0.5f, found);
    const bool onPoint = Physics2D::OverlapPoint({0.1f, 0}) != nullptr;
    Physics2D::queriesHitTriggers = true;
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(onPoint);
}

TEST_F(Contacts, DisabledOrRemovedColliderGivesTheOtherSideAnExitAndStopsReporting) {
    for (bool destroy : {false, true}) {
        auto* door = Door({0, 0}, true);
        auto* runner = Runner({0, 0}, {});
        auto* log = runner->AddComponent<ContactLog>();
        w.Step(2);
        auto* box = door->GetComponent<BoxCollider2D>();
        if (destroy) DestroyImmediate(box);
        else box->SetEnabled(false);
        w.Step(2);
        EXPECT_EQ(log->log, (Steps{"TriggerEnter" + kFromDoor, "TriggerExit" + kFromDoor})) << destroy;
        EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}, 1u << kWall), nullptr);
        if (!destroy) {
            box->SetEnabled(true);
            w.Step(2);
            EXPECT_EQ(log->log.size(), 3u);
            EXPECT_EQ(log->log.back(), "TriggerEnter" + kFromDoor);
        }
        DestroyImmediate(door);
        DestroyImmediate(runner);
        w.Step();
    }
}

TEST_F(Contacts, ARestingBodyStillSeesASensorCreatedLater) {
    auto* runner = Runner({3, 3}, {});
    auto* log = runner->AddComponent<ContactLog>();
    w.Step(200);  // 4 s at rest: long enough for Box2D to put it to sleep if allowed
    Door({3, 3}, true);
    w.Step(2);
    EXPECT_EQ(log->log, (Steps{"TriggerEnter" + kFromDoor}));
}

// Characters are pushed into walls and doors every step. With fewer solver passes a body held
// against a corner of static shapes must still stay out of them.
TEST_F(Contacts, ABodyPushedIntoACornerStaysOutWithFewerSolverPasses) {
    struct Push : Component {
        Vec2 v;
        void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetVelocity(v); }
    };
    const std::pair<int, int> passes[] = {{8, 3}, {4, 2}, {2, 1}};
    for (auto [velocity, position] : passes) {
        testkit::TestWorld world{0.02f};
        PhysicsWorld::Of(world.scene()).SetSolverIterations(velocity, position);
        auto wall = [&](Vec2 at, Vec2 size) {
            auto* g = world.Create("Wall");
            g->transform().SetPosition(at);
            g->AddComponent<BoxCollider2D>()->SetSize(size);
        };
        wall({0, -1}, {6, 1});  // floor: top edge at y = -0.5
        wall({2, 0}, {1, 6});   // side: left edge at x = 1.5
        auto* g = world.Create("Runner");
        g->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        g->AddComponent<Rigidbody2D>()->SetFixedRotation(true);
        g->AddComponent<Push>()->v = {4, -4};
        world.Step(150);
        Vec2 p = g->transform().position();
        SCOPED_TRACE(testing::Message() << velocity << "/" << position << " passes");
        EXPECT_NEAR(p.x, 1.25f, 0.02f);
        EXPECT_NEAR(p.y, -0.25f, 0.02f);
    }
}

TEST_F(Contacts, StaticCollidersShareOneBodyAndMovingOneOutDoesNotRestartItsContacts) {
    for (int i = 0; i < 40; ++i) Door({10.f + 2.f * static_cast<float>(i), 10}, i % 2 == 0);
    auto* door = w.Create("Door");  // turned before its shape is made, so it starts shared
    door->SetTag("Door");
    door->SetLayer(kWall);
    door->transform().SetLocalRotation(30);
    door->AddComponent<BoxCollider2D>()->SetTrigger(true);
    auto* runner = Runner({0, 0}, {});
    auto* doorLog = door->AddComponent<ContactLog>();
    auto* runnerLog = runner->AddComponent<ContactLog>();
    PhysicsWorld& world = PhysicsWorld::Of(w.scene());
    w.Step(2);
    EXPECT_EQ(world.world().GetBodyCount(), 2);  // the runner, and one for all 41 doors
    EXPECT_EQ(world.bodyCount(), 42u);
    EXPECT_NE(Physics2D::OverlapPoint(door->transform().TransformPoint({0.45f, 0.45f})), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0.6f}), nullptr);  // a corner of the unturned box
    ASSERT_EQ(runnerLog->log, (Steps{"TriggerEnter" + kFromDoor}));

    // A nudge that keeps it over the runner gives it a body of its own and no new callbacks.
    door->transform().SetPosition({0.2f, 0});
    w.Step(3);
    EXPECT_EQ(world.world().GetBodyCount(), 3);
    EXPECT_EQ(runnerLog->log, (Steps{"TriggerEnter" + kFromDoor}));
    EXPECT_EQ(doorLog->log, (Steps{"TriggerEnter" + kFromRunner}));

    // Moved off the runner, both sides hear one exit.
    door->transform().SetPosition({4, 0});
    w.Step(3);
    EXPECT_EQ(runnerLog->log, (Steps{"TriggerEnter" + kFromDoor, "TriggerExit" + kFromDoor}));
    EXPECT_EQ(doorLog->log, (Steps{"TriggerEnter" + kFromRunner, "TriggerExit" + kFromRunner}));
}

TEST_F(Contacts, AStaticColliderThatJumpsAwayInOneMoveStillSendsItsExit) {
    auto* door = Door({0, 0}, true);
    auto* runner = Runner({0, 0}, {});
    auto* runnerLog = runner->AddComponent<ContactLog>();
    w.Step(2);
    door->transform().SetPosition({5, 0});  // its first move, straight off the runner
    w.Step(2);
    EXPECT_EQ(runnerLog->log, (Steps{"TriggerEnter" + kFromDoor, "TriggerExit" + kFromDoor}));
    // And a rigidbody added to a shared static object takes it off the shared body as well.
    auto* wall = Door({-5, 0}, false);
    wall->AddComponent<Rigidbody2D>()->SetVelocity({0, 1});
    w.Step(50);
    EXPECT_NEAR(wall->transform().position().y, 1.f, 1e-3f);
}

TEST_F(Contacts, ACapsuleOfThreeShapesReportsOneEnterAndOneExit) {
    auto* door = Door({0, 0}, true, {3, 3});
    auto* g = w.Create("Capsule");
    g->transform().SetPosition({-4, 0});
    auto* cap = g->AddComponent<CapsuleCollider2D>();
    cap->SetSize({2, 0.5f});
    cap->SetDirection(CapsuleCollider2D::Direction::Horizontal);
    g->AddComponent<Rigidbody2D>()->SetVelocity({5, 0});
    auto* log = door->AddComponent<ContactLog>();
    w.Step(100);
    EXPECT_EQ(log->log, (Steps{"TriggerEnter:Untagged:0", "TriggerExit:Untagged:0"}));
}

TEST_F(Contacts, KinematicBodiesMoveByVelocityAndMovePosition) {
    auto* g = w.Create("Platform");
    g->AddComponent<BoxCollider2D>();
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetBodyType(BodyType::Kinematic);
    rb->SetVelocity({1, 0});
    w.Step(50);
    EXPECT_NEAR(g->transform().position().x, 1.f, 1e-3f);
    rb->SetVelocity({});
    rb->MovePosition({1, 2});
    w.Step();
    EXPECT_NEAR(g->transform().position().y, 2.f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.f, 1e-6f);  // the move does not leave it drifting
    w.Step(5);
    EXPECT_NEAR(g->transform().position().y, 2.f, 1e-3f);
}

TEST_F(Contacts, MovePositionTakesAHeavilyDampedDynamicBodyAllTheWayInOneStep) {
    // Characters brake hard (drag 30 to 60) so nothing they bump sends them drifting; their
    // walk by MovePosition must still cover its whole stride.
    auto* runner = Runner({0, 0}, {});
    auto* rb = runner->GetComponent<Rigidbody2D>();
    rb->SetDrag(60);
    for (int i = 1; i <= 10; ++i) {
        rb->MovePosition({0.04f * static_cast<float>(i), 0});
        w.Step();
    }
    EXPECT_NEAR(runner->transform().position().x, 0.4f, 1e-4f);
    w.Step(5);
    EXPECT_NEAR(runner->transform().position().x, 0.4f, 1e-4f);  // and stops where it was sent
}

// Animator states from bool parameters, state behaviours, frame timing; particle bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/SpriteRenderer.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// Steps Animator and ParticleSystem through a small world with 0.05 s frames and checks what they
// show afterwards. AnimWorld points the asset store at the render fixtures and builds a role from
// them; a test then sets bool parameters or emitter numbers, steps the world and reads the result.
// Entries keeps enters and exits in one list, so their order is compared as well as their number.
struct Entries : StateBehaviour {
    std::vector<std::string> log;
    void OnStateEnter(Animator&, const std::string& s) override { log.push_back("enter " + s); }
    void OnStateExit(Animator&, const std::string& s) override { log.push_back("exit " + s); }
};

struct AnimWorld : testkit::TestWorld {
    AnimWorld() : testkit::TestWorld(0.05f) {
        AssetStore::Get().SetRoot(std::filesystem::path(SNOOZE_TEST_FIXTURES) / "render");
    }
    // Fixture Anim/Role: Sleep (when Sleep), Run (when Run, Red/Green at 10 fps), default Idle.
    std::pair<Animator*, SpriteRenderer*> Make() {
        auto* go = Create("role");
        auto* sr = go->AddComponent<SpriteRenderer>();
        auto* an = go->AddComponent<Animator>();
        EXPECT_TRUE(an->SetController("Anim/Role"));
        return {an, sr};
    }
};

}  // namespace

TEST(Animator, FlagsChooseTheFirstMatchingStateElseTheDefault) {
    struct Case {
        bool run, sleep;
        const char* state;
    };
    // Sleep stands ahead of Run in the fixture, so it wins when both flags are set; with neither
    // set no condition holds and the default Idle is taken.
    const Case cases[] = {{false, false, "Idle"}, {true, false, "Run"}, {false, true, "Sleep"}, {true, true, "Sleep"}};
    for (const auto& c : cases) {
        AnimWorld w;
        auto [an, sr] = w.Make();
        an->SetBool("Run", c.run);
        an->SetBool("Sleep", c.sleep);
        w.Step();
        EXPECT_EQ(an->currentState(), c.state) << c.run << c.sleep;
        ASSERT_NE(sr->sprite, nullptr);
        // One 0.05 s step is shorter than a 0.1 s frame of Run, so the first sprite is still the
        // one shown.
        EXPECT_EQ(sr->sprite, an->animationSet()->states[an->animationSet()->Find(c.state)].frames[0]);
    }
}

TEST(Animator, BehavioursHearEntriesAndExitsOnce) {
    AnimWorld w;
    auto [an, sr] = w.Make();
    auto all = std::make_shared<Entries>();
    auto runOnly = std::make_shared<Entries>();
    an->AddBehaviour(all);
    // Naming a state narrows a behaviour to it: runOnly hears nothing of Idle, while the one added
    // without a name hears both states.
    an->AddBehaviour(runOnly, "Run");
    w.Step();
    an->SetBool("Run", true);
    w.Step(3);  // staying in Run does not enter it again
    an->SetBool("Run", false);
    w.Step();
    // The first entry has no exit before it; each later change gives the exit of the old state,
    // then the entry of the new.
    EXPECT_EQ(all->log, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Run", "exit Run", "enter Idle"}));
    EXPECT_EQ(runOnly->log, (std::vector<std::string>{"enter Run", "exit Run"}));
}

TEST(Animator, FramesAdvanceAtTheStateRateAndLoop) {
    AnimWorld w;  // 0.05 s frames, Run at 10 fps: a new sprite every two frames
    auto [an, sr] = w.Make();
    an->SetBool("Run", true);
    w.Step();
    const auto& run = an->animationSet()->states[an->animationSet()->Find("Run")];
    std::vector<int> seen;
    // The step above leaves Run 0.05 s in, on frame 0. The loop then reads frame 1 at 0.10 s and
    // 0.15 s, and at 0.20 s wraps back to 0, as Run has two frames.
    for (int i = 0; i < 8; ++i) {
        w.Step();
        seen.push_back(an->currentFrame());
        EXPECT_EQ(sr->sprite, run.frames[an->currentFrame()]);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 0, 1, 1, 0, 0}));  // entered at Start, 0.05 s in already
    an->SetEnabled(false);                                        // a disabled animator holds its frame
    w.Step(5);
    // Five more running steps would go from 0.45 s to 0.70 s and show frame 1, so 0 proves the
    // hold.
    EXPECT_EQ(an->currentFrame(), 0);
}

TEST(Animator, WithoutASpriteRendererFramesGoToTheSink) {
    AnimWorld w;
    auto* go = w.Create("preview");
    auto* an = go->AddComponent<Animator>();
    ASSERT_TRUE(an->SetController("Anim/Role"));
    std::vector<std::shared_ptr<Sprite>> shown;
    an->frameSink = [&shown](const std::shared_ptr<Sprite>& s) { shown.push_back(s); };
    an->SetBool("Run", true);
    // Three steps reach 0.15 s, past the change at 0.10 s, so the sink has had the second sprite
    // too.
    w.Step(3);
    const auto& run = an->animationSet()->states[an->animationSet()->Find("Run")];
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), run.frames[an->currentFrame()]);
    EXPECT_NE(std::find(shown.begin(), shown.end(), run.frames[1]), shown.end()) << "the frames advance";
}

TEST(Animator, BadDataLogsAndDoesNothing) {
    AnimWorld w;
    auto* go = w.Create("x");
    auto* an = go->AddComponent<Animator>();
    EXPECT_FALSE(an->SetController("Anim/Nope"));
    EXPECT_TRUE(testkit::TestWorld::LogContains("animation set not found: Anim/Nope"));
    // With no set loaded, Run is not a known parameter: the call is logged, and the step after it
    // leaves the state name empty.
    an->SetBool("Run", true);
    EXPECT_TRUE(testkit::TestWorld::LogContains("unknown parameter Run"));
    w.Step();
    EXPECT_EQ(an->currentState(), "");
    EXPECT_EQ(AnimationSet::Parse(nlohmann::json::parse(R"({"states":[]})"), "empty"), nullptr);
    // The set still loads: a default that names no state falls back to index 0, and a frame whose
    // sprite is missing is dropped while its state stays.
    auto set = AnimationSet::Parse(
        nlohmann::json::parse(R"({"states":[{"name":"A","frames":["Img/Missing"]}],"default":"Z"})"), "t");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->defaultState, 0);
    EXPECT_TRUE(set->states[0].frames.empty());
    EXPECT_TRUE(testkit::TestWorld::LogContains("sprite not found: Img/Missing"));
}

TEST(Animator, TemplateDataSetsControllerAndParameters) {
    AnimWorld w;
    auto* go = InstantiateJson(nlohmann::json::parse(R"({"components":[{"type":"SpriteRenderer"},
        {"type":"Animator","controller":"Anim/Role","parameters":{"Sleep":true}}]})"));
    ASSERT_NE(go, nullptr);
    w.Step();
    EXPECT_EQ(go->GetComponent<Animator>()->currentState(), "Sleep");
}

TEST(ParticleSystem, BurstLivesItsLifetimeThenStops) {
    AnimWorld w;
    auto* go = w.Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->sprite = LoadSprite("Img/Red");
    ps->count = 12;
    // Equal bounds take chance out of the lifetime: after 5 steps (0.25 s) all 12 particles live,
    // after 11 (0.55 s) they are past 0.5 s and playing has ended.
    ps->lifetimeMin = ps->lifetimeMax = 0.5f;
    ps->speedMin = ps->speedMax = 2;
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12u);
    w.Step(5);
    EXPECT_EQ(ps->particleCount(), 12u);
    w.Step(6);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    ps->Clear();
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, StreamEmitsAtItsRateUntilStopped) {
    AnimWorld w;
    auto* ps = w.Create("fx")->AddComponent<ParticleSystem>();
    ps->sprite = LoadSprite("Img/Red");
    ps->count = 0;
    ps->rate = 20;
    ps->loop = true;
    // Ten seconds outlast the two that are stepped, so no particle dies: the count is 20 after one
    // second and would near 40 after two if Stop did not end the stream.
    ps->lifetimeMin = ps->lifetimeMax = 10;
    ps->Play();
    w.Step(20);  // one second
    EXPECT_NEAR(static_cast<int>(ps->particleCount()), 20, 1);
    ps->Stop();
    w.Step(20);
    EXPECT_NEAR(static_cast<int>(ps->particleCount()), 20, 1);
    EXPECT_FALSE(ps->isEmitting());
    // Particles still alive keep the system playing after emission has stopped.
    EXPECT_TRUE(ps->isPlaying());
}

TEST(Animator, WhereNobodySeesStatesStillChangeButNoFrameIsShown) {
    AnimWorld w;
    w.scene().SetSeen(false);  // as under a renderer on the null device
    auto [an, sr] = w.Make();
    auto entries = std::make_shared<Entries>();
    an->AddBehaviour(entries);
    w.Step();
    an->SetBool("Run", true);
    w.Step(4);
    EXPECT_EQ(an->currentState(), "Run");
    EXPECT_EQ(entries->log, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Run"}));
    // The sprite was never set, not even to the first frame, though the behaviour heard both
    // entries.
    EXPECT_EQ(sr->sprite, nullptr);
    EXPECT_EQ(an->currentFrame(), 0);
}

TEST(ParticleSystem, WhereNobodySeesItMakesNoParticlesAndRests) {
    AnimWorld w;
    w.scene().SetSeen(false);
    auto* ps = w.Create("fx")->AddComponent<ParticleSystem>();
    ps->sprite = LoadSprite("Img/Red");
    ps->count = 12;
    ps->rate = 20;
    ps->loop = true;
    ps->lifetimeMin = ps->lifetimeMax = 10;
    ps->Play();
    w.Step(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0u);
    w.scene().SetSeen(true);  // a seen scene after all: the next Play streams again
    ps->Play();
    w.Step(20);  // a second of the stream beyond the burst: it is stepped again
    // The burst's 12 and a second at 20 a second make 32; one is allowed for rounding.
    EXPECT_GE(ps->particleCount(), 12u + 19u);
}

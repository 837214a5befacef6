// Scaled time, routines and the seeded random source.
#include <gtest/gtest.h>

#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {
// Checks scaled time, routines, the fixed step and the seeded random source by stepping a test
// world with a chosen frame length and comparing counts and times. Ticker starts its routine from
// Start and logs the scaled time at each of three wakes, so a test can see when it resumed and
// whether it ran to its end. Other tests pause time, destroy the owner during a wait, or halve the
// time scale.
struct Ticker : Component {
    std::vector<double> wakes;
    bool finished = false;
    Routine Run() {
        for (int i = 0; i < 3; ++i) {
            co_await Wait{0.5f};
            wakes.push_back(Time::TimeSinceStart());
        }
        finished = true;
    }
    void Start() override { StartRoutine(Run()); }
};
}  // namespace

TEST(Routines, WaitOnScaledTimeAndPauseAtTimeScaleZero) {
    testkit::TestWorld w(0.1f);
    auto* t = w.Create("t")->AddComponent<Ticker>();
    w.Step(6);  // Start (and the first wait) come in the first frame, at 0.1 s
    ASSERT_EQ(t->wakes.size(), 1u);
    // The wait begins at 0.1 s and lasts 0.5 s, so the first wake falls at 0.6 s, the sixth frame.
    EXPECT_NEAR(t->wakes[0], 0.6, 1e-6);
    Time::SetTimeScale(0);
    w.Step(50);
    EXPECT_EQ(t->wakes.size(), 1u);  // frozen: scaled time did not move
    Time::SetTimeScale(1);
    // Ten frames move scaled time from 0.6 to 1.6 s, just enough for the wakes due at 1.1 and 1.6
    // s.
    w.Step(10);
    EXPECT_EQ(t->wakes.size(), 3u);
    EXPECT_TRUE(t->finished);
}

TEST(Routines, EndWithTheirOwner) {
    testkit::TestWorld w(0.1f);
    auto* go = w.Create("t");
    auto* t = go->AddComponent<Ticker>();
    (void)t;
    w.Step(6);
    // By now the routine has woken once and is suspended in its second wait, so the owner dies
    // with a resume still pending.
    w.scene().DestroyImmediate(go);
    w.Step(20);  // the routine must not resume on a dead owner (ASan would see it)
    SUCCEED();
}

TEST(Routines, WaitZeroResumesNextFrameNotThisOne) {
    testkit::TestWorld w(0.1f);
    struct Z : Component {
        int stage = 0;
        Routine Run() {
            stage = 1;
            co_await Wait{0};
            stage = 2;
        }
        void Start() override { StartRoutine(Run()); }
    };
    auto* z = w.Create("z")->AddComponent<Z>();
    w.Step();
    EXPECT_EQ(z->stage, 1);
    w.Step();
    EXPECT_EQ(z->stage, 2);
}

TEST(FixedStep, FiftyStepsPerScaledSecond) {
    testkit::TestWorld w(1.f / 60.f);
    struct Count : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = w.Create("c")->AddComponent<Count>();
    w.Step(60);
    // Sixty frames of 1/60 s make one second; the tolerance of one allows for a step falling just
    // either side of the end.
    EXPECT_NEAR(c->n, 50, 1);
    Time::SetTimeScale(0.5f);
    c->n = 0;
    // The same sixty frames now cover half a scaled second, hence 25 steps.
    w.Step(60);
    EXPECT_NEAR(c->n, 25, 1);
}

TEST(RandomSource, SameSeedSameDrawsAndEndsRespected) {
    Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(Random::RangeExclusive(0, 10));
    Random::Seed(42);
    std::vector<int> b;
    for (int i = 0; i < 100; ++i) b.push_back(Random::RangeExclusive(0, 10));
    EXPECT_EQ(a, b);

    bool sawTopInclusive = false;
    for (int i = 0; i < 2000; ++i) {
        int ex = Random::RangeExclusive(3, 6);
        EXPECT_GE(ex, 3);
        EXPECT_LT(ex, 6);
        int in = Random::RangeInclusive(3, 6);
        EXPECT_GE(in, 3);
        EXPECT_LE(in, 6);
        // With four possible values and 2000 draws, missing 6 every time is practically
        // impossible, so the check is not left to luck.
        sawTopInclusive |= in == 6;
        float f = Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_TRUE(sawTopInclusive);
    EXPECT_EQ(Random::RangeExclusive(5, 5), 5);  // empty range
}

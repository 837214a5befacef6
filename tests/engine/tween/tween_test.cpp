// Tweens: end values and completion time, easing, loops, kill, sequences and restart,
// and tweens that outlive their target.
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {
// Checks tweens and sequences by advancing a test world a known number of frames and comparing
// transforms, callback counts and handle state with values worked out by hand. Single tweens come
// first: end values, easing, delay, time scale, kill, loops and death of the target. Sequences
// then combine tweens, intervals and callbacks on one timeline, and are restarted, looped and cut
// short. Most expected numbers are elapsed time over duration under linear easing, so changing the
// frame length or a step count means recomputing them.
constexpr float kFrame = 0.1f;  // ten frames a second keeps the arithmetic readable
}

TEST(Tween, MoveReachesItsEndAndCompletesAfterItsDuration) {
    testkit::TestWorld w(kFrame);
    auto* go = w.Create("mover");
    int done = 0;
    Tween::Move(go->transform(), {3, 4}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    w.Step(2);
    // Two frames are 0.2 of 0.5 s, so a linear move has covered 0.4 of the way: x = 1.2.
    EXPECT_NEAR(go->transform().position().x, 3 * 0.4f, 1e-4);
    w.Step(2);
    EXPECT_EQ(done, 0);
    w.Step(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(go->transform().position(), (Vec2{3, 4}));
    // Frames past the end show that completion fires once and the finished tween is dropped.
    w.Step(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(Tween, EachKindOfTweenEndsOnItsValue) {
    testkit::TestWorld w(kFrame);
    auto* parent = w.Create("parent");
    parent->transform().SetPosition({10, 0});
    auto* go = w.Create("child", &parent->transform());
    Transform& t = go->transform();
    Tween::LocalMoveX(t, 2, 0.3f);
    // Runs beside the local x move on the same transform, so each tween must write only its own
    // axis or one would undo the other.
    Tween::MoveY(t, -5, 0.3f);
    Tween::LocalRotate(t, 90, 0.3f).SetEase(Ease::InOutSine);
    // OutBack overshoots on the way, yet the last frame must land exactly on 2.
    Tween::Scale(t, 2, 0.3f).SetEase(Ease::OutBack);
    w.Step(3);
    EXPECT_NEAR(t.localPosition().x, 2, 1e-4);
    EXPECT_NEAR(t.position().y, -5, 1e-4);
    EXPECT_NEAR(t.localRotation(), 90, 1e-4);
    EXPECT_EQ(t.localScale(), (Vec2{2, 2}));
    Tween::ScaleY(t, 0.5f, 0.2f);
    // The target is in world space: with the parent at x = 10, the local x has to end at -10.
    Tween::Move(t, {0, 0}, 0.2f);
    w.Step(2);
    EXPECT_EQ(t.localScale(), (Vec2{2, 0.5f}));
    EXPECT_NEAR(t.position().x, 0, 1e-4);
}

TEST(Tween, RotateToAnAngleTakesTheShortWayAndRelativeRotatesByTheAmount) {
    testkit::TestWorld w(kFrame);
    auto* a = w.Create("a");
    a->transform().SetRotation(350);
    // From 350 the short way to 10 is +20, so half the time gives 360; the rotation is not wrapped
    // back to 0.
    Tween::Rotate(a->transform(), 10, 0.2f).SetEase(Ease::Linear);
    w.Step(1);
    EXPECT_NEAR(a->transform().rotation(), 360, 1e-3);  // through 360, not back through 180
    auto* b = w.Create("b");
    b->transform().SetRotation(30);
    // A relative turn is not shortened, otherwise -360 would be no movement at all; half of it is
    // -180, giving -150.
    Tween::Rotate(b->transform(), -360, 0.2f).SetRelative().SetEase(Ease::Linear);
    w.Step(1);
    EXPECT_NEAR(b->transform().rotation(), 30 - 180, 1e-3);
}

TEST(Tween, DelayAndScaledTime) {
    testkit::TestWorld w(kFrame);
    auto* go = w.Create("a");
    go->transform().SetPosition({1, 0});
    // Three frames of delay and two of movement end on the fifth frame, which is where the two
    // steps below add up to.
    Tween::MoveX(go->transform(), 5, 0.2f).SetDelay(0.3f);
    w.Step(2);
    go->transform().SetPosition({2, 0});  // the start value is taken after the delay
    w.Step(3);
    EXPECT_NEAR(go->transform().position().x, 5, 1e-4);

    Tween::MoveX(go->transform(), 9, 0.2f).SetEase(Ease::Linear);
    auto* paused = w.Create("pause menu");
    Tween::ScaleY(paused->transform(), 3, 0.2f).SetUpdate(true);  // real time: runs while the game is paused
    Time::SetTimeScale(0);
    w.Step(5);
    EXPECT_NEAR(go->transform().position().x, 5, 1e-4);
    EXPECT_EQ(paused->transform().localScale().y, 3);
    Time::SetTimeScale(1);
    // One frame is half of the 0.2 s, so the move that stood still during the pause is midway
    // between 5 and 9.
    w.Step(1);
    EXPECT_NEAR(go->transform().position().x, 7, 1e-4);
}

TEST(Tween, KillStopsOrCompletes) {
    testkit::TestWorld w(kFrame);
    auto* go = w.Create("a");
    int done = 0;
    auto t1 = Tween::MoveX(go->transform(), 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    w.Step(2);
    // A plain kill leaves the object where it is: 0.2 of the way to 10 is 2, and OnComplete stays
    // silent.
    t1.Kill();
    w.Step(5);
    EXPECT_NEAR(go->transform().position().x, 2, 1e-4);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t1.IsActive());

    auto t2 = Tween::MoveX(go->transform(), -1, 1).OnComplete([&] { ++done; });
    // Killing with true jumps to the end value and fires OnComplete at once, without a frame being
    // stepped.
    t2.Kill(true);
    EXPECT_EQ(go->transform().position().x, -1);
    EXPECT_EQ(done, 1);
    t2.Kill(true);  // a second kill does nothing
    EXPECT_EQ(done, 1);

    Tween::MoveY(go->transform(), 4, 1);
    Tween::Scale(go->transform(), 3, 1);
    // Killing by object reaches all its tweens and returns how many were stopped, here the y move
    // and the scale.
    EXPECT_EQ(Tween::Kill(*go, true), 2);
    EXPECT_EQ(go->transform().position().y, 4);
    EXPECT_EQ(go->transform().localScale().x, 3);
}

TEST(Tween, EndlessLoopsRestartOrGoBackAndForth) {
    testkit::TestWorld w(kFrame);
    auto* a = w.Create("a");
    auto* b = w.Create("b");
    int done = 0;
    Tween::MoveX(a->transform(), 1, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).OnComplete([&] {
        ++done;
    });
    Tween::MoveX(b->transform(), 1, 0.4f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    w.Step(6);  // 0.6 s: second loop, half way
    EXPECT_NEAR(a->transform().position().x, 0.5f, 1e-4);
    EXPECT_NEAR(b->transform().position().x, 0.5f, 1e-4);
    // Now 0.3 s into the second loop of 0.4 s: Restart is at 0.75 going up, Yoyo at 1 - 0.75 =
    // 0.25 coming back.
    w.Step(1);  // 0.7 s
    EXPECT_NEAR(a->transform().position().x, 0.75f, 1e-4);
    EXPECT_NEAR(b->transform().position().x, 0.25f, 1e-4);
    w.Step(100);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tween::ActiveCount(), 2);
}

TEST(Tween, FiniteYoyoEndsWhereItStarted) {
    testkit::TestWorld w(kFrame);
    auto* a = w.Create("a");
    int done = 0;
    // Two loops of 0.2 s take four frames; the second runs backwards, so y returns to 1, and
    // OnComplete fires once for the whole run.
    Tween::ScaleY(a->transform(), 2, 0.2f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    w.Step(4);
    EXPECT_NEAR(a->transform().localScale().y, 1, 1e-4);
    EXPECT_EQ(done, 1);
}

TEST(Tween, DiesQuietlyWithItsTarget) {
    testkit::TestWorld w(kFrame);
    auto* go = w.Create("a");
    auto* linked = w.Create("owner");
    int done = 0;
    auto t = Tween::MoveX(go->transform(), 5, 1).OnComplete([&] { ++done; });
    float fade = 0;
    // This tween has no transform of its own; passing the linked object ties its life to that
    // object, so fade stops short of 1.
    Tween::To([&] { return fade; }, [&](float v) { fade = v; }, 1, 1, linked);
    w.Step(2);
    Destroy(go);
    Destroy(linked);
    w.Step(20);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_LT(fade, 1);
    t.Kill(true);  // harmless on a dead target
    t.Restart();
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST(Sequence, PlaysItemsInOrderWithJoinsIntervalsAndCallbacks) {
    testkit::TestWorld w(kFrame);
    auto* go = w.Create("a");
    std::vector<std::string> log;
    auto s = Tween::NewSequence()
                 .Append(Tween::MoveX(go->transform(), 2, 0.2f).OnComplete([&] { log.push_back("x"); }))
                 .Join(Tween::Scale(go->transform(), 2, 0.4f))
                 .AppendInterval(0.2f)
                 .AppendCallback([&] { log.push_back("cb"); })
                 .Append(Tween::MoveX(go->transform(), 0, 0.2f))
                 .OnComplete([&] { log.push_back("done"); });
    // The joined scale starts together with the first move, so that block lasts 0.4 s, the longer
    // of the two. Adding the 0.2 s interval and the 0.2 s move back gives 0.8 s.
    EXPECT_NEAR(s.Duration(), 0.8f, 1e-5);
    w.Step(2);
    EXPECT_NEAR(go->transform().position().x, 2, 1e-4);
    EXPECT_EQ(log, (std::vector<std::string>{"x"}));
    w.Step(4);  // 0.6 s: the callback fired, the move back is taken from x = 2
    EXPECT_EQ(log, (std::vector<std::string>{"x", "cb"}));
    EXPECT_EQ(go->transform().localScale().x, 2);
    EXPECT_GT(go->transform().position().x, 0.5f);
    w.Step(2);
    EXPECT_NEAR(go->transform().position().x, 0, 1e-4);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "cb", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, KeptPausedSequenceRestartsFromItsFirstValuesEveryTime) {
    testkit::TestWorld w(kFrame);
    auto* fx = w.Create("click");
    fx->transform().SetLocalRotation(10);
    fx->transform().SetLocalPosition({1, 1});
    int hidden = 0;
    // With auto kill off the sequence outlives its completion, which is what lets the same handle
    // be restarted in every round below.
    auto se = Tween::NewSequence()
                  .Append(Tween::LocalRotate(fx->transform(), -360, 0.5f).SetRelative().SetEase(Ease::Linear))
                  .Join(Tween::LocalMoveX(fx->transform(), 3, 0.5f).SetRelative())
                  .AppendCallback([&] { ++hidden; })
                  .SetAutoKill(false)
                  .Pause();
    w.Step(10);
    EXPECT_EQ(fx->transform().localRotation(), 10);  // paused: nothing happens
    EXPECT_EQ(hidden, 0);

    for (int play = 1; play <= 3; ++play) {
        if (play > 1) fx->transform().SetLocalPosition({7, 1});  // moved elsewhere between plays
        se.Restart();
        // Checked before any frame runs: Restart itself puts back the recorded start, although
        // later rounds begin with the object at x = 7.
        EXPECT_EQ(fx->transform().localPosition(), (Vec2{1, 1})) << "play " << play;
        w.Step(3);  // 0.3 s in: 10 - 216 degrees
        EXPECT_NEAR(fx->transform().localRotation(), 10 - 216, 1e-2) << "play " << play;
        w.Step(3);
        EXPECT_NEAR(fx->transform().localRotation(), 10 - 360, 1e-3) << "play " << play;
        // The relative move adds 3 to the recorded x of 1. Were the start taken afresh in each
        // round, the second would end at 10.
        EXPECT_NEAR(fx->transform().localPosition().x, 4, 1e-4) << "play " << play;
        EXPECT_EQ(hidden, play);
        // Active and complete hold together only because the sequence is kept; in the earlier test
        // a finished one is no longer active.
        EXPECT_TRUE(se.IsActive());
        EXPECT_TRUE(se.IsComplete());
    }
}

TEST(Sequence, EndlessRestartLoopAndYoyo) {
    testkit::TestWorld w(kFrame);
    auto* go = w.Create("a");
    int beats = 0;
    Tween::NewSequence()
        .Append(Tween::ScaleY(go->transform(), 2, 0.2f).SetEase(Ease::Linear))
        .Append(Tween::ScaleY(go->transform(), 1, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++beats; })
        .SetLoops(-1);
    w.Step(9);  // 0.9 s: two beats done, a quarter into the third
    EXPECT_EQ(beats, 2);
    // One round lasts 0.4 s, so 0.9 s is 0.1 s into the third: halfway through the first stretch
    // from 1 to 2.
    EXPECT_NEAR(go->transform().localScale().y, 1.5f, 1e-4);

    auto* b = w.Create("b");
    Tween::NewSequence()
        .Append(Tween::MoveX(b->transform(), 4, 0.4f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo);
    w.Step(5);
    // After 0.4 s out, 0.1 s of the way back covers a quarter of 4, leaving x at 3.
    EXPECT_NEAR(b->transform().position().x, 3, 1e-4);
}

TEST(Sequence, DiesQuietlyWhenATargetIsDestroyed) {
    testkit::TestWorld w(kFrame);
    auto* go = w.Create("a");
    int calls = 0;
    auto s = Tween::NewSequence()
                 .Append(Tween::MoveX(go->transform(), 1, 0.2f))
                 .AppendCallback([&] { ++calls; })
                 .OnComplete([&] { ++calls; });
    w.Step(1);
    // Destroyed in the middle of the first item. The later callback does not use the object, yet
    // it must not run either, as the whole sequence ends.
    DestroyImmediate(go);
    w.Step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, AnEmptyHandleIgnoresEveryCall) {
    testkit::TestWorld w(kFrame);
    Sequence s;
    // Default-built handles refer to no tween, so each call must do nothing and still return a
    // handle for the next in the chain.
    s.Append(Tweener{}).AppendInterval(1).Restart().Pause().Kill(true);
    EXPECT_FALSE(s.IsActive());
    Tweener t;
    t.SetEase(Ease::Linear).OnComplete([] {}).Kill();
    EXPECT_FALSE(t.IsValid());
}

TEST(Tween, CompletesOnTheFrameItsTimeIsUpDespiteFloatFrameTimes) {
    testkit::TestWorld w(0.02f);
    auto* go = w.Create("a");
    go->transform().SetLocalScale({0.1f, 0.1f});
    int done = 0;
    Tween::Scale(go->transform(), 0.3f, 0.2f).OnComplete([&] { ++done; });
    // Ten frames of 0.02 s should make 0.2 s, but summed floats can land just under it. Completion
    // must come on the tenth frame, neither the ninth nor the eleventh.
    w.Step(9);
    EXPECT_EQ(done, 0);
    w.Step(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(go->transform().localScale().x, 0.3f);  // exactly the end value
}

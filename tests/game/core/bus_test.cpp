// The message bus: chains by id, handler identity, snapshots during a broadcast, each message's
// payload kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/MessageManager.h"
#include "kit/TestWorld.h"

namespace {

// Checks the message bus by what its handlers write down. Handlers append their name and payload
// to this one shared list; a test registers them, broadcasts and compares the whole list, so wrong
// order, repeats and missing calls all show. Where a list entry would not do, small helper types
// count their calls or change the chain from inside a handler. The bus and this list both outlive
// a single test, so the fixture empties them before each one, and tests with several rounds clear
// the list in between.
std::vector<std::string> calls;

// OnInt and OnOther take the same payload, so two handlers on one object can differ by method
// alone. OnText takes its string by const reference and OnPair by value; the bus has to accept
// both forms for a std::string payload.
struct Listener {
    std::string name;
    void OnInt(int v) { calls.push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { calls.push_back(name + "-other:" + std::to_string(v)); }
    void OnNone(MsgNone) { calls.push_back(name + ":none"); }
    void OnBool(bool v) { calls.push_back(name + (v ? ":true" : ":false")); }
    void OnText(const std::string& t) { calls.push_back(name + ":" + t); }
    void OnPair(std::string t, eng::Color c) { calls.push_back(name + ":" + t + ":" + std::to_string(c.r)); }
};

void FreeHandler(int v) { calls.push_back("free:" + std::to_string(v)); }

class BusTest : public ::testing::Test {
protected:
    // Registrations refer to objects such as a and b, which die with the fixture, so the bus must
    // be emptied before another test broadcasts.
    void SetUp() override {
        calls.clear();
        MessageManager::Ins().ResetForTests();
    }
    MessageManager& bus = MessageManager::Ins();
    Listener a{"a"}, b{"b"};
};

}  // namespace

TEST_F(BusTest, CallsInRegistrationOrderAndCountsDoubleRegistrations) {
    bus.AddMessageListen(LocalMsg::ChangeMoney, &a, &Listener::OnInt);
    bus.AddMessageListen(LocalMsg::ChangeMoney, &b, &Listener::OnInt);
    bus.AddMessageListen(LocalMsg::ChangeMoney, &a, &Listener::OnInt);
    bus.BroadCast(LocalMsg::ChangeMoney, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:5", "b:5", "a:5"}));

    // One removal takes out the most recent registration only: a stays once, after b.
    calls.clear();
    // The chain a, b, a becomes a, b. Taking out the first a instead would leave b, a and change
    // the order of calls.
    bus.RemoveMessageListen(LocalMsg::ChangeMoney, &a, &Listener::OnInt);
    bus.BroadCast(LocalMsg::ChangeMoney, 6);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:6", "b:6"}));
}

TEST_F(BusTest, AHandlerMadeAnewFromTheSameObjectAndMethodRemovesTheRegisteredOne) {
    bus.AddMessageListen(LocalMsg::NPCDie, &a, &Listener::OnInt);
    bus.AddMessageListen(LocalMsg::NPCDie, &a, &Listener::OnOther);
    bus.AddMessageListen(LocalMsg::NPCDie, &b, &Listener::OnInt);
    bus.AddMessageListen(LocalMsg::NPCDie, &FreeHandler);

    // Other object, same method / same object, other method: not equal, nothing removed.
    Listener c{"c"};
    bus.RemoveMessageListen(LocalMsg::NPCDie, &c, &Listener::OnInt);
    EXPECT_EQ(bus.ListenerCount(LocalMsg::NPCDie), 4u);

    // Callers write the handler out again when they remove it, so the bus must compare object and
    // method by value. The chain of four shrinks to OnOther on a and OnInt on b.
    bus.RemoveMessageListen(LocalMsg::NPCDie, &a, &Listener::OnInt);  // a new pointer-to-member value
    bus.RemoveMessageListen(LocalMsg::NPCDie, &FreeHandler);
    bus.BroadCast(LocalMsg::NPCDie, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a-other:1", "b:1"}));
}

TEST_F(BusTest, AnEmptiedChainStaysAndAnyLaterRegistrationStartsAgain) {
    bus.AddMessageListen(LocalMsg::GameOver, &a, &Listener::OnBool);
    bus.RemoveMessageListen(LocalMsg::GameOver, &a, &Listener::OnBool);
    // Emptied and never used are different states: this id keeps an entry with a count of 0, while
    // neither the broadcast nor the removal on FixDoor below creates one.
    EXPECT_TRUE(bus.HasEntry(LocalMsg::GameOver));
    EXPECT_EQ(bus.ListenerCount(LocalMsg::GameOver), 0u);
    bus.BroadCast(LocalMsg::GameOver, true);
    EXPECT_TRUE(calls.empty());

    bus.AddMessageListen(LocalMsg::GameOver, &b, &Listener::OnBool);
    bus.BroadCast(LocalMsg::GameOver, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:false"}));

    // Nothing registered at all, or removing what is not there: silent.
    bus.BroadCast(LocalMsg::FixDoor, MsgNone{});
    bus.RemoveMessageListen(LocalMsg::FixDoor, &a, &Listener::OnNone);
    EXPECT_FALSE(bus.HasEntry(LocalMsg::FixDoor));
}

TEST_F(BusTest, EachMessageCarriesTheKindItsTableRowSays) {
    // What the compiler checks at every call with a constant id (a mismatch there does not build).
    static_assert(bus_table::Fits<std::tuple<std::string>>(LocalMsg::ShowTipsText));
    static_assert(!bus_table::Fits<std::tuple<int>>(LocalMsg::ShowTipsText));
    static_assert(!bus_table::Fits<std::tuple<std::string, eng::Color>>(LocalMsg::ShowTipsText));
    static_assert(bus_table::Fits<std::tuple<std::string, eng::Color>>(LocalMsg::ShowTipsText2));
    static_assert(!bus_table::Fits<std::tuple<std::string>>(LocalMsg::ShowTipsText2));
    static_assert(bus_table::Fits<std::tuple<std::function<void()>, int>>(LocalMsg::LookPropView));
    // None accepts no payload, not even MsgNone, and the cast value 99 is refused within the
    // constant expression instead of breaking it.
    static_assert(!bus_table::Fits<std::tuple<MsgNone>>(LocalMsg::None));
    static_assert(!bus_table::Fits<std::tuple<int>>(static_cast<LocalMsg>(99)));

    testkit::TestWorld w;  // the log, captured
    bus.AddMessageListen(LocalMsg::ShowTipsText, &b, &Listener::OnText);
    bus.BroadCast(LocalMsg::ShowTipsText, "hi");  // a literal travels as std::string
    EXPECT_EQ(calls, (std::vector<std::string>{"b:hi"}));

    // An id chosen at run time: a mismatch is a logged error, and nothing is added, removed or called.
    calls.clear();
    const LocalMsg chosen = LocalMsg::ShowTipsText;
    // Checked moves the payload test to run time. This id carries text, so int, int and bool are
    // refused in turn: three calls, three log lines, and the registration of b remains the only
    // one.
    bus.AddMessageListen(BusId<std::tuple<int>>::Checked(chosen), &a, &Listener::OnInt);
    bus.BroadCast(BusId<std::tuple<int>>::Checked(chosen), 1);
    bus.RemoveMessageListen(BusId<std::tuple<bool>>::Checked(chosen), &b, &Listener::OnBool);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bus.ListenerCount(LocalMsg::ShowTipsText), 1u);
    EXPECT_EQ(testkit::TestWorld::LogCount("does not carry"), 3);

    // One that fits works as a constant id does.
    bus.BroadCast(BusId<std::tuple<std::string>>::Checked(chosen), std::string("again"));
    bus.RemoveMessageListen(BusId<std::tuple<std::string>>::Checked(chosen), &b, &Listener::OnText);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:again"}));
    EXPECT_EQ(bus.ListenerCount(LocalMsg::ShowTipsText), 0u);
    // Still 3, because an id that fits logs nothing.
    EXPECT_EQ(testkit::TestWorld::LogCount("does not carry"), 3);
}

TEST_F(BusTest, TwoArgumentForm) {
    bus.AddMessageListen(LocalMsg::ShowTipsText2, &a, &Listener::OnPair);
    bus.BroadCast(LocalMsg::ShowTipsText2, "一大波怪物来喽", eng::Color{1, 0, 0, 1});
    // std::to_string writes a float with six decimals, so a red of 1 becomes 1.000000.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:一大波怪物来喽:1.000000"}));
}

namespace {
// Changes its own chain while the bus is working through it: it leaves, and adds a listener if
// late is set. The static Late is registered behind it and shows that the removal does not make
// the bus skip a neighbour.
struct SelfRemover {
    int called = 0;
    Listener* late = nullptr;
    void OnRound(MsgNone) {
        ++called;
        MessageManager::Ins().RemoveMessageListen(LocalMsg::AddGameRound, this, &SelfRemover::OnRound);
        if (late) MessageManager::Ins().AddMessageListen(LocalMsg::AddGameRound, late, &Listener::OnNone);
    }
    static void Late(MsgNone) { calls.push_back("late"); }
};
// Broadcasts the same id from inside its own handler, one lower each time. The v > 0 test ends the
// recursion, so a start value of 1 gives exactly one nested broadcast.
struct Nester {
    void OnMoney(int v) {
        calls.push_back("money:" + std::to_string(v));
        if (v > 0) MessageManager::Ins().BroadCast(LocalMsg::ChangeMoney, v - 1);
    }
};
}  // namespace

TEST_F(BusTest, ChangesDuringABroadcastTakeEffectFromTheNextOne) {
    SelfRemover r;
    r.late = &b;
    bus.AddMessageListen(LocalMsg::AddGameRound, &r, &SelfRemover::OnRound);
    bus.AddMessageListen(LocalMsg::AddGameRound, &SelfRemover::Late);
    bus.BroadCast(LocalMsg::AddGameRound, MsgNone{});
    EXPECT_EQ(r.called, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));  // b was added during it: not yet
    calls.clear();
    // The chain is now Late, then b. OnRound does not run again, so b is not added a second time
    // either.
    bus.BroadCast(LocalMsg::AddGameRound, MsgNone{});
    EXPECT_EQ(r.called, 1);  // removed itself
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "b:none"}));

    // Added during a broadcast: first called in the next one.
    MessageManager::Ins().ResetForTests();
    calls.clear();
    struct Adder {
        void On(int) {
            calls.push_back("adder");
            MessageManager::Ins().AddMessageListen(LocalMsg::PlayerSit, &FreeHandler);
        }
    } adder;
    bus.AddMessageListen(LocalMsg::PlayerSit, &adder, &Adder::On);
    bus.BroadCast(LocalMsg::PlayerSit, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    calls.clear();
    bus.BroadCast(LocalMsg::PlayerSit, 8);
    // Adder registers FreeHandler on every call, so the chain holds two copies by now, yet free:8
    // appears once: the second copy was added during this broadcast and waits for the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "free:8"}));
}

TEST_F(BusTest, NestedBroadcasts) {
    Nester n;
    bus.AddMessageListen(LocalMsg::ChangeMoney, &n, &Nester::OnMoney);
    bus.AddMessageListen(LocalMsg::ChangeMoney, &a, &Listener::OnInt);
    bus.BroadCast(LocalMsg::ChangeMoney, 1);
    // The inner broadcast runs to its end before the outer one goes on: money:1 starts it, it
    // delivers 0 to both handlers, and only then does a receive 1. A listener behind a nesting one
    // therefore sees the newer value first and the older one last.
    EXPECT_EQ(calls, (std::vector<std::string>{"money:1", "money:0", "a:0", "a:1"}));
}

namespace {
// As a component it belongs to the scene, which decides when its memory goes, while the test holds
// only a plain pointer to it.
struct BusComponent : eng::Component {
    int got = 0;
    void OnMoney(int) { ++got; }
};
}  // namespace

TEST_F(BusTest, ADestroyedComponentLeftRegisteredIsNotCalled) {
    testkit::TestWorld w;
    auto* obj = w.Create("Listener");
    auto* c = obj->AddComponent<BusComponent>();
    // Nothing removes this registration before the object is destroyed; that is the case under
    // test.
    bus.AddMessageListen(LocalMsg::ChangeMoney, c, &BusComponent::OnMoney);
    bus.BroadCast(LocalMsg::ChangeMoney, 1);
    EXPECT_EQ(c->got, 1);
    w.scene().DestroyImmediate(obj);
    bus.BroadCast(LocalMsg::ChangeMoney, 2);
    EXPECT_EQ(c->got, 1);  // the memory is still there until the frame ends
    w.Step(2);             // now it is freed: a call would touch freed memory
    // The pointer c is dangling from here on, so got can no longer be read. What counts is that
    // the broadcast returns without calling through it.
    bus.BroadCast(LocalMsg::ChangeMoney, 3);
    SUCCEED();
}

TEST_F(BusTest, SubscriptionsTakeOutExactlyTheirOwnRegistrations) {
    bus.AddMessageListen(LocalMsg::ChangeMoney, &b, &Listener::OnInt);  // someone else's, kept throughout
    {
        // The inner block ends the life of subs before the last two checks, which makes its
        // destructor part of the test.
        BusSubscriptions subs;
        // Listen returns the subscriptions object, so calls can be chained, and one object can
        // hold ids with different payload kinds.
        subs.Listen(LocalMsg::ChangeMoney, &a, &Listener::OnInt).Listen(LocalMsg::GameOver, &a, &Listener::OnBool);
        bus.BroadCast(LocalMsg::ChangeMoney, 1);
        bus.BroadCast(LocalMsg::GameOver, true);
        EXPECT_EQ(calls, (std::vector<std::string>{"b:1", "a:1", "a:true"}));
        // Takes out both registrations of a. The one b has on the same id stays, because it was
        // made on the bus directly and subs knows nothing of it.
        subs.Clear();
        EXPECT_TRUE(subs.empty());
        calls.clear();
        bus.BroadCast(LocalMsg::ChangeMoney, 2);
        bus.BroadCast(LocalMsg::GameOver, false);
        EXPECT_EQ(calls, (std::vector<std::string>{"b:2"}));

        subs.Listen(LocalMsg::ChangeMoney, &a, &Listener::OnInt);  // listening again after a Clear
        // One for b and one for a; after the block only the one for b is left.
        EXPECT_EQ(bus.ListenerCount(LocalMsg::ChangeMoney), 2u);
    }  // going out of scope takes the last one out too
    EXPECT_EQ(bus.ListenerCount(LocalMsg::ChangeMoney), 1u);
    EXPECT_EQ(bus.ListenerCount(LocalMsg::GameOver), 0u);
}

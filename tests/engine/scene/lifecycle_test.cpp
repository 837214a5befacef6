// Lifecycle order, once-only Start, destruction timing and Refs, activation.
#include <gtest/gtest.h>

#include "kit/TestWorld.h"

using namespace eng;

namespace {

// Records every callback it gets as "<name>.<step>".
struct Recorder : Component {
    // Borrowed from the test, and written to as late as OnDestroy, so the vector has to be
    // declared before the world.
    std::vector<std::string>* log = nullptr;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Note(const char* step) { log->push_back(name + "." + step); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

using Steps = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, FirstFramesRunInTheDocumentedOrder) {
    Steps log;                    // outlives the world: OnDestroy writes to it at teardown
    testkit::TestWorld w(0.02f);  // one fixed step per frame
    auto* go = w.Create("a");
    go->AddComponent<Recorder>(&log, "a");
    // Both callbacks run inside AddComponent, before any frame, while Start waits for the first
    // step.
    EXPECT_EQ(log, (Steps{"a.Awake", "a.OnEnable"}));  // Awake at once
    w.Step();
    w.Step();
    // Start comes once, ahead of even the first FixedUpdate. Within a frame the order is
    // FixedUpdate, Update, LateUpdate.
    EXPECT_EQ(log, (Steps{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate",
                          "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsNextFrame) {
    Steps log;                     // outlives the world: OnDestroy writes to it at teardown
    testkit::TestWorld w(0.001f);  // frames too short for a fixed step
    struct Spawner : Component {
        Steps* log;
        bool done = false;
        explicit Spawner(Steps* l) : log(l) {}
        void Update() override {
            // Adds a single recorder. Without the flag each frame would add another and the log
            // would mix their entries.
            if (done) return;
            done = true;
            // This adds a component while the frame is walking through the Updates, so the walk
            // must cope with a newcomer.
            gameObject().AddComponent<Recorder>(log, "late");
        }
    };
    w.Create("s")->AddComponent<Spawner>(&log);
    w.Step();
    // The newcomer gets neither Update nor LateUpdate in the frame it was added in, because its
    // Start has not run yet.
    EXPECT_EQ(log, (Steps{"late.Awake", "late.OnEnable"}));
    w.Step();
    EXPECT_EQ(log, (Steps{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentAndInactiveParentGetNoFrames) {
    Steps log;  // outlives the world: OnDestroy writes to it at teardown
    testkit::TestWorld w;
    auto* parent = w.Create("p");
    auto* child = w.Create("c", &parent->transform());
    auto* rec = child->AddComponent<Recorder>(&log, "c");
    w.Step();
    log.clear();
    parent->SetActive(false);
    // The child's own flag stays true. Being active in the hierarchy also depends on its
    // ancestors, so switching the parent back on restores the child without touching it.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    w.Step(3);
    // One OnDisable when the parent goes inactive, and then nothing for three whole frames.
    EXPECT_EQ(log, (Steps{"c.OnDisable"}));
    parent->SetActive(true);
    // The parent is active again, so from here only the component's own flag keeps it out of the
    // frames. The log is cleared afterwards to drop the callbacks these two calls cause.
    rec->SetEnabled(false);
    log.clear();
    w.Step(2);
    EXPECT_EQ(log, (Steps{}));
}

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
    Steps log;  // outlives the world: OnDestroy writes to it at teardown
    testkit::TestWorld w;
    auto* go = w.Create("a");
    // Switched off before the component is added, otherwise Awake would run at once inside
    // AddComponent.
    go->SetActive(false);
    go->AddComponent<Recorder>(&log, "a");
    w.Step();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    w.Step();
    // Stops the test before the fixed indexes below could read past the end of a short log.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "a.Awake");
    EXPECT_EQ(log[2], "a.Start");
}

TEST(Destruction, DestroyWaitsForTheEndOfTheFrameImmediateDoesNot) {
    Steps log;  // outlives the world: OnDestroy writes to it at teardown
    testkit::TestWorld w;
    auto* a = w.Create("a");
    auto* b = w.Create("b");
    a->AddComponent<Recorder>(&log, "a");
    b->AddComponent<Recorder>(&log, "b");
    // A Ref does not keep its object alive. It turns empty once the object is destroyed, so it can
    // be tested afterwards, which the raw pointers a and b cannot.
    Ref<GameObject> ra(a), rb(b);

    struct Killer : Component {
        Ref<GameObject> target;
        bool immediate;
        Killer(Ref<GameObject> t, bool i) : target(t), immediate(i) {}
        // Runs each frame but acts only while the target lives. It asks the Ref again straight
        // after the call, which is where the two ways of destroying differ: still set after
        // Destroy, empty after DestroyImmediate.
        void Update() override {
            if (!target) return;
            if (immediate) DestroyImmediate(target.get());
            else Destroy(target.get());
            seenAliveAfterCall = static_cast<bool>(target);
        }
        bool seenAliveAfterCall = false;
    };
    // The killers are created after their targets, so a and b have had their Update when the
    // killers act, and only LateUpdate is left to tell them apart.
    auto* deferred = w.Create("k1")->AddComponent<Killer>(ra, false);
    auto* now = w.Create("k2")->AddComponent<Killer>(rb, true);
    w.Step();  // Starts run, then Update: both killers act
    EXPECT_TRUE(deferred->seenAliveAfterCall);
    EXPECT_FALSE(now->seenAliveAfterCall);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    // a still got its LateUpdate in the frame it was destroyed in; b did not.
    auto count = [&](const std::string& s) { return std::count(log.begin(), log.end(), s); };
    EXPECT_EQ(count("a.LateUpdate"), 1);
    EXPECT_EQ(count("b.LateUpdate"), 0);
    // Either way OnDestroy comes exactly once, also for a, whose destruction was only queued at
    // first.
    EXPECT_EQ(count("a.OnDestroy"), 1);
    EXPECT_EQ(count("b.OnDestroy"), 1);
    EXPECT_EQ(w.scene().Find("a"), nullptr);
}

TEST(Destruction, ChildrenGoWithTheirParentAndEveryRefEmpties) {
    Steps log;  // outlives the world: OnDestroy writes to it at teardown
    testkit::TestWorld w;
    auto* p = w.Create("p");
    auto* c = w.Create("c", &p->transform());
    auto* rec = c->AddComponent<Recorder>(&log, "c");
    Ref<Recorder> rr(rec);
    Ref<GameObject> rc(c);
    w.Step();
    // Only the parent is named. The child, its component and both Refs must follow within this
    // call, with no frame in between.
    w.scene().DestroyImmediate(p);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(rc);
    EXPECT_EQ(log.back(), "c.OnDestroy");
    EXPECT_EQ(w.scene().objectCount(), 0u);
    w.Step();  // nothing dangles
}

TEST(Destruction, OnDestroyCanTellPlayFromTeardown) {
    std::vector<bool> closing;  // outlives the scene
    // Notes, at the moment of its destruction, whether the scene was closing. A component can use
    // that flag to skip effects that make sense only during play.
    struct Note : Component {
        std::vector<bool>* out = nullptr;
        void OnDestroy() override { out->push_back(scene().closing()); }
    };
    {
        testkit::TestWorld w;
        for (int i = 0; i < 3; ++i) w.Create("x")->AddComponent<Note>()->out = &closing;
        w.Step();
        // One of the three objects is destroyed in normal play. It goes in the step below, while
        // the scene is not closing, and records false.
        Destroy(&w.scene().roots().front()->gameObject());
        w.Step();
        EXPECT_FALSE(w.scene().closing());
        // Clearing destroys the other two, which both record true. The flag must drop again
        // afterwards, because the scene stays in use.
        w.scene().Clear();
        EXPECT_FALSE(w.scene().closing());  // only while it clears
        // Left alive on purpose, so it is destroyed with the world at the end of the block and
        // records the last true.
        w.Create("y")->AddComponent<Note>()->out = &closing;
    }
    EXPECT_EQ(closing, (std::vector<bool>{false, true, true, true}));
}

TEST(Destruction, DestroyingItselfInsideUpdateIsSafe) {
    testkit::TestWorld w;
    struct SelfDestruct : Component {
        // The object and this very component are destroyed while its Update is still on the stack,
        // so nothing of the component may be touched after the call.
        void Update() override { DestroyImmediate(&gameObject()); }
    };
    auto* go = w.Create("x");
    go->AddComponent<SelfDestruct>();
    Ref<GameObject> r(go);
    // The second step would reach any entry for the destroyed component that was left behind in
    // the frame's lists.
    w.Step(2);
    EXPECT_FALSE(r);
}

TEST(Identity, IdsAreUniqueAndHierarchyQueriesWork) {
    testkit::TestWorld w;
    auto* root = w.Create("root");
    auto* a = w.Create("a", &root->transform());
    auto* b = w.Create("b", &root->transform());
    auto* bb = w.Create("deep", &b->transform());
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    EXPECT_EQ(root->transform().GetChild(1), &b->transform());
    // An index past the last child gives null.
    EXPECT_EQ(root->transform().GetChild(2), nullptr);
    // The path is relative to the object it is called on, without that object's own name, and goes
    // one level down per slash.
    EXPECT_EQ(root->transform().Find("b/deep"), &bb->transform());
    EXPECT_EQ(GameObject::Find("deep"), bb);
    // Moving b to the front shifts a from index 0 to 1.
    b->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    b->SetActive(false);
    // The object deep was never switched off itself: an inactive parent is enough to hide it from
    // the search.
    EXPECT_EQ(GameObject::Find("deep"), nullptr);  // only active objects are found by name
}

// A deep find walks the whole tree below, first match in depth-first sibling order, so a
// control nested in an earlier bar wins over a later sibling of the same name.
TEST(Identity, DeepFindTakesTheFirstMatchDepthFirstBelowTheRoot) {
    testkit::TestWorld w;
    auto* root = w.Create("item");
    auto* bar = w.Create("bar", &root->transform());
    auto* nested = w.Create("item", &bar->transform());
    auto* later = w.Create("item", &root->transform());
    EXPECT_EQ(root->transform().FindDeep("item"), &nested->transform());  // not the root itself
    EXPECT_EQ(bar->transform().FindDeep("item"), &nested->transform());
    EXPECT_EQ(nested->transform().FindDeep("item"), nullptr);
    EXPECT_EQ(root->transform().FindDeep("none"), nullptr);
    bar->SetActive(false);  // unlike the scene's find, inactive controls are found too
    EXPECT_EQ(root->transform().FindDeep("item"), &nested->transform());
    w.scene().DestroyImmediate(bar);
    EXPECT_EQ(root->transform().FindDeep("item"), &later->transform());
}

TEST(TransformTest, WorldPlacementFollowsParentAndReparentingKeepsOrNot) {
    testkit::TestWorld w;
    auto* p = w.Create("p");
    p->transform().SetLocalPosition({10, 0});
    p->transform().SetLocalRotation(90);
    p->transform().SetLocalScale({2, 2});
    auto* c = w.Create("c", &p->transform());
    c->transform().SetLocalPosition({1, 0});
    // Scale comes first, then rotation, then translation: (1, 0) doubled is (2, 0), turned by 90
    // degrees (0, 2), and moved by (10, 0) it is (10, 2).
    Vec2 wp = c->transform().position();
    EXPECT_NEAR(wp.x, 10, 1e-4);
    EXPECT_NEAR(wp.y, 2, 1e-4);

    auto* q = w.Create("q");
    q->transform().SetLocalPosition({-5, -5});
    // Passing true keeps the world placement, so the local one is recomputed: q is neither turned
    // nor scaled, and (10, 2) - (-5, -5) = (15, 7).
    c->transform().SetParent(&q->transform(), true);
    EXPECT_NEAR(c->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform().position().y, 2, 1e-4);
    EXPECT_NEAR(c->transform().rotation(), 90, 1e-4);

    // Passing false keeps the local (15, 7), which now means something else: doubled (30, 14),
    // turned (-14, 30), moved by p to (-4, 30).
    c->transform().SetParent(&p->transform(), false);
    EXPECT_NEAR(c->transform().localPosition().x, 15, 1e-4);  // local kept, world moves
    EXPECT_EQ(p->transform().GetChild(0), &c->transform());
    EXPECT_NEAR(c->transform().position().y, 30, 1e-4);

    // World placements are remembered between reads: a move of any ancestor must still show.
    auto* g = w.Create("g", &c->transform());
    g->transform().SetLocalPosition({1, 0});
    // This read also makes the transform remember its placement, without which the moves below
    // could not reveal a stale value. The moved ancestor p is two levels up.
    Vec2 before = g->transform().position();
    p->transform().SetLocalPosition({10, 1});
    EXPECT_NEAR(g->transform().position().y, before.y + 1, 1e-4);
    p->transform().SetLocalRotation(0);  // c sits at p + 2 * (15, 7), turned 90 degrees, scaled 4
    // c is at (10 + 30, 1 + 14) = (40, 15). The local (1, 0) of g, scaled by 4 and turned by c's
    // 90 degrees, adds (0, 4), which gives (40, 19).
    EXPECT_NEAR(g->transform().position().x, 40, 1e-3);
    EXPECT_NEAR(g->transform().position().y, 19, 1e-3);
    // (0, 1) scaled by 4 and turned by 90 degrees is (-4, 0), so x = 40 - 4 = 36.
    EXPECT_NEAR(g->transform().TransformPoint({0, 1}).x, 36, 1e-3);
}

TEST(Components, GetComponentsInChildrenFollowsHierarchyOrder) {
    testkit::TestWorld w;
    struct Tag : Component {
        int n;
        explicit Tag(int v) : n(v) {}
    };
    auto* root = w.Create("r");
    root->AddComponent<Tag>(0);
    auto* a = w.Create("a", &root->transform());
    a->AddComponent<Tag>(1);
    auto* aa = w.Create("aa", &a->transform());
    aa->AddComponent<Tag>(2);
    auto* b = w.Create("b", &root->transform());
    b->AddComponent<Tag>(3);
    // Inactive, so its tag 3 shows up only when inactive objects are asked for.
    b->SetActive(false);
    auto order = [](std::vector<Tag*> v) {
        std::vector<int> n;
        for (auto* t : v) n.push_back(t->n);
        return n;
    };
    // The search includes the object itself and goes depth first: the grandchild aa comes right
    // after its parent a and before a's sibling b.
    EXPECT_EQ(order(root->GetComponentsInChildren<Tag>()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(order(root->GetComponentsInChildren<Tag>(true)), (std::vector<int>{0, 1, 2, 3}));
    // The search upwards also starts at the object itself, so aa finds its own tag 2 and not the 1
    // of its parent.
    EXPECT_EQ(aa->GetComponentInParent<Tag>()->n, 2);
}

TEST(SceneTest, ActiveIsTheNewestLiveSceneWhateverOrderTheyGo) {
    testkit::TestWorld w;
    auto a = std::make_unique<Scene>();
    auto b = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Active(), b.get());
    // Removing a scene that is not the active one must leave the active one as it is.
    a.reset();  // the older one goes first
    EXPECT_EQ(Scene::Active(), b.get());
    b.reset();
    // When the newest scene goes, the next newest still alive takes over. Since a is already gone,
    // that is the world's own scene.
    EXPECT_EQ(Scene::Active(), &w.scene());
}

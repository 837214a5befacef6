// The frame steps reach exactly the enabled components of active objects, in hierarchy order,
// after any mix of changes between frames: the step lists are rebuilt from the subtrees that
// changed only, so a change that forgets to say where it happened would show here.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kit/TestWorld.h"

using namespace eng;

namespace {

struct Ticker : Component {
    std::vector<int>* updates = nullptr;
    std::vector<int>* lates = nullptr;
    int id = 0;
    bool late = false;  // a late-only ticker has the base Update and leaves the update list
    Ticker(std::vector<int>* u, std::vector<int>* l, int i, bool lateOnly)
        : updates(u), lates(l), id(i), late(lateOnly) {}
    void Update() override {
        if (late) Component::Update();
        else updates->push_back(id);
    }
    void LateUpdate() override { lates->push_back(id); }
};

// The order a plain walk of the tree gives, as every frame must see it.
void Expect(const Transform& t, std::vector<int>& updates, std::vector<int>& lates) {
    const GameObject& g = t.gameObject();
    if (!g.activeSelf() || g.IsDestroyed()) return;
    for (Ticker* k : const_cast<GameObject&>(g).GetComponents<Ticker>()) {
        if (!k->enabled()) continue;
        if (!k->late) updates.push_back(k->id);
        lates.push_back(k->id);
    }
    for (const Transform* c : t.children()) Expect(*c, updates, lates);
}

}  // namespace

TEST(FrameLists, EveryFrameReachesTheEnabledComponentsInHierarchyOrderAfterAnyChange) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        testkit::TestWorld w;
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        std::vector<int> updates, lates;
        std::vector<GameObject*> objects;
        std::vector<Ticker*> tickers;
        int nextId = 0;
        auto live = [&] {
            std::erase_if(objects, [](GameObject* g) { return g->IsDestroyed(); });
            std::erase_if(tickers, [](Ticker* t) { return t->IsDestroyed(); });
        };
        auto addTicker = [&](GameObject* g) {
            tickers.push_back(g->AddComponent<Ticker>(&updates, &lates, nextId++, pick(4) == 0));
        };
        for (int op = 0; op < 400; ++op) {
            live();
            const size_t kind = objects.empty() ? 0 : pick(9);
            GameObject* some = objects.empty() ? nullptr : objects[pick(objects.size())];
            switch (kind) {
                case 0:
                case 1: {  // a new object, at the top or under another, often a deep one
                    GameObject* g = w.Create("o", some && pick(5) ? &some->transform() : nullptr);
                    for (size_t n = pick(3); n > 0; --n) addTicker(g);
                    objects.push_back(g);
                    break;
                }
                case 2: addTicker(some); break;
                case 3: some->SetActive(!some->activeSelf()); break;
                case 4:
                    if (!tickers.empty()) {
                        Ticker* t = tickers[pick(tickers.size())];
                        t->SetEnabled(!t->enabled());
                    }
                    break;
                case 5: {  // moved under another object, or to the top
                    GameObject* to = objects[pick(objects.size())];
                    if (pick(4) == 0) some->transform().SetParent(nullptr);
                    else if (!to->transform().IsChildOf(some->transform()))
                        some->transform().SetParent(&to->transform());
                    break;
                }
                case 6: some->transform().SetSiblingIndex(static_cast<int>(pick(4))); break;
                case 7:
                    if (pick(3) == 0) w.scene().DestroyImmediate(some);
                    else if (!tickers.empty()) w.scene().DestroyImmediate(tickers[pick(tickers.size())]);
                    break;
                default: break;  // a frame with no change
            }
            live();
            if (pick(3) != 0) continue;  // several changes between two frames
            std::vector<int> wantUpdates, wantLates;
            for (const Transform* root : w.scene().roots()) Expect(*root, wantUpdates, wantLates);
            updates.clear();
            lates.clear();
            w.Step();
            ASSERT_EQ(updates, wantUpdates) << "seed " << seed << ", change " << op;
            ASSERT_EQ(lates, wantLates) << "seed " << seed << ", change " << op;
        }
    }
}

TEST(FrameLists, AComponentThatRestsIsNotCalledUntilItStepsBackInItsPlace) {
    struct Resting : Ticker {
        using Component::SetStepping;
        using Ticker::Ticker;
    };
    testkit::TestWorld w;
    std::vector<int> updates, lates;
    GameObject* root = w.Create("root");
    root->AddComponent<Ticker>(&updates, &lates, 0, false);
    auto* resting = w.Create("middle", &root->transform())->AddComponent<Resting>(&updates, &lates, 1, false);
    w.Create("last", &root->transform())->AddComponent<Ticker>(&updates, &lates, 2, false);
    w.Step();
    resting->SetStepping(Component::kUpdateStep, false);
    updates.clear(), lates.clear();
    w.Step(2);
    EXPECT_EQ(updates, (std::vector<int>{0, 2, 0, 2}));
    EXPECT_EQ(lates, (std::vector<int>{0, 1, 2, 0, 1, 2})) << "only the step it left";
    resting->SetStepping(Component::kUpdateStep, true);
    updates.clear();
    w.Step();
    EXPECT_EQ(updates, (std::vector<int>{0, 1, 2}));
}

// Templates: the tree, its child order, nested templates, data and references.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/scene/Scene.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {
// Checks how JSON templates become object trees, through Instantiate, InstantiateJson, Preload and
// the stepwise TemplateBuild. Probe stores what Load reads from the data and what holds at Awake,
// so the tests can look at both afterwards. Its static counters and awakeOrder outlast a single
// test, so a test saves a starting value or clears the list before it compares. Describe turns a
// tree into text, which lets the sliced build be checked against the build done in one call.
struct Probe : Component {
    int value = 0;
    GameObject* link = nullptr;
    bool awokeWithChildren = false;
    static inline int awakes = 0, destroys = 0;
    static inline std::vector<std::string> awakeOrder;
    void OnDestroy() override { ++destroys; }
    void Load(const nlohmann::json& data, const TemplateContext& ctx) override {
        value = data.value("value", 0);
        link = ctx.ResolveField(data, "link");
    }
    void Awake() override {
        ++awakes;
        // The value is part of the entry, so the list also shows that Load ran before Awake: a
        // root named Room with value 1 gives "Room1".
        awakeOrder.push_back(gameObject().name() + std::to_string(value));
        // A leaf rightly records false here; the flag tells something only on an object whose
        // template has children.
        awokeWithChildren = transform().childCount() > 0;
    }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name components by string, so the type has to be registered before a test
        // builds one that uses "Probe".
        ComponentRegistry::Register<Probe>("Probe");
        AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/engine");
    }
    testkit::TestWorld w;
};
}  // namespace

TEST_F(TemplateTest, BuildsTheTreeInOrderWithDataAndNestedTemplates) {
    GameObject* room = Instantiate("Prefab/Room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name(), "Room");
    EXPECT_EQ(room->layer(), 3);
    ASSERT_EQ(room->transform().childCount(), 3);
    EXPECT_EQ(room->transform().GetChild(0)->gameObject().name(), "Parts");
    EXPECT_EQ(room->transform().Find("Parts/Bed")->gameObject().tag(), "chair");

    GameObject& door = room->transform().GetChild(1)->gameObject();
    EXPECT_EQ(door.name(), "Door");
    EXPECT_EQ(door.tag(), "doorH");
    EXPECT_EQ(door.transform().localPosition(), (Vec2{2, 3}));  // the outer node overrides
    ASSERT_NE(door.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(door.GetComponent<Probe>()->value, 7);
    EXPECT_EQ(door.transform().GetChild(0)->gameObject().name(), "Frame");

    auto* probe = room->GetComponent<Probe>();
    EXPECT_EQ(probe->value, 1);
    // Compares addresses, so the link must be the Bed of this very instance and not an equal
    // object elsewhere.
    EXPECT_EQ(probe->link, &room->transform().Find("Parts/Bed")->gameObject());
    EXPECT_TRUE(probe->awokeWithChildren);

    GameObject& hidden = room->transform().GetChild(2)->gameObject();
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_EQ(hidden.GetComponent<Probe>()->value, 9);

    // Two instances are two separate trees.
    GameObject* again = Instantiate("Prefab/Room", &room->transform());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, room);
    // Three children from the template plus the second room, which was parented under the first.
    EXPECT_EQ(room->transform().childCount(), 4);
}

TEST_F(TemplateTest, BadTemplatesLogAndLeaveNothingBehind) {
    size_t before = w.scene().objectCount();
    EXPECT_EQ(Instantiate("Prefab/Missing"), nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("template 'Prefab/Missing' is missing"));
    EXPECT_EQ(Instantiate("Prefab/Broken"), nullptr);
    EXPECT_EQ(Instantiate("Prefab/Loop"), nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("nest deeper"));
    w.Step();
    EXPECT_EQ(w.scene().objectCount(), before);
    // An unknown component type is logged but does not fail the build. This case comes after the
    // count check because it does leave an object in the scene.
    EXPECT_EQ(InstantiateJson(nlohmann::json{{"components", {{{"type", "NoSuchThing"}}}}}) != nullptr, true);
    EXPECT_TRUE(testkit::TestWorld::LogContains("unknown component type 'NoSuchThing'"));
}

TEST_F(TemplateTest, PreloadReadsEverythingOnceAndWakesNothing) {
    const size_t objects = w.scene().objectCount();
    const int awakes = Probe::awakes, destroys = Probe::destroys;
    EXPECT_TRUE(Preload("Prefab/Room"));
    w.Step();
    EXPECT_EQ(w.scene().objectCount(), objects);
    EXPECT_EQ(Probe::awakes, awakes);
    EXPECT_EQ(Probe::destroys, destroys);
    // Read after Preload and before Instantiate, so a file that Preload had missed would raise the
    // count below.
    const size_t reads = AssetStore::Get().diskAccessCount();
    ASSERT_NE(Instantiate("Prefab/Room"), nullptr);
    EXPECT_EQ(AssetStore::Get().diskAccessCount(), reads);  // nested templates too
    // Shows that the template does wake probes, so the unchanged count after Preload means
    // something.
    EXPECT_GT(Probe::awakes, awakes);
    EXPECT_FALSE(Preload("Prefab/NoSuchThing"));
    EXPECT_TRUE(w.LogContains("Prefab/NoSuchThing"));
}

namespace {
// The tree as text, depth first: names, tags, places, activity, data and identities counted from
// the root's, so two builds of one template compare whole.
void Describe(const GameObject& g, int rootId, std::string& out) {
    const Vec2 p = g.transform().localPosition();
    // Formatted, not chained with +: GCC 12 at -O3 takes such chains for overlapping copies.
    out += fmt::format("{}/{}/{}@{},{}{} #{}", g.name(), g.tag(), g.layer(), std::to_string(p.x), std::to_string(p.y),
                       g.activeSelf() ? "" : " off", g.GetInstanceID() - rootId);
    for (const auto& c : g.components()) {
        // Component ids are also taken relative to the root object's id, so the texts match only
        // if both builds hand out ids in the same order.
        out += fmt::format(" {}#{}", c->typeName(), c->GetInstanceID() - rootId);
        if (const auto* probe = dynamic_cast<const Probe*>(c.get())) out += fmt::format("={}", probe->value);
    }
    out += "\n";
    for (const Transform* child : g.transform().children()) Describe(child->gameObject(), rootId, out);
}
// Starts the walk with the root's own id: a root with id 100 and a child with id 103 print as #0
// and #3, whatever ids the build began at.
std::string Describe(const GameObject& root) {
    std::string out;
    Describe(root, root.GetInstanceID(), out);
    return out;
}
}  // namespace

TEST_F(TemplateTest, ATreeBuiltAStepAFrameIsTheTreeBuiltAtOnce) {
    auto asset = AssetStore::Get().Load<JsonAsset>("Prefab/Room");
    ASSERT_NE(asset, nullptr);
    Probe::awakeOrder.clear();
    GameObject* whole = InstantiateJson(asset->json, nullptr, "Prefab/Room");
    ASSERT_NE(whole, nullptr);
    const std::string expected = Describe(*whole);
    const std::vector<std::string> expectedAwakes = Probe::awakeOrder;
    // The first tree must go before the sliced build starts, or Find("Room") in the loop would
    // find it.
    w.scene().DestroyImmediate(whole);

    Probe::awakeOrder.clear();
    TemplateBuild build(asset->json, nullptr, "Prefab/Room");
    int steps = 0;
    // Step returns true once the build is over, so steps counts just the calls that left work to
    // do.
    while (!build.Step(1)) {
        ++steps;
        w.Step();  // frames run in between: the half-built tree is neither found nor woken
        EXPECT_EQ(build.Result(), nullptr);
        EXPECT_EQ(w.scene().Find("Room"), nullptr);
        EXPECT_TRUE(Probe::awakeOrder.empty());
    }
    EXPECT_GT(steps, 10);  // objects, data and wake-up each took steps of their own
    GameObject* sliced = build.Result();
    ASSERT_NE(sliced, nullptr);
    EXPECT_EQ(Describe(*sliced), expected);
    EXPECT_EQ(Probe::awakeOrder, expectedAwakes);
    EXPECT_EQ(w.scene().Find("Room"), sliced);
    EXPECT_EQ(sliced->GetComponent<Probe>()->link, &sliced->transform().Find("Parts/Bed")->gameObject());
}

TEST_F(TemplateTest, ABuildGivenUpOrMalformedLeavesNothingBehind) {
    const size_t before = w.scene().objectCount();
    const int destroys = Probe::destroys;
    {
        auto asset = AssetStore::Get().Load<JsonAsset>("Prefab/Room");
        ASSERT_NE(asset, nullptr);
        TemplateBuild build(asset->json, nullptr, "Prefab/Room");
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(build.Step(1));
        // Makes sure the unfinished build really had objects in the scene, otherwise the count
        // after the block would prove nothing.
        EXPECT_GT(w.scene().objectCount(), before);
    }
    // The build went out of scope unfinished, and its end is what has to take the partial tree
    // away.
    w.Step();
    EXPECT_EQ(w.scene().objectCount(), before);
    EXPECT_EQ(Probe::destroys, destroys);  // nothing had woken, so nothing is told it goes

    // A bad child found halfway: the objects made before it go too.
    const nlohmann::json bad = {{"name", "Half"}, {"children", {{{"name", "Fine"}}, {{"template", "Prefab/Missing"}}}}};
    TemplateBuild build(bad, nullptr, "half");
    while (!build.Step(1)) w.Step();
    // A failed build also ends the loop, so a true from Step does not mean success; the null
    // result tells the two apart.
    EXPECT_EQ(build.Result(), nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("template 'Prefab/Missing' is missing"));
    w.Step();
    EXPECT_EQ(w.scene().objectCount(), before);
}

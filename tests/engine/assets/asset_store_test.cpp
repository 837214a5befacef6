// The asset store: cache identity, kinds, missing files, escaping paths, assets made in memory,
// async reads.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/platform/MainThread.h"
#include "kit/TestWorld.h"

using namespace eng;

// Checks how AssetStore answers loads from its cache, from provided assets and from the fixture
// folder, and how it refuses bad paths. The store is one shared object that outlives each test,
// while the world is new for each; SetUp therefore sets the root again before every test. Refusals
// are read from the captured log, since a load itself only gives null.
class AssetStoreTest : public ::testing::Test {
protected:
    void SetUp() override { AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/engine"); }
    testkit::TestWorld w;
    AssetStore& store = AssetStore::Get();
};

TEST_F(AssetStoreTest, SecondLoadComesFromTheCache) {
    // The counter belongs to the shared store, so only its growth is compared: two loads, one disk
    // access.
    size_t before = store.diskAccessCount();
    auto a = store.Load<TextAsset>("Text/hello");
    auto b = store.Load<TextAsset>("Text/hello");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->text, "hello\n");
    EXPECT_EQ(store.diskAccessCount(), before + 1);
}

TEST_F(AssetStoreTest, AnotherKindUnderACachedPathGivesNothing) {
    ASSERT_NE(store.Load<TextAsset>("Prefab/Door"), nullptr);
    EXPECT_EQ(store.Load<JsonAsset>("Prefab/Door"), nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("cached as another kind"));
}

TEST_F(AssetStoreTest, MissingAndEscapingPathsAreRefused) {
    EXPECT_EQ(store.Load<TextAsset>("Text/nothing"), nullptr);
    struct Case {
        const char* path;
        const char* why;
    };
    // The first path would come back to an existing folder, yet is refused for stepping out of the
    // root; the second goes one down and two up, ending above it.
    for (auto c :
         {Case{"../engine/Text/hello", "leaves the data folder"}, Case{"Text/../../x", "leaves the data folder"},
          Case{"/etc/passwd", "absolute"}, Case{"Text\\hello", "backslash"}, Case{"", "empty"}}) {
        testkit::TestWorld::LogContains("");
        // Without this, a message left by the case before could satisfy the check, as the first
        // two share their reason.
        Log::ClearCapture();
        EXPECT_EQ(store.Load<TextAsset>(c.path), nullptr) << c.path;
        EXPECT_TRUE(testkit::TestWorld::LogContains(c.why)) << c.path;
    }
    // The length is given because a plain literal would end at the NUL: 10 characters, the NUL and
    // 4 more make 15.
    std::string withNul("Text/hello\0.txt", 15);
    Log::ClearCapture();
    EXPECT_EQ(store.ReadText(withNul), std::nullopt);
    // The refusal shows the whole path, the NUL written out, not the path cut at it.
    EXPECT_TRUE(testkit::TestWorld::LogContains("'Text/hello\\x00.txt'"));
}

TEST_F(AssetStoreTest, AProvidedAssetAnswersBeforeTheDiskUntilItIsForgotten) {
    auto made = std::make_shared<JsonAsset>(JsonAsset{nlohmann::json{{"name", "made"}}});
    store.Provide("Prefab/Door", made);
    store.Provide("Prefab/NotOnDisk", made);
    // Clearing the cache drops what was loaded, not what was provided; only ForgetProvided removes
    // that.
    store.ClearCache();
    EXPECT_EQ(store.Load<JsonAsset>("Prefab/Door"), made) << "ahead of the file of that name";
    EXPECT_EQ(store.Load<JsonAsset>("Prefab/NotOnDisk"), made);
    EXPECT_TRUE(store.Exists<JsonAsset>("Prefab/NotOnDisk"));
    EXPECT_EQ(store.Load<TextAsset>("Prefab/NotOnDisk"), nullptr);
    EXPECT_TRUE(testkit::TestWorld::LogContains("provided as another kind"));
    store.ForgetProvided();
    EXPECT_FALSE(store.Exists<JsonAsset>("Prefab/NotOnDisk"));
    EXPECT_EQ(store.Load<JsonAsset>("Prefab/NotOnDisk"), nullptr);
    auto fromDisk = store.Load<JsonAsset>("Prefab/Door");
    ASSERT_NE(fromDisk, nullptr);
    EXPECT_NE(fromDisk, made);
}

TEST_F(AssetStoreTest, AsyncReadsCompleteOnTheMainThreadDuringAFrame) {
    std::optional<std::string> got;
    bool called = false;
    store.ReadTextAsync("Text/hello.txt", [&](std::optional<std::string> t) {
        got = std::move(t);
        called = true;
    });
    bool missingCalled = false;
    store.ReadTextAsync("Text/none.txt", [&](std::optional<std::string> t) { missingCalled = !t.has_value(); });
    // Callbacks are delivered inside Step, so the loop must keep stepping while it waits; it ends
    // early once both have come.
    for (int i = 0; i < 200 && !(called && missingCalled); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        w.Step();
    }
    EXPECT_TRUE(called);
    EXPECT_EQ(got, "hello\n");
    EXPECT_TRUE(missingCalled);
}

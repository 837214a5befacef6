// The resource loader: paths by category, the cache, misses, kinds, and the anchors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "game/core/ResManager.h"
#include "kit/TestWorld.h"

namespace {
// Checks the resource loader against a folder of fixture files: it joins category and name into a
// path, looks that up in resdic and turns to the asset store only when no entry is there. Loader
// and store are shared by the whole process, so the cache is cleared around each test and store
// traffic is measured as a difference. The anchors are released in TearDown, before the scene that
// holds them goes away.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/game/core");
        res.resdic.clear();
    }
    void TearDown() override {
        res.resdic.clear();
        res._bloodPoint.reset();
        res._onePoint.reset();
    }
    testkit::TestWorld w;
    ResManager& res = ResManager::Ins();
};
}  // namespace

// The category becomes the leading folder, except for Temp, which adds nothing and leaves slashes
// in the name as they are.
TEST_F(ResourcesTest, FullPaths) {
    EXPECT_EQ(ResManager::FullPath("Breach3", ResFile::Img), "Img/Breach3");
    EXPECT_EQ(ResManager::FullPath("LoadPanel", ResFile::UIPanel), "UIPanel/LoadPanel");
    EXPECT_EQ(ResManager::FullPath("Texture2DS/12", ResFile::Temp), "Texture2DS/12");
    EXPECT_EQ(ResManager::FullPath("x", ResFile::UiPrefab), "UiPrefab/x");
}

TEST_F(ResourcesTest, TwoLoadsOfOnePathShareOneObjectAndOneStoreAccess) {
    auto& store = eng::AssetStore::Get();
    size_t before = store.diskAccessCount();
    // This name is put together at run time while the next is a literal, so the cache has to
    // compare characters, not addresses.
    auto first = res.MyLoad<eng::TextAsset>(std::string("Breach") + "3", ResFile::Img);
    auto second = res.MyLoad<eng::TextAsset>("Breach3", ResFile::Img);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->text, "crack 3\n");
    EXPECT_EQ(store.diskAccessCount(), before + 1);
    EXPECT_EQ(res.resdic.size(), 1u);
    EXPECT_FALSE(w.LogContains("加载路径错误！！"));

    // Cached as one kind, asked as another: nothing, and nothing logged.
    EXPECT_EQ(res.MyLoad<TemplateAsset>("Breach3", ResFile::Img), nullptr);
    // Only a path that fails to load earns the error line. For a wrong kind, the null result is
    // the caller's one sign.
    EXPECT_FALSE(w.LogContains("加载路径错误！！"));
}

TEST_F(ResourcesTest, EveryMissIsLoggedAndNothingIsCached) {
    // A failure leaves no entry behind, so each try goes through the whole load again and logs
    // again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(res.MyLoad<eng::TextAsset>("NoSuchPicture", ResFile::Img), nullptr);
    EXPECT_EQ(w.LogCount("加载路径错误！！"), 3);
    EXPECT_TRUE(res.resdic.empty());
    // A name that tries to leave the data folder is refused like a miss.
    EXPECT_EQ(res.MyLoad<eng::TextAsset>("../../etc/passwd", ResFile::Temp), nullptr);
    EXPECT_EQ(w.LogCount("加载路径错误！！"), 4);
}

TEST_F(ResourcesTest, TempUsesTheNameAsTheWholePath) {
    auto whole = res.MyLoad<eng::TextAsset>("Whole/name", ResFile::Temp);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->text, "whole\n");
    // The cache key is the full path, here the bare name. Under Img it would be Img/Whole/name.
    EXPECT_EQ(res.resdic.count("Whole/name"), 1u);
}

TEST_F(ResourcesTest, UnLoadResEmptiesTheCache) {
    auto first = res.MyLoad<eng::TextAsset>("Breach3", ResFile::Img);
    size_t before = eng::AssetStore::Get().diskAccessCount();
    res.UnLoadRes();
    EXPECT_TRUE(res.resdic.empty());
    auto again = res.MyLoad<eng::TextAsset>("Breach3", ResFile::Img);
    // The store is asked again although first is still in scope.
    EXPECT_EQ(eng::AssetStore::Get().diskAccessCount(), before + 1);  // loaded anew
    ASSERT_NE(again, nullptr);
}

TEST_F(ResourcesTest, ClearResEmptiesBothAnchors) {
    auto* blood = w.Create("BloodPoint");
    auto* one = w.Create("OnePoint");
    res.ClearRes();  // nothing under them, no anchors at all: fine
    res._bloodPoint = blood;
    res._onePoint = one;
    res.ClearRes();
    // Several children under one anchor catch a loop that skips siblings while it removes them.
    for (int i = 0; i < 3; ++i) w.Create("bar", &blood->transform());
    auto* stick = w.Create("stick", &one->transform());
    // Turns false once the object is destroyed. No frame runs before the check, so a destruction
    // put off to the end of the frame would fail.
    eng::Ref<eng::GameObject> stickRef(stick);
    res.ClearRes();
    EXPECT_EQ(blood->transform().childCount(), 0);
    EXPECT_EQ(one->transform().childCount(), 0);
    EXPECT_FALSE(stickRef);  // destroyed at once
}

TEST_F(ResourcesTest, PicturesOfATemplateTakeItsSpritesAndItsAnimationFramesOnce) {
    // A set that is missing adds nothing; a picture named twice comes once.
    std::vector<std::string> got = ResManager::PicturesOf("Prefab/Sleeper");
    // Sorted so that the test does not depend on the order in which the pictures are found.
    std::sort(got.begin(), got.end());
    const std::vector<std::string> want = {"Img/SleeperBody", "Img/SleeperRest", "Img/SleeperShadow",
                                           "Img/SleeperSnore"};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(ResManager::PicturesOf("Prefab/NoSuchTemplate").empty());
    EXPECT_TRUE(res.resdic.empty());  // looked at, not cached as the game's own assets
}

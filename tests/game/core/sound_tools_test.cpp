// The sound registry and switch, and MyTools' geometry and picture sizing.
#include <gtest/gtest.h>
#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"

#include "engine/assets/AssetStore.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RectTransform.h"

#include <filesystem>
#include "game/GameModules.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"
#include "kit/TestWorld.h"

namespace {
// RoleManager is shared by the process, so the fixture puts the registry and both flags back to
// the sound-on state before each case. Emptying sources_list also drops entries that belonged to
// an earlier test's world.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        eng::AssetStore::Get().SetRoot(std::string(SNOOZE_TEST_FIXTURES) + "/game/core");
        ResManager::Ins().resdic.clear();
        // The reset comes before InitRole, since clearing the bus afterwards would also drop
        // whatever InitRole subscribes.
        MessageManager::Ins().ResetForTests();
        roles.sources_list.clear();
        roles.isClose = false;
        roles.followMusic = true;
        roles.InitRole();
    }
    // Each source gets an object of its own, so a test can destroy one without touching the
    // others.
    eng::AudioSource* Source(float volume) {
        auto* s = w.Create("Sound")->AddComponent<eng::AudioSource>();
        s->SetVolume(volume);
        return s;
    }
    testkit::TestWorld w;
    RoleManager& roles = RoleManager::Ins();
};
}  // namespace

TEST_F(SoundTest, TheSwitchMutesEverySourceAndRestoresThemToHalf) {
    auto* loud = Source(1.0f);
    auto* quiet = Source(0.2f);
    auto* gone = Source(0.7f);
    roles.AddMusic(loud);
    roles.AddMusic(quiet);
    roles.AddMusic(gone);
    // Destroyed while still registered: both broadcasts below have to get past an entry whose
    // object is gone.
    w.scene().DestroyImmediate(&gone->gameObject());

    // The message carries true for sound off, so isClose takes the value as it is and followMusic
    // takes its opposite.
    MessageManager::Ins().BroadCast(LocalMsg::CloseSound, true);
    EXPECT_TRUE(roles.isClose);
    EXPECT_FALSE(roles.followMusic);
    EXPECT_EQ(loud->volume(), 0);
    EXPECT_EQ(quiet->volume(), 0);

    auto* added = Source(1.0f);
    roles.AddMusic(added);  // starts muted while sound is off
    EXPECT_EQ(added->volume(), 0);

    MessageManager::Ins().BroadCast(LocalMsg::CloseSound, false);
    EXPECT_FALSE(roles.isClose);
    EXPECT_TRUE(roles.followMusic);
    // The earlier volumes are not remembered: 1.0 and 0.2 both come back as 0.5.
    for (auto* s : {loud, quiet, added}) EXPECT_EQ(s->volume(), 0.5f);

    auto* later = Source(0.9f);
    roles.AddMusic(later);  // sound on: left as it is
    EXPECT_EQ(later->volume(), 0.9f);

    // Removed sources no longer follow the switch; removing one not there is nothing.
    roles.RemoveMusic(quiet);
    roles.RemoveMusic(quiet);
    // Called directly this time, without the bus. The 0.5 expected of quiet is what the last
    // restore gave it, untouched by this mute.
    roles.OnCloseSound(true);
    EXPECT_EQ(quiet->volume(), 0.5f);
    EXPECT_EQ(loud->volume(), 0);
}

TEST_F(SoundTest, TheMatchSoundTable) {
    DataCenter& dc = DataCenter::Ins();
    dc.InitAudioDic();
    // Seven entries against the five load errors counted below: a name whose clip fails to load
    // still keeps its place in the table.
    EXPECT_EQ(dc.audioDic.size(), 7u);
    auto countDown = dc.FindAudio("CountDown");
    ASSERT_NE(countDown, nullptr);
    EXPECT_EQ(std::filesystem::path(countDown->file).filename(), "CountDown.wav");
    EXPECT_EQ(dc.FindAudio("Winner"), nullptr);  // its file is missing: stored empty
    EXPECT_EQ(w.LogCount("加载路径错误！！"), 5);
    EXPECT_FALSE(w.LogContains("Warning is Name"));

    // Boom is not in the table at all, and only that draws the warning. Winner has an entry with
    // an empty clip, so its lookup returned null silently.
    EXPECT_EQ(dc.FindAudio("Boom"), nullptr);
    EXPECT_EQ(w.LogCount("Warning is Name"), 1);

    // A second set-up makes the table anew; the clips come from the loader's cache.
    size_t before = eng::AssetStore::Get().diskAccessCount();
    dc.InitAudioDic();
    EXPECT_EQ(dc.FindAudio("CountDown"), countDown);
    EXPECT_EQ(eng::AssetStore::Get().diskAccessCount(), before);
}

// No square root is taken: a gap of 3 gives 9, and gaps of 3 and 4 give 9 + 16 = 25. A caller
// comparing with a range has to square the range first.
TEST(MyToolsTest, DistancesAreSquared) {
    testkit::TestWorld w;
    auto* a = w.Create("a");
    auto* b = w.Create("b");
    a->transform().SetPosition({1, 2});
    b->transform().SetPosition({1, 5});
    EXPECT_FLOAT_EQ(MyTools::FinObjectToOtherDis(a->transform(), b->transform()), 9.f);
    b->transform().SetPosition({4, 6});
    EXPECT_FLOAT_EQ(MyTools::FinObjectToOtherDis(a->transform(), b->transform()), 25.f);
}

TEST(MyToolsTest, ImageSizeKeepsTheSpriteProportions) {
    testkit::TestWorld w;
    auto* img = w.Create("img")->AddComponent<eng::Image>();
    MyTools::SetImageSize(img, 2);  // no sprite: left alone
    EXPECT_EQ(img->rectTransform().sizeDelta(), (eng::Vec2{100, 100}));
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->rect = {0, 0, 40, 20};
    // rect is in pixels and size in world units, so the pixel size is divided by kPixelsPerUnit to
    // keep the two in agreement.
    sprite->size = {40.f / eng::Sprite::kPixelsPerUnit, 20.f / eng::Sprite::kPixelsPerUnit};
    img->SetSprite(sprite);
    MyTools::SetImageSize(img, 2);
    EXPECT_EQ(img->rectTransform().sizeDelta(), (eng::Vec2{80, 40}));
    MyTools::SetImageSize(img, 1.3f);  // from the native size again, not from the last one
    // 40 x 1.3 = 52 and 20 x 1.3 = 26; scaling the previous 80 by 40 would have given 104 by 52.
    EXPECT_FLOAT_EQ(img->rectTransform().sizeDelta().x, 52);
    EXPECT_FLOAT_EQ(img->rectTransform().sizeDelta().y, 26);
    // A null image has to be accepted; getting past this call is the whole check.
    MyTools::SetImageSize(nullptr, 2);
}

TEST(MyToolsTest, DirectionHelpersOnTheFlatMap) {
    testkit::TestWorld w;
    auto* base = w.Create("base");
    base->transform().SetPosition({2, 0});
    // Objects face the viewer (+z): in front means nearer the viewer, right means smaller x.
    EXPECT_TRUE(MyTools::IsForward(base->transform(), {5, 5, 0}));
    EXPECT_FALSE(MyTools::IsForward(base->transform(), {5, 5, -1}));
    // The value is the x offset from the base, 5 - 2 = 3. Positive means left, so IsRight is false
    // here and true for x = 1, where the offset is -1.
    EXPECT_FLOAT_EQ(MyTools::GetIsRightValue(base->transform(), {5, 0, 0}), 3);
    EXPECT_FALSE(MyTools::IsRight(base->transform(), {5, 0, 0}));
    EXPECT_TRUE(MyTools::IsRight(base->transform(), {1, 0, 0}));
}

namespace {
// Keeps just the latest tip, enough to check the text that ResetCanvasSize announces.
struct TipCatcher {
    std::string last;
    void OnTip(const std::string& t) { last = t; }
};
}  // namespace

TEST(MyToolsTest, ResetCanvasSizeTakesTheScreenSize) {
    testkit::TestWorld w;
    MessageManager::Ins().ResetForTests();
    TipCatcher tips;
    MessageManager::Ins().AddMessageListen(LocalMsg::ShowTipsText, &tips, &TipCatcher::OnTip);
    auto* canvas = w.Create("Canvas");
    auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
    MyTools::Ins()._canvas = canvas;
    // The override is process-wide, so it is lifted right after the one call that needs it, before
    // the checks.
    eng::Screen::SetOverride(eng::Vec2{1080, 2400});
    MyTools::Ins().ResetCanvasSize();
    eng::Screen::SetOverride(std::nullopt);
    MyTools::Ins()._canvas.reset();
    EXPECT_EQ(scaler->referenceResolution, (eng::Vec2{1080, 2400}));
    // The tip prints the size with one decimal, even for whole numbers.
    EXPECT_EQ(tips.last, "当前比值：(1080.0, 2400.0)");
}

TEST(MyToolsTest, CheckRayPosFindsWhatLiesOnThePlaneLayerUnderAPoint) {
    testkit::TestWorld w{0.02f};
    constexpr int kPlane = 12, kOther = 13;
    // Layer names are also process-wide; ResetToDefaults at the end takes these two away again.
    eng::Layers::Define(kPlane, "Plane");
    eng::Layers::Define(kOther, "Other");
    auto* cam = w.Create("WorldCamera")->AddComponent<eng::Camera>();
    MyTools::Ins()._cameraMain = cam;
    auto* plane = w.Create("plane");
    plane->SetLayer(kPlane);
    plane->transform().SetPosition({2, 1});
    plane->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
    auto* other = w.Create("other");
    other->SetLayer(kOther);
    other->transform().SetPosition({-2, 1});
    other->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
    // One step before the queries, so that physics has run with the boxes at the positions just
    // set.
    w.Step();
    // The box spans x 1.5 to 2.5 and y 0.5 to 1.5, so a point off its centre must still find it.
    EXPECT_EQ(MyTools::Ins().CheckRayPos({2.2f, 1.1f, 0}), &plane->transform());
    // The point is the exact centre of the other box, so the null comes from the layer and not
    // from a near miss.
    EXPECT_EQ(MyTools::Ins().CheckRayPos({-2, 1, 0}), nullptr);  // another layer
    EXPECT_EQ(MyTools::Ins().CheckRayPos({0, 5, 0}), nullptr);
    MyTools::Ins()._cameraMain.reset();
    // This point is the centre of the plane box and would hit with a camera; without one the
    // answer is null.
    EXPECT_EQ(MyTools::Ins().CheckRayPos({2, 1, 0}), nullptr);
    eng::Layers::ResetToDefaults();
}

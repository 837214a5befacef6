// Taps from Input reach the world through the main camera and the physics point query,
// unless a UI element that blocks rays is in the way.
#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"

using namespace eng;

TEST(WorldTaps, TouchesReachTheColliderUnderThePointBehindAHiddenPanel) {
    testkit::TestWorld w(0.02f);
    Input& input = Input::Of(w.scene());
    auto& events = EventSystem::For(w.scene());
    auto& ui = UiSystem::For(w.scene());
    ui.SetScreenSize({720, 1280});
    auto* cam = w.Create("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5;  // 128 pixels per unit
    Layers::Define(8, "Touch");
    events.tappableLayers = Layers::Mask({"Touch"});

    auto* door = w.Create("Door");
    door->SetLayer(8);
    door->transform().SetPosition({1, 0});
    door->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* taps = door->AddComponent<uitest::TapCounter>();
    auto* wall = w.Create("Wall");  // not on a tappable layer
    wall->transform().SetPosition({-1, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* wallTaps = wall->AddComponent<uitest::TapCounter>();

    auto* canvasObj = w.Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    auto* panel = w.Create("TryTipsPanel", &canvasObj->transform());
    panel->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {720, 1280});
    panel->AddComponent<Image>();
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    w.Step();  // colliders in the physics world

    auto tap = [&](Vec2 p) {
        input.InjectTouch(TouchAction::Down, 0, p);
        input.InjectTouch(TouchAction::Up, 0, p);
        w.Step(3);
    };
    tap({360 + 128, 640});  // the door's centre
    EXPECT_EQ(taps->downs, 1);
    EXPECT_EQ(taps->ups, 1);
    EXPECT_NEAR(taps->lastWorld.x, 1, 1e-3);
    tap({360 - 128, 640});  // the wall: not tappable
    EXPECT_EQ(wallTaps->downs, 0);

    group->blocksRaycasts = true;  // the panel shows: it takes the tap
    tap({360 + 128, 640});
    EXPECT_EQ(taps->downs, 1);

    group->blocksRaycasts = false;
    Destroy(door);
    w.Step();
    tap({360 + 128, 640});  // nothing there any more, nothing breaks
    EXPECT_FALSE(testkit::TestWorld::LogContains("error"));
}

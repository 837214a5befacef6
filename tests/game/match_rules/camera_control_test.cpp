// Dragging the view once lying down: the world point under the finger stays under it, and
// the view stops at the map's bounds; before lying down the follow camera has the view.
#include <gtest/gtest.h>

#include "MatchRulesKit.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "game/roles/CameraControl.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

namespace {

using matchkit::MatchRulesTest;

class CameraControlTest : public MatchRulesTest {
protected:
    void SetUp() override {
        MatchRulesTest::SetUp();
        cam = w.Create("WorldCamera");
        cam->AddComponent<eng::Camera>()->orthographicSize = 8;
        cam->transform().SetPosition({20, 20});
        control = w.Create("CameraControl")->AddComponent<CameraControl>();
        control->m_cam = cam;
        input = &eng::Input::Of(w.scene());
    }
    void Drag(eng::Vec2 from, eng::Vec2 to) {
        input->InjectTouch(eng::TouchAction::Down, 1, from);
        w.Step();
        input->InjectTouch(eng::TouchAction::Move, 1, to);
        w.Step();
        input->InjectTouch(eng::TouchAction::Up, 1, to);
        w.Step();
    }
    eng::GameObject* cam = nullptr;
    CameraControl* control = nullptr;
    eng::Input* input = nullptr;
};

TEST_F(CameraControlTest, AOneFingerDragMovesTheViewOnlyAfterLyingDown) {
    DataCenter::Ins().canFollow = true;
    Drag({360, 640}, {360, 800});
    EXPECT_EQ(cam->transform().position(), (eng::Vec2{20, 20})) << "the follow camera has the view";

    DataCenter::Ins().canFollow = false;
    const float unitsPerPixel = 16.f / 1280.f;  // orthographic size 8: 16 units tall
    Drag({360, 640}, {360, 800});               // the finger moves 160 px down the screen
    EXPECT_NEAR(cam->transform().position().y, 20 + 160 * unitsPerPixel, 1e-3f) << "the view follows the finger";
    EXPECT_NEAR(cam->transform().position().x, 20, 1e-3f);
}

TEST_F(CameraControlTest, TheViewStopsAtTheMapsBoundsForEachMode) {
    DataCenter::Ins().canFollow = false;
    RoleManager::Ins().TrueWuJing = false;
    for (int i = 0; i < 10; ++i) Drag({100, 100}, {700, 1200});  // pull far up and left
    EXPECT_FLOAT_EQ(cam->transform().position().x, static_cast<float>(control->xMin));
    EXPECT_FLOAT_EQ(cam->transform().position().y, static_cast<float>(control->yMax));
    RoleManager::Ins().TrueWuJing = true;
    Drag({100, 100}, {700, 1200});
    EXPECT_FLOAT_EQ(cam->transform().position().y, control->yMaxWuJing);
    RoleManager::Ins().TrueWuJing = false;
}

}  // namespace

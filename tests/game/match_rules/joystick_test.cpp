// The joystick's rules: only the knob's direction counts, so a tenth of the way to the rim walks
// the player at full speed; the knob stays within the base; letting go stops the walk. (Played
// through real touches on the shipped template in tests/e2e/touch_play_test.cpp.)
#include <gtest/gtest.h>

#include <cmath>

#include "MatchRulesKit.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/roles/JoyStickControl.h"
#include "game/roles/SelfRole.h"

namespace {

using matchkit::MatchRulesTest;

// Feeds the joystick pointer positions directly, in the order a finger gives them: PointerDownAt
// places the base, DragAt moves the knob, PointerUp resets both. The first test reads the
// direction from GetMovePos, the second lets a player object walk by it.
class JoystickTest : public MatchRulesTest {};

TEST_F(JoystickTest, TheKnobGivesADirectionOfLengthOne) {
    eng::GameObject* bar = eng::Instantiate("UiPrefab/JoyBar_obj");
    ASSERT_NE(bar, nullptr);
    auto* joy = bar->GetComponent<JoyStickControl>();
    const float r = joy->Radius();
    ASSERT_FLOAT_EQ(r, 100);
    const eng::Vec2 centre{50, 60};
    // Pushes are offsets from the point of touch, with a radius of 100. The push {6, 8} has length
    // 10, so its direction is {6/10, 8/10}; {-100, -100} is about 141 long, past the rim, and must
    // keep its diagonal while the knob is held back.
    struct Case {
        eng::Vec2 push;
        eng::Vec2 dir;
    } cases[] = {
        {{r / 10, 0}, {1, 0}},
        {{0, -r / 10}, {0, -1}},
        {{6, 8}, {0.6f, 0.8f}},
        {{3 * r, 0}, {1, 0}},
        {{-r, -r}, {-std::sqrt(0.5f), -std::sqrt(0.5f)}},
    };
    // One joystick serves all the cases, so a push left over from the case before would show up in
    // the zero check right after PointerDownAt.
    for (const Case& c : cases) {
        joy->PointerDownAt(centre);
        EXPECT_FLOAT_EQ(joy->GetMovePos().x, 0) << "the base jumps under the finger, the knob sits at its centre";
        joy->DragAt(centre + c.push);
        const eng::Vec2 d = joy->GetMovePos();
        EXPECT_NEAR(d.x, c.dir.x, 1e-5f);
        EXPECT_NEAR(d.y, c.dir.y, 1e-5f);
        // Child 0 of the bar is the base and its child 0 the knob, so this position is measured
        // from the base, wherever the touch has put it.
        const eng::Vec2 knob = bar->transform()
                                   .GetChild(0)
                                   ->GetChild(0)
                                   ->gameObject()
                                   .GetComponent<eng::RectTransform>()
                                   ->anchoredPosition();
        EXPECT_LE(std::sqrt(knob.x * knob.x + knob.y * knob.y), r + 1e-3f) << "limited to the radius";
        joy->PointerUp();
        EXPECT_FLOAT_EQ(joy->GetMovePos().x, 0);
        EXPECT_FLOAT_EQ(joy->GetMovePos().y, 0);
        const eng::Vec2 base =
            bar->transform().GetChild(0)->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition();
        EXPECT_FLOAT_EQ(base.x, -200) << "the base goes back to rest";
        EXPECT_FLOAT_EQ(base.y, -100);
    }
}

TEST_F(JoystickTest, ATenthPushWalksThePlayerAtTwoUnitsASecond) {
    eng::GameObject* player = RoleManager::Ins().CreatRole("Role");
    ASSERT_NE(player, nullptr);
    w.Step();  // its first frame makes the joystick
    eng::GameObject* bar = w.scene().Find("JoyBar_obj");
    ASSERT_NE(bar, nullptr);
    auto* joy = bar->GetComponent<JoyStickControl>();
    const eng::Vec2 start = player->transform().position();
    joy->PointerDownAt({0, 0});
    joy->DragAt({0, joy->Radius() / 10});
    w.StepSeconds(1);
    const eng::Vec2 moved = player->transform().position() - start;
    // The push is straight up, so x must not change. At 2 units a second a frame covers about
    // 0.033, so the 0.05 allowed on y forgives one frame of starting late.
    EXPECT_NEAR(moved.x, 0, 1e-3f);
    EXPECT_NEAR(moved.y, 2, 0.05f);
    joy->PointerUp();
    // Read before another step, so even a single frame of walking on after PointerUp would exceed
    // the 0.001 allowed.
    const eng::Vec2 stop = player->transform().position();
    w.StepSeconds(0.5f);
    EXPECT_NEAR(player->transform().position().y, stop.y, 1e-3f);
    // No step follows the message, so the bar has to be hidden while it is being delivered.
    MessageManager::Ins().BroadCast(LocalMsg::PlayerSit, 0);
    EXPECT_FALSE(bar->activeSelf()) << "hidden once the player lies down";
}

}  // namespace

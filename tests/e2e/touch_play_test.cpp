// A match played as on a phone: fingers and the mouse pressed on the screen and dragged, keys
// typed, all as SDL events through the app (the test kit's Phone), and the screen read back.
// The joystick walks the player every way the corridors allow from the birth tile, its base
// comes to the finger and it goes once the player lies down; taps on the player's door and bed
// reach them; the door's health bar shows its health; a window without focus shows the paused
// screen and holds the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/builds/Chair_C.h"
#include "game/builds/Door_D.h"
#include "game/core/ResManager.h"
#include "game/roles/JoyStickControl.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/RoleManager.h"
#include "game/roles/SelfRole.h"
#include "game/world/DataCenter.h"
#include "kit/PhoneMatch.h"

namespace {

using testkit::Phone;
using testkit::PhoneMatch;
using testkit::Pixel;
using testkit::Screenshot;

constexpr eng::Vec2 kJoystick{160, 1060};  // where the joystick rests on the 720 x 1280 screen

bool KnobColour(Pixel p) { return p.r > 200 && p.g > 110 && p.b < 150; }
int KnobPixelsNear(const Screenshot& s, eng::Vec2 at) {
    return s.Count(static_cast<int>(at.x) - 20, static_cast<int>(at.y) - 20, 40, 40, KnobColour);
}

/// Saves a screenshot when SNOOZE_TEST_SHOTS names a folder (to look at them by eye).
void Keep(const Screenshot& s, const std::string& name) {
    if (const char* dir = std::getenv("SNOOZE_TEST_SHOTS")) s.Save(std::string(dir) + "/" + name + ".png");
}

class TouchPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(match.Open());
        ASSERT_TRUE(match.WaitForJoystick());
    }
    Phone& phone() { return match.phone(); }
    PhoneMatch match;
};

TEST_F(TouchPlay, AFingerOrTheMouseOnTheJoystickWalksThePlayerEveryWayTheCorridorsAllow) {
    // From the birth tile the corridors go all four ways. A press at the joystick and a drag
    // held for half a second walks about a tile (2 tiles a second) that way and no other.
    struct Way {
        const char* name;
        eng::Vec2 screen;  // drag direction on the screen (y down)
        eng::Vec2 world;   // the walk it must give (y up)
    } ways[] = {
        {"right", {1, 0}, {1, 0}}, {"left", {-1, 0}, {-1, 0}}, {"up", {0, -1}, {0, 1}}, {"down", {0, 1}, {0, -1}}};
    for (bool mouse : {false, true}) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(mouse ? "mouse " : "finger ") + w.name);
            const eng::Vec2 from = match.PlayerAt();
            const eng::Vec2 to = kJoystick + w.screen * 80;
            if (mouse) {
                phone().MouseDown(kJoystick);
                phone().Step();
                for (int i = 1; i <= 4; ++i) {
                    phone().MouseMove(kJoystick + w.screen * (20.f * static_cast<float>(i)));
                    phone().Step();
                }
            } else {
                phone().Drag(0, kJoystick, to, 4);
            }
            phone().StepSeconds(0.5f - 5 * phone().frameTime());
            if (mouse) phone().MouseUp(to);
            else phone().FingerUp(0);
            phone().StepSeconds(0.1f);
            const eng::Vec2 moved = match.PlayerAt() - from;
            const float along = moved.x * w.world.x + moved.y * w.world.y;
            const float across = std::fabs(moved.x * w.world.y - moved.y * w.world.x);
            EXPECT_GT(along, 0.7f);
            EXPECT_LT(along, 1.1f);
            EXPECT_LT(across, 0.05f);
        }
    }
    // Let go, the player stands.
    const eng::Vec2 still = match.PlayerAt();
    phone().StepSeconds(0.5f);
    EXPECT_NEAR(match.PlayerAt().x, still.x, 1e-4f);
    EXPECT_NEAR(match.PlayerAt().y, still.y, 1e-4f);
}

TEST_F(TouchPlay, TheJoystickIsDrawnItsBaseComesToTheFingerAndTheKnobFollowsWithinItsRim) {
    Screenshot rest = phone().Screen();
    Keep(rest, "joystick_rest");
    EXPECT_GT(KnobPixelsNear(rest, kJoystick), 400) << "the knob is drawn at the joystick's rest";

    const eng::Vec2 press{430, 900};
    phone().FingerDown(0, press);
    phone().Step(2);
    Screenshot pressed = phone().Screen();
    EXPECT_GT(KnobPixelsNear(pressed, press), 400) << "base and knob come to the finger";
    EXPECT_LT(KnobPixelsNear(pressed, kJoystick), 20);

    phone().FingerMove(0, press + eng::Vec2{300, 0});  // far past the rim: the knob stops at it
    phone().Step(2);
    Screenshot dragged = phone().Screen();
    Keep(dragged, "joystick_dragged");
    EXPECT_GT(KnobPixelsNear(dragged, press + eng::Vec2{100, 0}), 400) << "the knob sits on the rim (radius 100)";
    EXPECT_LT(KnobPixelsNear(dragged, press), 20);

    phone().FingerUp(0);
    phone().Step(2);
    EXPECT_GT(KnobPixelsNear(phone().Screen(), kJoystick), 400) << "back to rest";
}

TEST_F(TouchPlay, KeysStillWalkTheDesktopPlayer) {
    const eng::Vec2 from = match.PlayerAt();
    phone().KeyDown(eng::Key::D);
    phone().StepSeconds(0.5f);
    phone().KeyUp(eng::Key::D);
    phone().Step();
    EXPECT_NEAR(match.PlayerAt().x - from.x, 1, 0.1f);
}

class LyingDown : public TouchPlay {
protected:
    void SetUp() override {
        TouchPlay::SetUp();
        // The autopilot's thumb on the joystick walks the player to the nearest bed.
        match.driver().gameObject().AddComponent<MatchSandbox::Autopilot>();
        ASSERT_TRUE(phone().StepUntil([this] { return match.PlayerLying(); }, 29));
        phone().StepSeconds(0.5f);
        eng::GameObject* room = DataCenter::Ins().CityPlayer.get();
        ASSERT_NE(room, nullptr);
        eng::Transform* doorObj = room->transform().Find("Door");
        ASSERT_NE(doorObj, nullptr);
        door = doorObj->gameObject().GetComponent<Door_D>();
        ASSERT_NE(door, nullptr);
    }
    Door_D* door = nullptr;
};

TEST_F(LyingDown, TheJoystickGoesAndTapsOnTheDoorAndTheBedReachThem) {
    Screenshot s = phone().Screen();
    Keep(s, "lying");
    EXPECT_LT(KnobPixelsNear(s, kJoystick), 20) << "no joystick once lying";

    auto* self = RoleManager::Ins().RoleMain()->GetComponent<Role::SelfRole>();
    Chair_C* bed = self->setChair.get();
    ASSERT_NE(bed, nullptr);
    struct Target {
        const char* what;
        eng::GameObject* object;
    } targets[] = {{"door", &door->gameObject()}, {"bed", &bed->gameObject()}};
    for (const Target& t : targets) {
        SCOPED_TRACE(t.what);
        const eng::Vec2 at = Phone::WorldToScreen(t.object->transform().position());
        ASSERT_GT(at.x, 0);
        ASSERT_LT(at.x, 720);
        ASSERT_GT(at.y, 0);
        ASSERT_LT(at.y, 1280);
        phone().FingerDown(0, at);
        phone().Step();
        eng::GameObject* pressed = eng::EventSystem::For(phone().scene()).pressedObject(0);
        ASSERT_NE(pressed, nullptr);
        if (t.object == &door->gameObject()) EXPECT_EQ(pressed->GetComponentInParent<Door_D>(), door);
        else EXPECT_EQ(pressed->GetComponentInParent<Chair_C>(), bed);
        phone().FingerUp(0);
        phone().Step();
        phone().Tap({360, 80});  // the build menu the tap opened takes the next tap: close it
    }
}

TEST_F(LyingDown, TheDoorsBarShowsItsHealthOnTheScreen) {
    Role::RoleBlood* bar = door->Blood();
    ASSERT_NE(bar, nullptr);
    auto* rect = bar->GetComponent<eng::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The share of the bar's width drawn in the door's orange fill, along a row below its shine.
    auto drawnFill = [&](const Screenshot& s) {
        eng::Vec2 c[4];
        rect->ScreenCorners(c);
        const int x0 = static_cast<int>(std::lround(c[0].x)), x1 = static_cast<int>(std::lround(c[1].x));
        const int y = static_cast<int>(c[0].y + 0.7f * (c[3].y - c[0].y));
        const int filled = s.Count(x0, y, x1 - x0, 1, [](Pixel p) { return p.r > 150 && p.r > p.b + 60; });
        return static_cast<double>(filled) / (x1 - x0);
    };
    struct Level {
        const char* name;
        float share;
    } levels[] = {{"full", 1}, {"half", 0.5f}, {"nearly_broken", 0.06f}};
    for (const Level& l : levels) {
        SCOPED_TRACE(l.name);
        const float target = l.share * bar->maxHealth;
        if (bar->NowHealth > target) bar->OnHurt(static_cast<int>(bar->NowHealth - target));
        phone().Step(2);
        Screenshot s = phone().Screen();
        Keep(s, std::string("door_bar_") + l.name);
        EXPECT_NEAR(drawnFill(s), l.share, 0.07);
    }
}

TEST_F(TouchPlay, AWindowWithoutFocusShowsThePausedScreenAndHoldsTheGame) {
    phone().Step();
    const Screenshot before = phone().Screen();
    const double clock = match.driver().ClockTime();
    phone().FocusLost();
    phone().Step(30);
    const Screenshot paused = phone().Screen();
    Keep(paused, "paused");
    EXPECT_DOUBLE_EQ(match.driver().ClockTime(), clock) << "the game holds";
    EXPECT_EQ(phone().app().pausedRedraws(), 1) << "drawn once when the pause began, not every frame";
    EXPECT_LT(paused.MeanLuma(0, 0, 720, 500), 0.6 * before.MeanLuma(0, 0, 720, 500)) << "the veil dims the game";
    auto bright = [](const Screenshot& s) {
        return s.Count(200, 560, 320, 160, [](Pixel p) { return p.Luma() > 230; });
    };
    EXPECT_GT(bright(paused), bright(before) + 300) << "the paused label";
    phone().FocusGained();
    phone().Step(30);
    EXPECT_GT(match.driver().ClockTime(), clock + 0.4);
    EXPECT_GT(phone().Screen().MeanLuma(0, 0, 720, 500), 1.3 * paused.MeanLuma(0, 0, 720, 500)) << "the veil is gone";
}

}  // namespace

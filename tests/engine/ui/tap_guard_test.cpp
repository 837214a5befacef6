// Taps belong to the screen they were aimed at: a screen (a guarded layer) that has just come or
// gone takes no press for a moment, neither does the world behind it; a press held across a
// change gets its release but no click; what is not a screen (a joystick's area) is never held
// back, and a control that appears under a resting finger takes it.
#include "UiFixture.h"

using namespace eng;

namespace {

using uitest::UiTest;

class TapGuardTest : public UiTest {
protected:
    GameObject* screenA = nullptr;
    GameObject* screenB = nullptr;
    int aClicks = 0, bClicks = 0;
    uitest::FakeWorld world;

    void SetUp() override {
        UiTest::SetUp();
        // Two full screens with a button at the same place: A's swaps to B.
        screenA = Screen("A");
        screenB = Screen("B");
        MakeButton("btnA", screenA, {0, -300}, {300, 120}, &aClicks)->onClick.AddListener([this] {
            Show(screenA, false);
            Show(screenB, true);
        });
        MakeButton("btnB", screenB, {0, -300}, {300, 120}, &bClicks);
        Show(screenB, false);
        events->SetWorldPicker(&world);
        world.hit = w.Create("Tile");
        world.hit->AddComponent<uitest::TapCounter>();
        w.StepSeconds(1);  // long after the screens were made
    }
    GameObject* Screen(const char* name) {
        GameObject* s = Box(name, nullptr, {0, 0}, {720, 1280});
        s->GetComponent<Image>()->SetAlpha(0);  // see-through, but it takes taps while shown
        s->AddComponent<CanvasGroup>();
        events->GuardLayer(*s);
        return s;
    }
    void Show(GameObject* s, bool on) {
        auto* g = s->GetComponent<CanvasGroup>();
        g->alpha = on ? 1.f : 0.f;
        g->blocksRaycasts = on;
        events->LayerChanged();
    }
    int WorldDowns() { return world.hit->GetComponent<uitest::TapCounter>()->downs; }
    // A finger's tap as a phone reports it: down one frame, up the next.
    void TapAt(Vec2 canvasPoint) {
        events->PointerDown(UiTest::Screen(canvasPoint));
        w.Step();
        events->PointerUp(UiTest::Screen(canvasPoint));
        w.Step();
    }
};

TEST_F(TapGuardTest, ADoubleOrTripleTapLandsOnOneScreen) {
    for (int taps : {2, 3}) {
        SCOPED_TRACE(taps);
        aClicks = bClicks = 0;
        Show(screenB, false);
        Show(screenA, true);
        w.StepSeconds(1);
        for (int i = 0; i < taps; ++i) {
            TapAt({0, -300});
            w.Step(4);  // about 0.1 s between a fast finger's taps
        }
        EXPECT_EQ(aClicks, 1);
        EXPECT_EQ(bClicks, 0) << "the new screen took a tap aimed at the old one";
        EXPECT_EQ(WorldDowns(), 0) << "a refused press went through to the world";
        EXPECT_GE(events->refusedPresses(), 1);
    }
    w.StepSeconds(0.31f);
    TapAt({0, -300});
    EXPECT_EQ(bClicks, 1) << "once the guard is over the screen takes taps again";
}

TEST_F(TapGuardTest, APressHeldAcrossAChangeGetsItsReleaseButNoClick) {
    auto* button = screenA->transform().GetChild(0)->gameObject().GetComponent<Button>();
    events->PointerDown(UiTest::Screen({0, -300}));
    w.Step();
    EXPECT_TRUE(button->pressed());
    events->LayerChanged();  // another screen came meanwhile (without covering this one)
    w.StepSeconds(0.5f);
    events->PointerUp(UiTest::Screen({0, -300}));
    w.Step();
    EXPECT_EQ(aClicks, 0);
    EXPECT_FALSE(button->pressed()) << "the release still reaches the pressed button";
}

TEST_F(TapGuardTest, WhatIsNotAScreenTakesPressesDuringTheGuard) {
    // A joystick-like area on its own canvas, not marked as a screen.
    auto* pad = Box("Pad", nullptr, {0, 400}, {300, 200});
    auto* padTaps = pad->AddComponent<uitest::TapCounter>();
    Show(screenA, false);  // the world is open below the pad
    w.Step();
    TapAt({0, 400});
    EXPECT_EQ(padTaps->downs, 1);
    TapAt({0, 200});
    EXPECT_EQ(WorldDowns(), 1) << "a tap on the world, off every screen, is not held back";
}

TEST_F(TapGuardTest, AControlThatAppearsUnderARestingFingerTakesIt) {
    Show(screenA, false);
    events->SetWorldPicker(nullptr);  // nothing at all under the finger
    w.StepSeconds(1);
    events->PointerDown(UiTest::Screen({0, 400}));
    w.Step();
    auto* pad = Box("Pad", nullptr, {0, 400}, {300, 200});  // made after the press
    auto* padTaps = pad->AddComponent<uitest::TapCounter>();
    w.Step();
    EXPECT_EQ(padTaps->downs, 1);
    events->PointerUp(UiTest::Screen({0, 400}));
    w.Step();
    EXPECT_EQ(padTaps->ups, 1);

    // A screen that comes under a resting finger never takes it.
    events->PointerDown(UiTest::Screen({0, -300}));
    w.Step();
    Show(screenB, true);
    w.StepSeconds(1);
    events->PointerUp(UiTest::Screen({0, -300}));
    w.Step();
    EXPECT_EQ(bClicks, 0);
}

TEST_F(UiTest, ASeeThroughButtonShrinksWhilePressedAndATintedOneDoesNot) {
    int clicks = 0;
    Button* seeThrough = MakeButton("round", nullptr, {-200, 0}, {120, 120}, &clicks);
    seeThrough->GetComponent<Image>()->SetAlpha(0);
    Button* tinted = MakeButton("plain", nullptr, {200, 0}, {120, 120}, &clicks);
    for (Button* b : {seeThrough, tinted}) {
        const Vec2 at = Screen(b->GetComponent<RectTransform>()->anchoredPosition());
        events->PointerDown(at);
        w.Step();
        const float pressed = b->transform().localScale().x;
        events->PointerUp(at);
        w.Step();
        if (b == seeThrough) EXPECT_NEAR(pressed, b->pressedScale, 1e-5f);
        else EXPECT_FLOAT_EQ(pressed, 1) << "a visible target shows its press by its tint";
        EXPECT_FLOAT_EQ(b->transform().localScale().x, 1) << "back to its size on release";
    }
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, EveryClickOfAButtonOrAToggleSoundsOnce) {
    int sounds = 0, clicks = 0;
    Selectable::clickSound = [&sounds] { ++sounds; };
    MakeButton("b", nullptr, {-200, 0}, {120, 120}, &clicks);
    Box("t", nullptr, {200, 0}, {120, 120})->AddComponent<Toggle>();
    Button* off = MakeButton("off", nullptr, {0, 300}, {120, 120}, &clicks);
    off->interactable = false;
    Tap({-200, 0});
    Tap({200, 0});
    Tap({0, 300});
    Selectable::clickSound = nullptr;
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 2) << "a button that takes no taps makes no sound";
}

}  // namespace

#pragma once
// A canvas of 720 x 1280 pixels in a test world, with helpers to build boxes and buttons
// in code and a painter that records what is drawn.
#include <gtest/gtest.h>

#include "engine/scene/Hooks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "kit/TestWorld.h"

namespace uitest {

/// Keeps every quad it is given.
class RecordingPainter : public eng::UiPainter {
public:
    eng::Vec2 size{720, 1280};
    std::vector<eng::UiQuad> quads;
    eng::Vec2 screenSize() const override { return size; }
    void Draw(const eng::UiQuad& q) override { quads.push_back(q); }
    void SetClip(const eng::Rect*) override {}
};

/// Counts the pointer calls it gets (a scene object or a UI element).
struct TapCounter : eng::Component, eng::PointerDownHandler, eng::PointerUpHandler {
    int downs = 0, ups = 0;
    eng::Vec2 lastWorld;
    void OnPointerDown(const eng::PointerEvent& e) override {
        ++downs;
        lastWorld = e.worldPosition;
    }
    void OnPointerUp(const eng::PointerEvent&) override { ++ups; }
};

/// A stand-in for the physics point query: returns `hit` wherever the point is, on its layer.
struct FakeWorld : eng::WorldPointerPicker {
    eng::Ref<eng::GameObject> hit;
    int picks = 0;
    eng::GameObject* Pick(eng::Scene&, eng::Vec2 screen, uint32_t mask, eng::Vec2& world) override {
        ++picks;
        world = {screen.x / 100, -screen.y / 100};
        if (!hit || !(mask & (1u << hit->layer()))) return nullptr;
        return hit.get();
    }
};

class UiTest : public ::testing::Test {
protected:
    testkit::TestWorld w{0.02f};
    eng::GameObject* canvasObj = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::CanvasScaler* scaler = nullptr;
    eng::UiSystem* ui = nullptr;
    eng::EventSystem* events = nullptr;

    void SetUp() override {
        events = &eng::EventSystem::For(w.scene());
        ui = &eng::UiSystem::For(w.scene());
        ui->SetScreenSize({720, 1280});
        canvasObj = w.Create("Canvas");
        canvas = canvasObj->AddComponent<eng::Canvas>();
        scaler = canvasObj->AddComponent<eng::CanvasScaler>();
    }

    eng::GameObject* Box(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size) {
        auto* g = w.Create(name, &(parent ? parent : canvasObj)->transform());
        auto* rt = g->AddComponent<eng::RectTransform>();
        rt->SetFixed({0.5f, 0.5f}, size);
        rt->SetAnchoredPosition(pos);
        g->AddComponent<eng::Image>();
        return g;
    }
    eng::Button* MakeButton(const char* name, eng::GameObject* parent, eng::Vec2 pos, eng::Vec2 size, int* clicks) {
        auto* b = Box(name, parent, pos, size)->AddComponent<eng::Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    /// The screen pixel of a canvas point (scale 1: the canvas centre is the screen centre).
    static eng::Vec2 Screen(eng::Vec2 canvasPoint) { return {360 + canvasPoint.x, 640 - canvasPoint.y}; }
    void Tap(eng::Vec2 canvasPoint) {
        events->Tap(Screen(canvasPoint));
        w.Step();
    }
};

}  // namespace uitest

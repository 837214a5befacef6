// The UI toolkit with a shop-like panel: a scroll view of 60 entries (background, rich name
// label, price label, buy button with its caption) under a 720 x 1280 canvas.
//  - BuildShopList / BuildShopListFromTemplate: creating the 60 entries (in code / from an entry
//    template) and the first layout pass. Labels are rasterised lazily when first drawn.
//  - DrawShopList: one frame of the panel on the off-screen software device (clear + UI),
//    labels cached; DrawShopListUiOnly: the same through a painter that draws nothing (the
//    toolkit's own work: layout, culling, quads).
//  - DrawShopListScrolling: the list moving every frame, so entries come into view.
//  - FirstFrame: building the panel and drawing its first frame, labels rasterised.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

using namespace eng;

namespace {

// The library may enter a benchmark function many times, so the flag limits this set-up to the
// first call in the process.
void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    Log::SetConsole(false);
    AssetStore::Get().SetRoot(SNOOZE_BENCH_ASSETS);
    RegisterEngineComponents();
}

template <class T>
T* Add(GameObject* g) {
    return g->AddComponent<T>();
}

// Gives an object a rect of fixed size tied to one point of its parent. pos is the offset of the
// pivot from that anchor point with y upwards, so {0, -40} on a top anchor means 40 below the top
// edge.
RectTransform* MakeRect(GameObject* g, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto* rt = Add<RectTransform>(g);
    rt->SetFixed(anchor, size, pivot);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Builds the panel in two stages: BuildFrame makes the frame and sets panel, content and scroll,
// which are null until then; AddEntry hangs its entry under content and so must come after it. The
// scene and canvas are borrowed from World and must outlive the Shop.
struct Shop {
    Scene* scene;
    GameObject* canvas;
    GameObject* panel = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;

    // The panel frame: background, title, the scroll view and its content (no entries yet).
    void BuildFrame() {
        // Everything else in the shop hangs below this object, so destroying it removes the whole
        // shop and leaves the canvas empty for the next run.
        panel = scene->CreateGameObject("SpecialShopPanel", &canvas->transform());
        auto* prt = Add<RectTransform>(panel);
        // Anchors in opposite corners with a size delta of zero make the panel as large as the
        // canvas.
        prt->SetAnchors({0, 0}, {1, 1});
        prt->SetSizeDelta({0, 0});
        Add<Image>(panel)->color = {0.12f, 0.14f, 0.2f, 1};
        Add<CanvasGroup>(panel);
        auto* title = scene->CreateGameObject("txt_Title", &panel->transform());
        MakeRect(title, {0.5f, 1}, {0.5f, 1}, {0, -40}, {640, 70});
        auto* tt = Add<Text>(title);
        tt->SetText("特惠商店");
        tt->fontSize = 48;
        tt->alignment = TextAnchor::MiddleCenter;
        auto* view = scene->CreateGameObject("Scroll View", &panel->transform());
        MakeRect(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {660, 1000});
        Add<Image>(view)->color = {0.08f, 0.1f, 0.14f, 1};
        // Clips the entries to the view; without it the list would run over the title and off the
        // panel.
        Add<RectMask2D>(view);
        scroll = Add<ScrollRect>(view);
        auto* c = scene->CreateGameObject("Content", &view->transform());
        content = Add<RectTransform>(c);
        // Tied to the view's top edge over its full width, with the pivot at the top, so the list
        // grows downwards as entries are added. Its height starts at 0 and is left to fitContent
        // below.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* v = Add<VerticalLayoutGroup>(c);
        // Sixty entries 96 high, with gaps of 8 and a padding of 10 at both ends, need 5760 + 472
        // + 20 = 6252 units. The view is 1000 high, so most of the list is out of sight at any
        // time.
        v->paddingLeft = v->paddingRight = v->paddingTop = v->paddingBottom = 10;
        v->spacing = 8;
        v->controlChildWidth = true;
        v->fitContent = true;
        scroll->content = content;
    }

    void AddEntry(int i) {
        auto* e = scene->CreateGameObject(fmt::format("Entry{}", i), &content->transform());
        // The width of 0 is no mistake: the layout group has controlChildWidth on and sets it. The
        // height of 96 is the entry's own.
        Add<RectTransform>(e)->SetSizeDelta({0, 96});
        // Odd and even rows take slightly different shades, which gives the list its stripes.
        Add<Image>(e)->color = i % 2 ? Color{0.16f, 0.19f, 0.27f, 1} : Color{0.14f, 0.17f, 0.23f, 1};
        auto* name = scene->CreateGameObject("txt_Name", &e->transform());
        MakeRect(name, {0, 0.5f}, {0, 0.5f}, {20, 10}, {380, 44});
        auto* nt = Add<RichText>(name);
        // The number shown counts from 1 and the amount runs from 1 to 5: i = 7 gives item 8 with
        // an amount of 7 % 5 + 1 = 3. The colour tag is why this label is a RichText.
        nt->SetText(fmt::format("第{}号商品 <color=#ffd23f>×{}</color>", i + 1, i % 5 + 1));
        nt->fontSize = 30;
        nt->alignment = TextAnchor::MiddleLeft;
        auto* price = scene->CreateGameObject("txt_Price", &e->transform());
        // Name and price both hang from the middle of the left edge, one 10 above it and one 26
        // below, which keeps both inside the entry's 96 units.
        MakeRect(price, {0, 0.5f}, {0, 0.5f}, {20, -26}, {300, 32});
        auto* pt = Add<Text>(price);
        pt->SetText(fmt::format("{}金", (i + 1) * 120));
        pt->fontSize = 24;
        pt->color = {0.8f, 0.85f, 0.9f, 1};
        pt->alignment = TextAnchor::MiddleLeft;
        auto* buy = scene->CreateGameObject("btn_Buy", &e->transform());
        // Tied to the right edge and 14 units in from it, so the button stays there whatever width
        // the entry gets.
        MakeRect(buy, {1, 0.5f}, {1, 0.5f}, {-14, 0}, {140, 60});
        Add<Image>(buy)->color = {0.88f, 0.56f, 0.17f, 1};
        // An empty listener, so each button carries a callback as a real one would.
        Add<Button>(buy)->onClick.AddListener([] {});
        auto* cap = scene->CreateGameObject("Text", &buy->transform());
        auto* crt = Add<RectTransform>(cap);
        crt->SetAnchors({0, 0}, {1, 1});
        crt->SetSizeDelta({0, 0});
        auto* ct = Add<Text>(cap);
        ct->SetText("购买");
        ct->fontSize = 28;
        ct->alignment = TextAnchor::MiddleCenter;
    }
};

// The entry of AddEntry as data, with the same objects, sizes and positions. Texts and colours are
// fixed, so all 60 copies are alike and no strings are formatted per entry. Keep the layout in
// step with AddEntry, or the two build benchmarks stop being comparable.
nlohmann::json EntryTemplate() {
    using nlohmann::json;
    // The raw string ends at the first closing bracket followed by a double quote, so that pair
    // must not occur inside the JSON. Text that is not valid JSON makes parse throw.
    return json::parse(R"({"name": "Entry", "components": [
      {"type": "RectTransform", "sizeDelta": [0, 96]}, {"type": "Image", "color": "#28304a"}],
      "children": [
        {"name": "txt_Name", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5],
          "anchoredPosition": [20, 10], "size": [380, 44]},
          {"type": "RichText", "text": "商品 <color=#ffd23f>×1</color>", "fontSize": 30, "alignment": "MiddleLeft"}]},
        {"name": "txt_Price", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5],
          "anchoredPosition": [20, -26], "size": [300, 32]},
          {"type": "Text", "text": "120金", "fontSize": 24, "alignment": "MiddleLeft"}]},
        {"name": "btn_Buy", "components": [{"type": "RectTransform", "anchor": [1, 0.5], "pivot": [1, 0.5],
          "anchoredPosition": [-14, 0], "size": [140, 60]}, {"type": "Image", "color": "#e08e2b"}, {"type": "Button"}],
         "children": [{"name": "Text", "components": [{"type": "RectTransform", "stretch": true},
           {"type": "Text", "text": "购买", "fontSize": 28, "alignment": "MiddleCenter"}]}]}]})");
}

// A scene with its UI system and an empty canvas. The order of the members matters: ui is
// initialised from *scene, so scene has to be declared first.
struct World {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    UiSystem* ui = &UiSystem::For(*scene);
    GameObject* canvas = nullptr;
    World() {
        canvas = scene->CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
    }
};

void BuildShopList(benchmark::State& state) {
    Init();
    World w;
    for (auto _ : state) {
        Shop shop{w.scene.get(), w.canvas};
        shop.BuildFrame();
        for (int i = 0; i < 60; ++i) shop.AddEntry(i);
        w.ui->Layout(*w.scene);
        // Clearing up is kept out of the time, and each iteration starts again from the bare
        // canvas.
        state.PauseTiming();
        w.scene->DestroyImmediate(shop.panel);
        w.scene->Step(0);  // frees what was destroyed
        state.ResumeTiming();
    }
}
BENCHMARK(BuildShopList)->Unit(benchmark::kMicrosecond);

void BuildShopListFromTemplate(benchmark::State& state) {
    Init();
    World w;
    // Parsed once before the loop, so the benchmark measures creating objects from the template
    // and not reading JSON.
    auto entry = EntryTemplate();
    for (auto _ : state) {
        Shop shop{w.scene.get(), w.canvas};
        shop.BuildFrame();
        for (int i = 0; i < 60; ++i) InstantiateJson(entry, &shop.content->transform());
        w.ui->Layout(*w.scene);
        state.PauseTiming();
        w.scene->DestroyImmediate(shop.panel);
        w.scene->Step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BuildShopListFromTemplate)->Unit(benchmark::kMicrosecond);

// The common body of the three drawing benchmarks. device picks between real drawing and the
// painter that draws nothing; scrolling moves the list before each frame. Building the panel and
// warming the labels happen before the loop and are not timed.
void DrawFrames(benchmark::State& state, bool device, bool scrolling) {
    Init();
    World w;
    Shop shop{w.scene.get(), w.canvas};
    shop.BuildFrame();
    for (int i = 0; i < 60; ++i) shop.AddEntry(i);
    auto dev = RenderDevice::CreateOffscreen();
    DevicePainter painter(*dev);
    NullUiPainter null;
    // The painters have different types, so one is cast to the base class to give the conditional
    // a common type. p then refers to the chosen painter itself, not to a copy.
    UiPainter& p = device ? static_cast<UiPainter&>(painter) : null;
    // Warm up: every label of the list rasterised once (the list scrolled end to end).
    for (float v = 1; v >= 0; v -= 0.05f) {
        // Laid out before the position is set, since that position is a fraction of the content's
        // height.
        w.ui->Layout(*w.scene);
        shop.scroll->SetVerticalNormalizedPosition(v);
        w.ui->DrawAll(*w.scene, p);
    }
    // The warm-up leaves the list near its lower end; 1 is the top, where the measured frames
    // begin.
    shop.scroll->SetVerticalNormalizedPosition(1);
    float dir = -1;
    for (auto _ : state) {
        if (scrolling) {
            // dir is the way the normalised position moves: -1 is down the list, which is a scroll
            // of +37. The test after the move turns the direction round at either end, so the list
            // goes back and forth for as long as the loop runs.
            shop.scroll->ScrollBy({0, 37 * -dir});
            float v = shop.scroll->verticalNormalizedPosition();
            if (v <= 0 || v >= 1) dir = -dir;
        }
        // Clearing and presenting belong to the device, so the run without one measures the
        // toolkit alone.
        if (device) dev->Clear({0, 0, 0, 1});
        w.ui->DrawAll(*w.scene, p);
        if (device) dev->Present();
    }
    state.counters["drawCalls"] = device ? dev->drawCalls() : null.quads / std::max<double>(1, state.iterations());
}
void DrawShopList(benchmark::State& s) { DrawFrames(s, true, false); }
// Set against DrawShopList, this shows how much of a frame is spent in the device.
void DrawShopListUiOnly(benchmark::State& s) { DrawFrames(s, false, false); }
void DrawShopListScrolling(benchmark::State& s) { DrawFrames(s, true, true); }
BENCHMARK(DrawShopList)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawShopListUiOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawShopListScrolling)->Unit(benchmark::kMicrosecond);

void FirstFrame(benchmark::State& state) {
    Init();
    for (auto _ : state) {
        state.PauseTiming();
        TextCache::Get().Clear();  // fonts closed: the first frame opens them again
        {
            // The scene, device and painter are made while the clock is stopped. The braces end
            // their lives before the timer resumes below, so neither making nor destroying them is
            // counted.
            World w;
            auto dev = RenderDevice::CreateOffscreen();
            DevicePainter painter(*dev);
            state.ResumeTiming();
            Shop shop{w.scene.get(), w.canvas};
            shop.BuildFrame();
            for (int i = 0; i < 60; ++i) shop.AddEntry(i);
            dev->Clear({0, 0, 0, 1});
            // No separate Layout call is needed before this: laying out the new panel is part of
            // the drawing and falls inside the measured time.
            w.ui->DrawAll(*w.scene, painter);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
// The count is fixed because the library would otherwise add iterations until enough measured time
// had passed, and the unmeasured work around each one would make the run much longer.
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The renderer at the game's sizes, at 720 x 1280:
//  - EngineVsPlain: 300 moving sprites, 300 health bars (two quads each) and 300 cached
//    Chinese labels, through the engine's scene and Renderer versus a plain SDL2 loop drawing
//    the same with the same SDL_Renderer, alternating frame by frame; reports both medians
//    and engine/plain.
//  - TimeToFirstFrame: device, font, sprites and scene made from nothing up to the first frame.
//  - MatchLikeFrame: a screenful of pre-rendered map, 50 monsters with bars, 6 characters,
//    30 buildings and HUD labels.
// Off-screen software renderer by default; SNOOZE_BENCH_WINDOW=1 draws into a window
// (e.g. under xvfb-run) without vsync.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticLayer.h"
#include "engine/render/TextCache.h"
#include "engine/time/Time.h"

namespace {
using Clock = std::chrono::steady_clock;

const char* kMonster = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<circle cx="32" cy="32" r="28" fill="#7c3aed" stroke="#2e1065" stroke-width="4"/></svg>)";
const char* kTile = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<rect width="64" height="64" fill="#334155"/><rect x="2" y="2" width="60" height="60" fill="#475569"/></svg>)";
const char* kBuilding = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="96">
<rect x="4" y="4" width="56" height="88" rx="8" fill="#8b5a2b"/></svg>)";

// Only the first character is looked at, so "1" and "10" both turn the window on; an unset
// variable gives null and leaves it off.
bool WindowMode() {
    const char* w = std::getenv("SNOOZE_BENCH_WINDOW");
    return w && *w == '1';
}

// Kept across calls: the benchmark library may run a function several times to settle its
// iteration count, and each run makes a new device on this same window.
SDL_Window* g_window = nullptr;
// Falls back to the off-screen device when the window's device can't be made. The labels at the
// end of the benchmarks therefore ask the device for its kind instead of asking WindowMode().
std::unique_ptr<eng::RenderDevice> MakeDevice() {
    if (WindowMode()) {
        if (!g_window) {
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            // 450 x 800 keeps the 9:16 shape of 720 x 1280.
            g_window = SDL_CreateWindow("render bench", 0, 0, 450, 800, SDL_WINDOW_ALLOW_HIGHDPI);
        }
        if (auto d = eng::RenderDevice::CreateForWindow(g_window, false)) return d;
    }
    return eng::RenderDevice::CreateOffscreen();
}

// Each benchmark calls this first, because a filter can run any of them alone.
void Setup() {
    eng::Log::SetConsole(false);
    eng::AssetStore::Get().SetRoot(SNOOZE_BENCH_ASSETS);
    eng::RegisterEngineComponents();
}

// Moves its object on a Lissajous path across the screen.
struct Mover : eng::Component {
    float phase = 0;
    void Update() override {
        float t = static_cast<float>(eng::Time::TimeSinceStart()) + phase;
        // The centre stays within 5 units sideways and 9 up or down. With orthographicSize 10 the
        // view reaches 5.625 and 10, so a one-unit sprite never leaves the screen and the drawing
        // load stays even. The phase shifts both the time and the angles, which spreads the movers
        // out. plainFrame repeats this formula; change both together.
        transform().SetPosition({5.f * std::sin(t * 0.7f + phase), 9.f * std::cos(t * 0.5f + phase * 1.3f)});
    }
};

// t points into the scene, so a Bar is good only while its object lives. hp is a share from 0 to
// 1.
struct Bar {
    eng::Transform* t;
    float hp;
};

// Health bars and labels over the movers, as a screen-space layer (as the UI draws them).
void AddOverlay(eng::Renderer& r, eng::Camera* cam, std::vector<Bar>* bars, std::vector<std::string>* labels) {
    // The layer keeps bare pointers and reads them at each draw: the camera and both vectors must
    // outlive the last scene.Step.
    r.AddLayer("bars", 100, [cam, bars, labels](eng::RenderDevice& d, eng::Scene&) {
        for (size_t i = 0; i < bars->size(); ++i) {
            eng::Vec2 p = cam->WorldToScreenPoint((*bars)[i].t->position());
            d.FillRect({p.x - 30, p.y - 44, 60, 8}, {0.1f, 0.1f, 0.1f, 0.9f});
            // One pixel inside the dark bar on each side, so a full bar is 58 wide and hp 0.7
            // gives 40.6.
            d.FillRect({p.x - 29, p.y - 43, 58 * (*bars)[i].hp, 6}, {0.9f, 0.2f, 0.2f, 1});
            // There may be fewer labels than bars; an empty list draws bars alone.
            if (i < labels->size())
                eng::TextCache::Get().Draw(d, (*labels)[i], 20, {p.x, p.y + 44}, eng::Color::White());
        }
    });
}

std::vector<std::string> Labels(int n) {
    std::vector<std::string> out;
    // The number makes each text different, so the labels can't all share one picture.
    for (int i = 0; i < n; ++i) out.push_back(fmt::format("夜晚怪物{}", i));
    return out;
}

// Works on a copy, so the caller's samples keep their order. With an even count it takes the upper
// of the two middle values: of four, the third. No samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_EngineVsPlain(benchmark::State& state) {
    Setup();
    const int n = 300;
    auto device = MakeDevice();
    // The device is moved into the renderer below; this pointer is how the plain loop still
    // reaches it.
    eng::RenderDevice* dev = device.get();
    // The cache is shared by the whole program, so labels left by an earlier run are dropped
    // first.
    eng::TextCache::Get().Clear();
    auto sprite = eng::Sprite::FromMemory(kMonster, true);
    auto labels = Labels(n);

    // The engine's way.
    eng::Scene scene;
    eng::Renderer* renderer = eng::InstallRenderer(scene, std::move(device));
    renderer->skipUnchangedFrames = false;  // what is measured is the drawing, so every frame is drawn
    auto* cam = scene.CreateGameObject("cam")->AddComponent<eng::Camera>();
    cam->orthographicSize = 10;
    std::vector<Bar> bars;
    for (int i = 0; i < n; ++i) {
        auto* go = scene.CreateGameObject("m");
        auto* sr = go->AddComponent<eng::SpriteRenderer>();
        sr->sprite = sprite;
        // Seven interleaved orders, so creation order is not drawing order and sorting has work to
        // do. plainFrame uses the same i % 7.
        sr->sortingOrder = i % 7;
        go->AddComponent<Mover>()->phase = i * 0.37f;
        // Runs from 0.3 to 0.93 in steps of 0.07; the plain loop reads the same values.
        bars.push_back({&go->transform(), 0.3f + 0.7f * (i % 10) / 10.f});
    }
    AddOverlay(*renderer, cam, &bars, &labels);

    // The plain way: positions in an array, the same SDL calls, the same SDL_Renderer.
    SDL_Renderer* sdl = dev->sdl();
    // Textures are fetched once, before the timed frames. The plain loop then indexes arrays,
    // while the overlay asks the TextCache for each label in each frame, and that cost is part of
    // the ratio.
    SDL_Texture* tex = sprite->texture->Acquire(*dev);
    std::vector<SDL_Texture*> labelTex;
    std::vector<SDL_FPoint> labelSize;
    for (auto& l : labels) {
        auto t = eng::TextCache::Get().Label(l, 20);
        labelTex.push_back(t->Acquire(*dev));
        labelSize.push_back({static_cast<float>(t->width()), static_cast<float>(t->height())});
    }
    // The plain loop's own clock, moved on by the same fixed step as the scene.
    double plainTime = 0;
    auto plainFrame = [&](float dt) {
        plainTime += dt;
        SDL_SetRenderDrawColor(sdl, 25, 25, 30, 255);
        SDL_RenderClear(sdl);
        // 1280 pixels over 2 x 10 world units; it must follow orthographicSize.
        const float ppu = 64;
        std::vector<std::pair<int, int>> order;  // sorted by order, as the engine does
        order.reserve(n);
        // Pairs compare by order first and then by index, so equal orders keep creation order: 0,
        // 7, 14, ... and then 1, 8, 15.
        for (int i = 0; i < n; ++i) order.push_back({i % 7, i});
        std::sort(order.begin(), order.end());
        std::vector<SDL_FPoint> pos(n);
        for (int i = 0; i < n; ++i) {
            float ph = i * 0.37f, t = static_cast<float>(plainTime) + ph;
            float x = 5.f * std::sin(t * 0.7f + ph), y = 9.f * std::cos(t * 0.5f + ph * 1.3f);
            // (360, 640) is the middle of the screen, and y is subtracted because screen y grows
            // downwards. A mover at (0, 9) lands at (360, 64).
            pos[i] = {360 + x * ppu, 640 - y * ppu};
        }
        for (auto [o, i] : order) {
            SDL_FRect d{pos[i].x - 32, pos[i].y - 32, 64, 64};
            // SDL keeps these modulations on the texture, which the engine draws with too, so they
            // are set again before each copy.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_RenderCopyF(sdl, tex, nullptr, &d);
        }
        for (int i = 0; i < n; ++i) {
            SDL_FRect a{pos[i].x - 30, pos[i].y - 44, 60, 8};
            // The overlay's colours as bytes: 0.1 x 255 rounds to 26 and 0.9 x 255 to 230.
            SDL_SetRenderDrawColor(sdl, 26, 26, 26, 230);
            SDL_RenderFillRectF(sdl, &a);
            SDL_FRect b{pos[i].x - 29, pos[i].y - 43, 58 * bars[i].hp, 6};
            SDL_SetRenderDrawColor(sdl, 230, 51, 51, 255);
            SDL_RenderFillRectF(sdl, &b);
            // Centred by hand on the point 44 pixels below the mover.
            SDL_FRect l{pos[i].x - labelSize[i].x / 2, pos[i].y + 44 - labelSize[i].y / 2, labelSize[i].x,
                        labelSize[i].y};
            SDL_SetTextureColorMod(labelTex[i], 255, 255, 255);
            SDL_SetTextureAlphaMod(labelTex[i], 255);
            SDL_RenderCopyF(sdl, labelTex[i], nullptr, &l);
        }
        if (dev->kind() == eng::RenderDevice::Kind::Window) SDL_RenderPresent(sdl);
    };

    scene.Step(1.f / 60);  // warm: labels rendered into the cache, textures uploaded
    plainFrame(1.f / 60);
    std::vector<double> engineMs, plainMs;
    for (auto _ : state) {
        // t1 ends the engine's frame and starts the plain one, so both run under nearly the same
        // machine load. The library's own time covers the two together; only the counters tell
        // them apart.
        auto t0 = Clock::now();
        scene.Step(1.f / 60);
        auto t1 = Clock::now();
        plainFrame(1.f / 60);
        auto t2 = Clock::now();
        engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        plainMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    double e = Median(engineMs), p = Median(plainMs);
    state.counters["engine_ms"] = e;
    state.counters["plain_ms"] = p;
    // Above 1 the engine is slower: 3 ms against 2 ms gives 1.5. A zero plain median reports 0
    // instead of dividing by it.
    state.counters["ratio"] = p > 0 ? e / p : 0;
    state.counters["draws"] = renderer->lastDrawCalls();
    state.SetLabel(dev->kind() == eng::RenderDevice::Kind::Window ? "window" : "offscreen software");
}
BENCHMARK(BM_EngineVsPlain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TimeToFirstFrame(benchmark::State& state) {
    Setup();
    auto labels = Labels(300);
    for (auto _ : state) {
        auto t0 = Clock::now();
        // Inside the timed part, so each iteration pays for rendering its labels again.
        eng::TextCache::Get().Clear();
        eng::Scene scene;
        eng::Renderer* r = eng::InstallRenderer(scene, MakeDevice());
        r->skipUnchangedFrames = false;
        auto sprite = eng::Sprite::FromMemory(kMonster, true);
        auto* cam = scene.CreateGameObject("cam")->AddComponent<eng::Camera>();
        cam->orthographicSize = 10;
        std::vector<Bar> bars;
        for (int i = 0; i < 300; ++i) {
            auto* go = scene.CreateGameObject("m");
            go->AddComponent<eng::SpriteRenderer>()->sprite = sprite;
            go->AddComponent<Mover>()->phase = i * 0.37f;
            bars.push_back({&go->transform(), 0.5f});
        }
        AddOverlay(*r, cam, &bars, &labels);
        scene.Step(1.f / 60);
        // Taken before the scene goes out of scope, so tearing it down is not counted. The library
        // expects seconds here.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
// Without UseManualTime the times set above would be ignored.
BENCHMARK(BM_TimeToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MatchLikeFrame(benchmark::State& state) {
    Setup();
    eng::TextCache::Get().Clear();
    eng::Scene scene;
    eng::Renderer* r = eng::InstallRenderer(scene, MakeDevice());
    r->skipUnchangedFrames = false;
    auto tile = eng::Sprite::FromMemory(kTile, true), monster = eng::Sprite::FromMemory(kMonster, true),
         building = eng::Sprite::FromMemory(kBuilding, true);
    auto* cam = scene.CreateGameObject("cam")->AddComponent<eng::Camera>();
    cam->orthographicSize = 10;  // 11.25 x 20 tiles on screen
    auto* map = scene.CreateGameObject("Map");
    // Far below the buildings at 0 and the monsters at 5, so the map lies under them.
    map->AddComponent<eng::StaticLayer>()->sortingOrder = -100;
    for (int row = 0; row < 46; ++row)
        for (int c = 0; c < 41; ++c) {
            auto* t = scene.CreateGameObject("tile", &map->transform());
            // Columns run from -20 to 20 and rows from -23 to 22, 1,886 tiles in all, far more
            // than the view shows.
            t->transform().SetPosition({c - 20.f, row - 23.f});
            t->AddComponent<eng::SpriteRenderer>()->sprite = tile;
        }
    std::vector<Bar> bars;
    auto add = [&](const std::shared_ptr<eng::Sprite>& s, int order, bool moves, bool bar, float phase) {
        auto* go = scene.CreateGameObject("thing");
        // Scatters things without random numbers, the same in each run: x falls in [-5, 5) and y
        // in [-9, 9). Phase 1.7 gives (0.27, 3.41). A Mover replaces this place at its first
        // Update.
        go->transform().SetPosition({std::fmod(phase * 3.1f, 10.f) - 5, std::fmod(phase * 7.3f, 18.f) - 9});
        auto* sr = go->AddComponent<eng::SpriteRenderer>();
        sr->sprite = s;
        sr->sortingOrder = order;
        if (moves) go->AddComponent<Mover>()->phase = phase;
        if (bar) bars.push_back({&go->transform(), 0.7f});
    };
    for (int i = 0; i < 30; ++i) add(building, 0, false, false, i * 1.7f);
    for (int i = 0; i < 50; ++i) add(monster, 5, true, true, i * 0.61f);
    // The characters borrow the monster's picture, one order higher so that they are drawn over
    // the monsters.
    for (int i = 0; i < 6; ++i) add(monster, 6, true, true, i * 2.3f);
    // Must stay alive while the scene steps, since the overlay holds its address.
    std::vector<std::string> none;
    AddOverlay(*r, cam, &bars, &none);
    // 200 puts the HUD over the bars at 100. Its places are fixed pixels of the 720 x 1280 screen.
    r->AddLayer("hud", 200, [](eng::RenderDevice& d, eng::Scene&) {
        auto& text = eng::TextCache::Get();
        d.FillRect({0, 0, 720, 110}, {0, 0, 0, 0.5f});
        text.Draw(d, "第 3 波", 40, {360, 40}, eng::Color::White());
        text.Draw(d, "金币 1200", 28, {120, 90}, {1, 0.85f, 0.2f, 1});
        text.Draw(d, "电量 35", 28, {600, 90}, {0.4f, 0.9f, 1, 1});
        // Six captions 120 apart, from x = 60 to 660, one in the middle of each sixth of the
        // width.
        for (int i = 0; i < 6; ++i)
            text.Draw(d, fmt::format("建造{}", i + 1), 24, {60.f + i * 120, 1230}, eng::Color::White());
    });
    scene.Step(1.f / 60);  // bakes the map
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.Step(1.f / 60);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // One slow frame hardly moves the median, whereas it would raise the mean time that the
    // library prints.
    state.counters["median_ms"] = Median(ms);
    state.counters["draws"] = r->lastDrawCalls();
    state.SetLabel(r->device().kind() == eng::RenderDevice::Kind::Window ? "window" : "offscreen software");
}
BENCHMARK(BM_MatchLikeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

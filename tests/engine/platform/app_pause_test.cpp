// A window that loses the focus pauses the app: the scene stops stepping, the screen is drawn
// once (for the paused overlay) and the app sleeps until an event comes, instead of redrawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "kit/TestWorld.h"

namespace {

TEST(AppPause, APausedWindowDrawsOnceThenSleepsUntilAnEventComes) {
    testkit::ResetRun(1);
    eng::AppConfig config;  // windowed, on SDL's dummy video driver
    eng::App app(config);
    ASSERT_TRUE(app.Init()) << SDL_GetError();
    eng::Renderer* renderer = eng::InstallRenderer(app, false);
    ASSERT_NE(renderer, nullptr);
    int drawn = 0;
    renderer->AddLayer("count", 0, [&drawn](eng::RenderDevice&, eng::Scene&) { ++drawn; });
    app.RunFrame();
    ASSERT_EQ(drawn, 1);

    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    const float before = eng::Time::TimeSinceStart();
    // Someone says something 300 ms later: the paused frames sleep until then.
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    });
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(290)) {
        app.RunFrame();
        ++frames;
    }
    later.join();
    app.RunFrame();
    EXPECT_TRUE(app.paused());
    EXPECT_LE(frames, 2) << "a paused frame waits for an event";
    EXPECT_EQ(drawn, 2) << "drawn once when the pause began";
    EXPECT_EQ(app.pausedRedraws(), 1);
    EXPECT_FLOAT_EQ(eng::Time::TimeSinceStart(), before) << "the game holds";

    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&gained);
    app.RunFrame();
    EXPECT_FALSE(app.paused());
    EXPECT_EQ(drawn, 3) << "back to a frame a frame";
    testkit::EndRun();
}

}  // namespace

#include "engine/app/App.h"

#include <algorithm>
#include <csignal>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"

namespace eng {
namespace {
App* g_current = nullptr;
}

App::App(AppConfig config) : config_(std::move(config)), scene_(std::make_unique<Scene>()) {
    g_current = this;
    Screen::SetApp(LogicalSize());
}

App::~App() {
    scene_.reset();  // components may still talk to the window while they go
    if (g_current == this) {
        g_current = nullptr;
        Screen::SetApp(std::nullopt);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 App::LogicalSize() const {
    return {static_cast<float>(config_.logicalWidth), static_cast<float>(config_.logicalHeight)};
}

App* App::Current() { return g_current; }

namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int sig) { g_stopSignal = sig; }
}  // namespace

int App::StopSignal() { return g_stopSignal; }

bool App::Init() {
    if (config_.headless) {
        // No event loop reads SDL's quit event here: SIGINT and SIGTERM end the run at the next
        // frame instead (SDL is told to leave them alone when a subsystem starts later).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        g_stopSignal = 0;
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        return true;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("cannot start the video system: {}", SDL_GetError());
        return false;
    }
    sdlVideo_ = true;
    window_ =
        SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.windowWidth,
                         config_.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error("cannot open the window: {}", SDL_GetError());
        return false;
    }
    if (g_current == this) Screen::SetApp(LogicalSize(), window_);
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void App::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.push_back(std::move(listener));
}

void App::SetPaused(bool on) {
    if (paused_ == on) return;
    paused_ = on;
    redrawPaused_ = on;
    if (on && onPause) onPause();
    if (!on && onResume) onResume();
    lastCounter_ = SDL_GetPerformanceCounter();  // no catch-up after a pause
}

void App::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: redrawPaused_ = paused_; break;
            default: break;
        }
    }
    if (e.type == SDL_APP_WILLENTERBACKGROUND) SetPaused(true);
    if (e.type == SDL_APP_DIDENTERFOREGROUND) SetPaused(false);
    for (auto& l : listeners_) l(e);
}

void App::PausedFrame() {
    if (redrawPaused_) {
        redrawPaused_ = false;
        ++pausedRedraws_;
        scene_->RenderOnly();
    }
    if (config_.headless) return;  // nothing to wait for: the frames keep counting toward runSeconds
#ifndef __EMSCRIPTEN__             // a page must not block: the browser calls the next frame when it has one
    // A paused game neither steps nor draws: it sleeps until the window or the user says something
    // (the timeout only bounds how long a quit from elsewhere may wait).
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 1000)) {
        HandleEvent(e);
        while (SDL_PollEvent(&e)) HandleEvent(e);
    }
#endif
}

bool App::RunFrame() {
    if (quit_) return false;
    if (config_.headless) {
        if (g_stopSignal) {
            Log::Warning("stopped by signal {} after {:.2f} s of game time", static_cast<int>(g_stopSignal), elapsed_);
            quit_ = true;
            return false;
        }
        if (paused_) PausedFrame();
        else scene_->Step(config_.headlessFrameTime);
        elapsed_ += config_.headlessFrameTime;
        if (config_.runSeconds >= 0 && elapsed_ + 1e-9 >= config_.runSeconds) quit_ = true;
        return !quit_;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
#ifdef __EMSCRIPTEN__
        if (!touchMouse_.Pass(e)) continue;  // a browser's mouse copy of a tap
#endif
        HandleEvent(e);
    }
    if (quit_) return false;
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    if (paused_) {
        PausedFrame();
        return !quit_;
    }
    dt = std::min(dt, 0.25);  // a long stall is not a jump in game time
    if (config_.windowedFixedFrameTime > 0) dt = config_.windowedFixedFrameTime;
    scene_->Step(static_cast<float>(dt));
    elapsed_ += dt;
    if (config_.runSeconds >= 0 && elapsed_ >= config_.runSeconds) quit_ = true;
    if (config_.fpsCap > 0) {
        double frameBudget = 1.0 / config_.fpsCap;
        double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < frameBudget) SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000.0));
    }
    return !quit_;
}

int App::Run() {
    while (RunFrame()) {
    }
    return 0;
}

}  // namespace eng

#pragma once
// The app loop. One frame function per frame (RunFrame), so a browser build can call it
// from its own main loop. Windowed: SDL2 window and events, real frame time, a frame cap.
// Headless: no window, a fixed frame time, optionally a fixed number of seconds.
// Paused (focus lost, minimised): the scene does not step; the screen is drawn once (the game's
// paused overlay, see engine/render/PauseOverlay.h) and the app sleeps until an event comes.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/TouchMouseFilter.h"
#include "engine/scene/Scene.h"

namespace eng {

struct AppConfig {
    std::string title = "Snooze Siege";
    bool headless = false;
    float headlessFrameTime = 1.f / 60.f;  ///< seconds of game time per headless frame
    double runSeconds = -1;                ///< stop after this much frame time (< 0: run until quit)
    int fpsCap = 60;                       ///< windowed: frames per second at most (0: no cap)
    /// Windowed: > 0 steps every frame by this much game time instead of the measured frame time
    /// (a seeded replay shown in a window plays exactly as it did headless).
    float windowedFixedFrameTime = 0;
    int logicalWidth = 720, logicalHeight = 1280;
    int windowWidth = 450, windowHeight = 800;  ///< initial window size in screen points
};

class App {
public:
    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// The running app (nullptr when none), for engine modules that need the window.
    static App* Current();

    /// Opens the window (windowed) or prepares the headless loop. False when the window
    /// cannot be opened; the caller may fall back to headless.
    bool Init();
    /// One frame: events, the scene's step, pacing. False once the app should stop.
    bool RunFrame();
    /// RunFrame until it returns false. Returns the exit status.
    int Run();
    void Quit() { quit_ = true; }
    /// The signal (SIGINT, SIGTERM) that ended a headless run at a frame's start, or 0.
    static int StopSignal();

    Scene& scene() { return *scene_; }
    const AppConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }
    SDL_Window* window() const { return window_; }
    bool paused() const { return paused_; }
    double elapsed() const { return elapsed_; }

    /// Every SDL event of a frame reaches these before the scene steps (input, UI ...).
    void AddEventListener(std::function<void(const SDL_Event&)> listener);
    /// Handles one event as if the window had sent it: the pause rules, then every listener.
    /// Tests and bots feed their touches, keys and focus changes through here (headless too).
    void Dispatch(const SDL_Event& e) { HandleEvent(e); }
    /// Called when the window is minimised or loses focus (the game saves here), and on return.
    std::function<void()> onPause, onResume;

    /// Frames drawn while paused (one when the pause begins, then only when the window asks).
    long pausedRedraws() const { return pausedRedraws_; }

private:
    void HandleEvent(const SDL_Event& e);
    Vec2 LogicalSize() const;
    void SetPaused(bool on);
    /// One paused frame: draw when needed (the overlay), then sleep until an event comes.
    void PausedFrame();

    AppConfig config_;
    std::unique_ptr<Scene> scene_;
    SDL_Window* window_ = nullptr;
    bool sdlVideo_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool redrawPaused_ = false;  // the paused screen needs drawing (pause began, window exposed)
    long pausedRedraws_ = 0;
    double elapsed_ = 0;
    Uint64 lastCounter_ = 0;
    std::vector<std::function<void(const SDL_Event&)>> listeners_;
    TouchMouseFilter touchMouse_;  // used by the browser build, whose taps come with mouse copies
};

}  // namespace eng

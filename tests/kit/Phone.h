#pragma once
// Phone: the game's real app loop in a test, as a player's phone runs it. A headless eng::App
// (fixed frame time) with its screen drawn off-screen (720 x 1280) and its input fed with SDL
// events through the app (App::Dispatch -> the app's event listeners -> eng::Input -> the pointer
// routing), so a test touches, clicks, types and looks at the screen the way a player does.
// See tests/kit/README.md.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Math.h"

namespace testkit {

/// One RGBA pixel of a screenshot.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    int Luma() const { return (299 * r + 587 * g + 114 * b) / 1000; }
};

/// A frame read back from the screen (720 x 1280 logical pixels, origin top-left).
class Screenshot {
public:
    explicit Screenshot(SDL_Surface* owned = nullptr) : surface_(owned, SDL_FreeSurface) {}
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    /// The pixel at (x, y); a transparent black one outside the frame.
    Pixel At(int x, int y) const;
    Pixel At(eng::Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    /// Pixels in the rectangle [x, x + w) x [y, y + h) that pass `test`.
    int Count(int x, int y, int w, int h, const std::function<bool(Pixel)>& test) const;
    /// Mean brightness (0..255) of a rectangle.
    double MeanLuma(int x, int y, int w, int h) const;
    /// Saves it as PNG (to look at it after a failure).
    bool Save(const std::string& path) const;

private:
    std::shared_ptr<SDL_Surface> surface_;
};

class Phone {
public:
    /// A fresh run: log captured, clock reset, random source seeded, the shipped assets as the
    /// asset root, the engine's and the game's components registered; then the app, its
    /// off-screen renderer, the UI systems and the input listening to the app's events, and
    /// the game's paused screen.
    explicit Phone(float frameTime = 1.f / 60.f, uint64_t seed = 1);
    ~Phone();
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;

    eng::App& app() { return *app_; }
    eng::Scene& scene() { return app_->scene(); }
    eng::Renderer& renderer() { return *renderer_; }
    float frameTime() const { return frameTime_; }

    /// Runs frames of the app (RunFrame: events already dispatched, the scene's step, drawing).
    void Step(int frames = 1);
    void StepSeconds(float seconds);
    /// Steps until `done` or `seconds` of game time have passed; returns done().
    bool StepUntil(const std::function<bool()>& done, float seconds);

    // Fingers: SDL finger events in screen pixels (the 720 x 1280 screen). Each takes effect at
    // the next frame, as on the device. `finger` is the test's name for it (0, 1, ...).
    void FingerDown(int finger, eng::Vec2 at);
    void FingerMove(int finger, eng::Vec2 to);
    void FingerUp(int finger);
    /// Down at `from`, then one move a frame for `frames` frames, evenly to `to`. The finger
    /// stays down at `to` (FingerUp lifts it).
    void Drag(int finger, eng::Vec2 from, eng::Vec2 to, int frames);
    /// A player's tap: once the screen has settled (a screen that has just come or gone takes
    /// no tap for a moment: Settle), down, a frame, up, a frame.
    void Tap(eng::Vec2 at, int finger = 0);
    /// The same tap at once, however fresh the screen (double taps, impatient fingers).
    void TapNow(eng::Vec2 at, int finger = 0);
    /// Steps until no screen holds taps back (at most a second of game time).
    void Settle();
    /// Where a finger is (its last position).
    eng::Vec2 FingerAt(int finger) const;

    // The mouse's left button and the keyboard, as SDL reports them.
    void MouseDown(eng::Vec2 at);
    void MouseMove(eng::Vec2 to);
    void MouseUp(eng::Vec2 at);
    void KeyDown(eng::Key key);
    void KeyUp(eng::Key key);
    /// The window losing and getting back the focus (the app pauses and resumes).
    void FocusLost();
    void FocusGained();

    /// The last drawn frame.
    Screenshot Screen();
    /// A world point on the screen through the main camera (NaN-free: (-1, -1) without one).
    static eng::Vec2 WorldToScreen(eng::Vec2 world);

private:
    void Send(const SDL_Event& e) { app_->Dispatch(e); }
    void Finger(Uint32 type, int finger, eng::Vec2 at);
    float frameTime_;
    std::unique_ptr<eng::App> app_;
    eng::Renderer* renderer_ = nullptr;
    eng::Vec2 fingers_[16];
};

}  // namespace testkit

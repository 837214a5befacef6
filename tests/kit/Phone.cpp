/*
 * Runs the whole game without a window and plays it as a person with a phone would, by sending
 * made-up SDL events and reading pixels back from captured frames. The constructor builds the app,
 * renderer and interface; after that, time passes only when a test steps frames. Single touch,
 * mouse, key and focus calls just deliver an event, so a step must follow before its effect on a
 * frame can be seen, while taps and drags step by themselves. Screenshots are read pixel by pixel,
 * and the region measures rest on that one reader.
 */
#include "Phone.h"

#include <SDL_image.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"

namespace testkit {

// Screenshot ---------------------------------------------------------------------------------

Pixel Screenshot::At(int x, int y) const {
    SDL_Surface* s = surface_.get();
    // A missing picture or a place outside it gives a default Pixel, so callers may pass regions
    // that overlap the edge.
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // Rows are pitch bytes apart, which may be more than width x 4. With a pitch of 2880, pixel
    // (10, 2) starts at byte 2 x 2880 + 40 = 5800.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
    Pixel p;
    SDL_GetRGBA(value, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

// Places outside the picture are tested as default pixels, so a test that accepts those counts
// them too.
int Screenshot::Count(int x, int y, int w, int h, const std::function<bool(Pixel)>& test) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (test(At(i, j))) ++n;
    return n;
}

double Screenshot::MeanLuma(int x, int y, int w, int h) const {
    if (w <= 0 || h <= 0) return 0;
    double sum = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) sum += At(i, j).Luma();
    // Divides by the full area asked for, including any part outside the picture.
    return sum / (static_cast<double>(w) * h);
}

bool Screenshot::Save(const std::string& path) const {
    return surface_ && IMG_SavePNG(surface_.get(), path.c_str()) == 0;
}

// Phone --------------------------------------------------------------------------------------

Phone::Phone(float frameTime, uint64_t seed) : frameTime_(frameTime) {
    // The run is reset before anything of the game exists, so that start-up already uses the seed.
    ResetRun(seed);
    game::RegisterGameComponents();
    eng::AppConfig config;
    config.headless = true;
    config.headlessFrameTime = frameTime;
    app_ = std::make_unique<eng::App>(config);
    app_->Init();
    renderer_ = eng::InstallRenderer(*app_);
    game::InstallPausedScreen(*renderer_, *app_);
    eng::InstallUi(app_->scene());
    eng::Input::Of(app_->scene()).Attach(*app_);
}

Phone::~Phone() {
    // Destroyed by hand, because a member would otherwise outlive this body and the app would
    // close only after EndRun.
    app_.reset();
    EndRun();
}

void Phone::Step(int frames) {
    for (int i = 0; i < frames; ++i) app_->RunFrame();
}

// Rounds up to whole frames. The small subtraction absorbs float error: at 1/60 s a frame, 0.5 s
// that comes out as 30.000002 stays 30 frames, not 31.
void Phone::StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4))); }

bool Phone::StepUntil(const std::function<bool()>& done, float seconds) {
    // The condition is checked before each frame, so one that already holds costs no time. It is
    // asked once more after the loop, which lets the last frame count; it should therefore have no
    // side effects.
    for (float t = 0; t < seconds && !done(); t += frameTime_) Step();
    return done();
}

void Phone::Finger(Uint32 type, int finger, eng::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = 1;  // a touch screen (not the mouse's SDL_MOUSE_TOUCHID)
    e.tfinger.fingerId = 100 + finger;
    // SDL touch positions are fractions of the screen: x = 360 on a width of 720 becomes 0.5.
    // Mouse events below carry pixels instead.
    e.tfinger.x = at.x / static_cast<float>(app_->config().logicalWidth);
    e.tfinger.y = at.y / static_cast<float>(app_->config().logicalHeight);
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.f : 1.f;
    // Remembered so that FingerUp can lift where the finger last was. Numbers outside 0 to 15 are
    // not kept and lift at a default position.
    if (finger >= 0 && finger < 16) fingers_[finger] = at;
    Send(e);
}

void Phone::FingerDown(int finger, eng::Vec2 at) { Finger(SDL_FINGERDOWN, finger, at); }
void Phone::FingerMove(int finger, eng::Vec2 to) { Finger(SDL_FINGERMOTION, finger, to); }
void Phone::FingerUp(int finger) { Finger(SDL_FINGERUP, finger, FingerAt(finger)); }
eng::Vec2 Phone::FingerAt(int finger) const { return finger >= 0 && finger < 16 ? fingers_[finger] : eng::Vec2{}; }

void Phone::Drag(int finger, eng::Vec2 from, eng::Vec2 to, int frames) {
    FingerDown(finger, from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames to exactly 1, so the last move lands on the target; 4 frames give
        // 0.25, 0.5, 0.75 and 1. The finger stays down afterwards, and the caller must lift it.
        const float k = static_cast<float>(i) / static_cast<float>(frames);
        FingerMove(finger, from + (to - from) * k);
        Step();
    }
}

void Phone::Settle() {
    eng::EventSystem& events = eng::EventSystem::For(scene());
    // Waits at most one second and ignores the outcome, so a tap goes ahead even if the guard is
    // still up.
    StepUntil([&events] { return !events.Guarding(); }, 1.f);
}

void Phone::Tap(eng::Vec2 at, int finger) {
    Settle();
    TapNow(at, finger);
}

// Press and release fall in separate frames, so the game sees the finger held for one frame.
// Unlike Tap, it does not wait for the guard.
void Phone::TapNow(eng::Vec2 at, int finger) {
    FingerDown(finger, at);
    Step();
    FingerUp(finger);
    Step();
}

namespace {
SDL_Event MouseButton(Uint32 type, Uint8 state, eng::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = state;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}
}  // namespace

void Phone::MouseDown(eng::Vec2 at) { Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_PRESSED, at)); }

void Phone::MouseUp(eng::Vec2 at) { Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_RELEASED, at)); }

void Phone::MouseMove(eng::Vec2 to) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The left button is always reported as held, so this is a drag and not a hover.
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<Sint32>(to.x);
    e.motion.y = static_cast<Sint32>(to.y);
    Send(e);
}

namespace {
// SDL spells the modifiers with a space, as in "Left Shift", so they are mapped by hand. Other
// keys rely on KeyName matching SDL's name; one that does not gives SDL_SCANCODE_UNKNOWN.
SDL_Scancode ScancodeOf(eng::Key k) {
    switch (k) {
        case eng::Key::LeftShift: return SDL_SCANCODE_LSHIFT;
        case eng::Key::RightShift: return SDL_SCANCODE_RSHIFT;
        case eng::Key::LeftCtrl: return SDL_SCANCODE_LCTRL;
        case eng::Key::RightCtrl: return SDL_SCANCODE_RCTRL;
        default: return SDL_GetScancodeFromName(std::string(eng::KeyName(k)).c_str());
    }
}
void KeyEvent(eng::App& app, eng::Key k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Only the scancode is filled in; the keycode stays zero, so code that reads keysym.sym would
    // not recognise the key.
    e.key.keysym.scancode = ScancodeOf(k);
    app.Dispatch(e);
}
void WindowEvent(eng::App& app, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    app.Dispatch(e);
}
}  // namespace

void Phone::KeyDown(eng::Key key) { KeyEvent(*app_, key, true); }
void Phone::KeyUp(eng::Key key) { KeyEvent(*app_, key, false); }
void Phone::FocusLost() { WindowEvent(*app_, SDL_WINDOWEVENT_FOCUS_LOST); }
void Phone::FocusGained() { WindowEvent(*app_, SDL_WINDOWEVENT_FOCUS_GAINED); }

Screenshot Phone::Screen() { return Screenshot(renderer_->CaptureFrame()); }

eng::Vec2 Phone::WorldToScreen(eng::Vec2 world) {
    eng::Camera* cam = eng::Camera::Main();
    // Without a main camera the answer lies off the screen, where a screenshot reads a default
    // pixel.
    return cam ? cam->WorldToScreenPoint(world) : eng::Vec2{-1, -1};
}

}  // namespace testkit

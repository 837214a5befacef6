/*
 * Turns SDL, injected and scripted events into one consistent picture of touches and keys per
 * frame. Events queue in pending_ in arrival order and change no touch or key until FrameBegin,
 * which ages the last frame's state, queues the script events now due and runs the queue through
 * Apply. An event that Apply refuses is kept for the next frame, together with later ones for the
 * same touch or key, so a quick press and release show up in separate frames. The static reads
 * look at the active scene's Input.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
// SDL numbers A to Z and 1 to 9 in unbroken runs, so an offset is enough: SDL_SCANCODE_C is 2 past
// SDL_SCANCODE_A and gives Key::C. This needs Key to list them in the same order.
Key FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    switch (sc) {
        // SDL puts 0 after 9, while Key puts Num0 before Num1, so 0 cannot share the offset above.
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        default: return Key::Unknown;
    }
}
}  // namespace

Input& Input::Of(Scene& scene) {
    if (auto* in = scene.GetSystem<Input>()) return *in;
    return *scene.AddSystem<Input>();
}

// Unlike Of, this never adds an Input: without an active scene, or an Input in it, the result is
// nullptr and the static reads come back empty.
Input* Input::Active() {
    Scene* s = Scene::Active();
    return s ? s->GetSystem<Input>() : nullptr;
}

int Input::touchCount() {
    Input* in = Active();
    return in ? static_cast<int>(in->touches_.size()) : 0;
}
Touch Input::GetTouch(int index) {
    Input* in = Active();
    if (!in || index < 0 || index >= static_cast<int>(in->touches_.size())) return {};
    return in->touches_[static_cast<size_t>(index)];
}
// A touch in its Ended frame is still found; the next FrameBegin removes it.
std::optional<Touch> Input::FindTouch(int fingerId) {
    Input* in = Active();
    if (!in) return std::nullopt;
    for (const Touch& t : in->touches_)
        if (t.fingerId == fingerId) return t;
    return std::nullopt;
}
bool Input::GetKey(Key k) {
    Input* in = Active();
    return in && in->key(k);
}
bool Input::GetKeyDown(Key k) {
    Input* in = Active();
    return in && in->keyDown(k);
}
bool Input::GetKeyUp(Key k) {
    Input* in = Active();
    return in && in->keyUp(k);
}

// Feeding ------------------------------------------------------------------------------

void Input::Attach(App& app) {
    window_ = app.window();
    logicalW_ = app.config().logicalWidth;
    logicalH_ = app.config().logicalHeight;
    // The listener captures this, so the Input must exist for as long as the app can call it.
    app.AddEventListener([this](const SDL_Event& e) { HandleEvent(e); });
}

Vec2 Input::FingerToLogical(float nx, float ny) const {
    // SDL gives fingers normalised to the window, or to the renderer's logical viewport once the
    // renderer has a logical size (it rewrites the events): either way, scale by the logical size.
    int w = logicalW_, h = logicalH_;
    if (window_)
        if (SDL_Renderer* r = SDL_GetRenderer(window_)) {
            int lw = 0, lh = 0;
            SDL_RenderGetLogicalSize(r, &lw, &lh);
            // SDL reports 0 x 0 when the renderer has no logical size, and the configured size
            // then stays in use. At 720 x 1280, a finger at (0.5, 0.25) lands on (360, 320).
            if (lw > 0 && lh > 0) w = lw, h = lh;
        }
    return {nx * static_cast<float>(w), ny * static_cast<float>(h)};
}

Vec2 Input::MouseToLogical(int x, int y) const {
    if (!window_) return {static_cast<float>(x), static_cast<float>(y)};
    if (SDL_Renderer* r = SDL_GetRenderer(window_)) {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(r, &lw, &lh);
        if (lw > 0 && lh > 0) return {static_cast<float>(x), static_cast<float>(y)};  // SDL scaled it already
    }
    // Without a renderer logical size the mouse is in window units and is scaled here: in a 360 x
    // 640 window with a 720 x 1280 logical size, (90, 160) becomes (180, 320).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {static_cast<float>(x), static_cast<float>(y)};
    return {static_cast<float>(x) * static_cast<float>(logicalW_) / static_cast<float>(ww),
            static_cast<float>(y) * static_cast<float>(logicalH_) / static_cast<float>(wh)};
}

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, which we read as a mouse
            const SDL_FingerID sdlId = e.tfinger.fingerId;
            auto it = std::find_if(fingerIds_.begin(), fingerIds_.end(), [&](auto& p) { return p.first == sdlId; });
            int id;
            if (it != fingerIds_.end()) {
                id = it->second;
            } else {
                if (e.type != SDL_FINGERDOWN) return;  // a finger we never saw go down
                // Takes the lowest id not in use: with fingers 0, 1 and 2 down, lifting 1 makes
                // the next new finger 1 again.
                id = 0;
                while (std::any_of(fingerIds_.begin(), fingerIds_.end(), [&](auto& p) { return p.second == id; })) ++id;
                fingerIds_.push_back({sdlId, id});
            }
            TouchAction a = e.type == SDL_FINGERDOWN ? TouchAction::Down
                            : e.type == SDL_FINGERUP ? TouchAction::Up
                                                     : TouchAction::Move;
            // Frees the id at once, though the up is only queued. If a new finger takes the same
            // id before the next frame, its down queues behind this up and Apply holds it back
            // until the old touch is gone.
            if (a == TouchAction::Up) std::erase_if(fingerIds_, [&](auto& p) { return p.first == sdlId; });
            InjectTouch(a, id, FingerToLogical(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a finger as a mouse; taking both would count one press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            InjectTouch(mouseDown_ ? TouchAction::Down : TouchAction::Up, kMouseId,
                        MouseToLogical(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, since a hovering mouse is no
            // touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            InjectTouch(TouchAction::Move, kMouseId, MouseToLogical(e.motion.x, e.motion.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            Key k = FromScancode(e.key.keysym.scancode);
            if (k != Key::Unknown) InjectKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        default: break;
    }
}

void Input::InjectTouch(TouchAction action, int fingerId, Vec2 pos) {
    pending_.push_back({false, action, fingerId, pos, Key::Unknown, false});
}
void Input::InjectKey(Key k, bool down) {
    // Key::Count is the size of the key arrays, so as an index it would run past their end.
    if (k == Key::Unknown || k == Key::Count) return;
    pending_.push_back({true, TouchAction::Down, 0, {}, k, down});
}

// Replaces a script already running. Touches and keys that one left down stay down until some
// event releases them.
void Input::Play(InputScript script) {
    script_ = std::move(script);
    scriptNext_ = 0;
    // FrameBegin compares against frame_ before raising it, so script frame 0 falls due in the
    // very next FrameBegin.
    scriptStart_ = frame_;
}
// True once the last event has been queued; that event may still be waiting in pending_ for a
// later frame.
bool Input::scriptDone() const { return !script_ || scriptNext_ >= script_->events().size(); }

// The frame ------------------------------------------------------------------------------

bool Input::Apply(const Raw& r) {
    if (r.isKey) {
        size_t i = Index(r.key);
        if (r.down) {
            // A repeated down is used up without effect, so keyDown is not raised again during one
            // hold.
            if (held_[i]) return true;
            if (up_[i]) return false;  // released this frame: press again next frame
            held_[i] = down_[i] = true;
        } else {
            if (!held_[i]) return true;
            if (down_[i]) return false;  // pressed this frame: let it be seen held for one frame
            held_[i] = false;
            up_[i] = true;
        }
        return true;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == r.id; });
    switch (r.action) {
        case TouchAction::Down: {
            if (r.id == kMouseId && std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
                    return t.fingerId != kMouseId && t.phase != TouchPhase::Ended;
                }))
                return true;  // fingers are down: the mouse is not a touch now
            if (it != touches_.end()) {
                if (it->phase == TouchPhase::Ended) return false;  // lifted this frame: down again next frame
                // A second down without an up between acts as a move, which keeps the original
                // pressPosition.
                return Apply({false, TouchAction::Move, r.id, r.pos, Key::Unknown, false});
            }
            touches_.push_back({r.id, TouchPhase::Began, r.pos, {}, r.pos});
            return true;
        }
        case TouchAction::Move: {
            if (it == touches_.end() || it->phase == TouchPhase::Ended) return true;
            // Moves within one frame add up: going from x 10 to 15 and then to 12 leaves a delta
            // of 5 - 3 = 2.
            it->deltaPosition += r.pos - it->position;
            it->position = r.pos;
            // Began must survive a move in the same frame, or the game would miss the press.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            return true;
        }
        case TouchAction::Up: {
            // An up with no live touch is used up, such as the mouse's when its down was ignored
            // because fingers were down.
            if (it == touches_.end() || it->phase == TouchPhase::Ended) return true;
            if (it->phase == TouchPhase::Began) return false;  // went down this frame: ends next frame
            it->deltaPosition += r.pos - it->position;
            it->position = r.pos;
            it->phase = TouchPhase::Ended;
            return true;
        }
    }
    return true;
}

void Input::FrameBegin(Scene&) {
    const long now = frame_++;
    // Ended touches go before the phases are reset below; otherwise they would turn Stationary and
    // never leave.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down_.fill(false);
    up_.fill(false);

    if (script_) {
        const auto& ev = script_->events();
        // Uses <= so that an overdue event is still delivered. Script events join the queue behind
        // those already pending and are applied in this same frame.
        while (scriptNext_ < ev.size() && scriptStart_ + ev[scriptNext_].frame <= now) {
            const ScriptEvent& s = ev[scriptNext_++];
            if (s.isKey) InjectKey(s.key, s.down);
            else InjectTouch(s.action, s.fingerId, s.position);
        }
    }

    // Events that must wait (an up after a down in one frame) wait with everything after them
    // for the same touch or key, so each one's order is kept.
    std::deque<Raw> later;
    std::vector<int> waitingTouches;
    std::vector<Key> waitingKeys;
    while (!pending_.empty()) {
        Raw r = pending_.front();
        pending_.pop_front();
        bool waits = r.isKey ? std::find(waitingKeys.begin(), waitingKeys.end(), r.key) != waitingKeys.end()
                             : std::find(waitingTouches.begin(), waitingTouches.end(), r.id) != waitingTouches.end();
        // Apply is skipped for a touch or key that is already waiting. Two taps queued at once
        // with one id (down, up, down, up) thus give Began, Ended, Began, Ended over four frames.
        if (!waits && Apply(r)) continue;
        if (r.isKey) waitingKeys.push_back(r.key);
        else waitingTouches.push_back(r.id);
        later.push_back(r);
    }
    pending_ = std::move(later);
}

}  // namespace eng

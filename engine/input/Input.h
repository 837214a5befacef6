#pragma once
// Touches, the mouse as a touch, and keys, read once per frame (the scene's FrameBegin).
// Fed by the app's SDL events (Attach), by direct injection, or by an InputScript.
//
/// Positions are in logical screen pixels (720 x 1280 portrait, origin top-left).
/// A touch lives through Began (its first frame), Moved or Stationary, and Ended (its last
/// frame, then it is gone). A touch that goes down and up between two frames is still seen:
/// Began in one frame, Ended in the next. The mouse's left button is touch id -1 while no
/// finger is down.
#include <SDL.h>

#include <array>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

namespace eng {

class App;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       ///< logical pixels
    Vec2 deltaPosition;  ///< moved since the last frame
    Vec2 pressPosition;  ///< where it went down
};

class Input : public SceneSystem {
public:
    static constexpr int kMouseId = -1;

    /// The scene's input, added on first use.
    static Input& Of(Scene& scene);
    /// The active scene's input, or nullptr.
    static Input* Active();

    // Game-facing reads on the active scene's input (all false / empty when there is none).
    static int touchCount();
    /// The i-th touch of this frame, in the order they went down (a default touch when out of range).
    static Touch GetTouch(int index);
    static std::optional<Touch> FindTouch(int fingerId);
    static bool GetKey(Key k);      ///< held this frame
    static bool GetKeyDown(Key k);  ///< went down this frame
    static bool GetKeyUp(Key k);    ///< went up this frame

    const std::vector<Touch>& touches() const { return touches_; }
    bool key(Key k) const { return held_[Index(k)]; }
    bool keyDown(Key k) const { return down_[Index(k)]; }
    bool keyUp(Key k) const { return up_[Index(k)]; }
    /// Frames this input has begun (0 before the first).
    long frame() const { return frame_; }

    /// Listens to the app's SDL events. The logical size comes from the app's config, or from the
    /// window's renderer when it has a logical size.
    void Attach(App& app);
    /// One SDL event (finger, mouse, key); takes effect at the next frame begin.
    void HandleEvent(const SDL_Event& e);

    // Injection (tests, bots): takes effect at the next frame begin, in call order.
    void InjectTouch(TouchAction action, int fingerId, Vec2 logicalPos);
    void InjectKey(Key k, bool down);
    /// Plays `script` from the next frame on: its frame 0 is the next frame this input begins.
    void Play(InputScript script);
    bool scriptDone() const;

    void SetLogicalSize(int w, int h) { logicalW_ = w, logicalH_ = h; }

    void FrameBegin(Scene& scene) override;

private:
    struct Raw {
        bool isKey;
        TouchAction action;
        int id;
        Vec2 pos;
        Key key;
        bool down;
    };
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    Vec2 FingerToLogical(float nx, float ny) const;
    Vec2 MouseToLogical(int x, int y) const;
    /// Applies one event; false when it must wait for the next frame (an up after a down in one frame).
    bool Apply(const Raw& r);

    std::vector<Touch> touches_;
    std::vector<std::pair<SDL_FingerID, int>> fingerIds_;  // SDL's finger ids to ours (lowest free first)
    std::deque<Raw> pending_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    std::optional<InputScript> script_;
    size_t scriptNext_ = 0;
    long scriptStart_ = 0;
    long frame_ = 0;
    int logicalW_ = 720, logicalH_ = 1280;
    SDL_Window* window_ = nullptr;
    bool mouseDown_ = false;
};

}  // namespace eng

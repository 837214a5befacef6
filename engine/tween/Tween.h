#pragma once
// Tweens: move, rotate, scale and fade over scaled time, with easing, loops, completion
// callbacks and sequences. Game code reads like this:
//
//   eng::Tween::Move(transform(), {3, 4}, 0.5f).SetEase(eng::Ease::OutQuad).OnComplete([this] { Land(); });
//   se = eng::Tween::NewSequence().Append(eng::Tween::Rotate(fx, -360, 0.5f).SetRelative())
//                                 .AppendCallback([this] { HideFx(); }).SetAutoKill(false).Pause();
//   se.Restart();   // plays again from the values it had when it first played
//
/// A tween begins at the next tween step (after Update and routines, see Scene.h) and takes its
/// start values then, once: Restart() goes back to those first values. A tween whose target
/// (or SetLink object) is destroyed stops at once without its callbacks; so does a sequence
/// any of whose tweens lost its target. Handles are cheap values; an empty or dead handle
/// ignores every call. Tweens live in the TweenSystem of the active scene (added on first use).
#include <functional>
#include <memory>

#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"

namespace eng {

class Transform;
class GameObject;
class Image;
class Text;
class CanvasGroup;
class RectTransform;

enum class LoopType {
    Restart,  ///< every loop runs from the start values
    Yoyo,     ///< every second loop runs backwards
};

namespace tween_detail {
struct Core;
}

/// The controls shared by tweens and sequences. Each setter returns the handle itself.
template <class Self>
class TweenControls {
public:
    Self& SetEase(Ease ease);
    /// Seconds to wait before the tween starts (its start values are taken after the wait).
    Self& SetDelay(float seconds);
    /// Number of plays; -1 loops for ever (a loop with -1 never completes).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// With false the tween stays after it completes, so it can be restarted. Default true.
    Self& SetAutoKill(bool autoKill);
    /// The end value is an offset from the start value (e.g. rotate by -360).
    Self& SetRelative(bool relative = true);
    /// With true the tween runs on real (unscaled) time.
    Self& SetUpdate(bool unscaledTime);
    /// The tween is killed quietly once `obj` is destroyed.
    Self& SetLink(GameObject* obj);
    /// Runs once when the tween completes (also on Kill(true)); not when it dies with its target.
    Self& OnComplete(std::function<void()> done);
    Self& Pause();
    Self& Play();
    /// Back to the start values taken on the first play, then plays (unpaused) from the beginning.
    Self& Restart();
    /// Stops the tween for good. With complete, it first jumps to its end values and runs OnComplete.
    void Kill(bool complete = false);

    bool IsValid() const { return static_cast<bool>(core_); }
    /// Not killed (a completed tween that is kept with SetAutoKill(false) is still active).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds of one play, without the delay.
    float Duration() const;

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<tween_detail::Core> core) : core_(std::move(core)) {}
    std::shared_ptr<tween_detail::Core> core_;
    friend class Sequence;
    friend class Tween;
};

/// A single tween of one value.
class Tweener : public TweenControls<Tweener> {
public:
    Tweener() = default;
    /// Used by the factories.
    explicit Tweener(std::shared_ptr<tween_detail::Core> core) : TweenControls(std::move(core)) {}
};

/// Tweens and callbacks on one timeline. A tween appended to a sequence is played by it
/// (its own delay and loops count inside the sequence). Sequences ignore SetEase.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    /// Used by the factories.
    explicit Sequence(std::shared_ptr<tween_detail::Core> core) : TweenControls(std::move(core)) {}
    /// After everything so far.
    Sequence& Append(const Tweener& t);
    Sequence& Append(const Sequence& s);
    /// Together with the last appended item.
    Sequence& Join(const Tweener& t);
    /// At a given time from the sequence's start.
    Sequence& Insert(float atSeconds, const Tweener& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    using TweenControls::TweenControls;
    friend class Tween;
};

/// The factories (named after what they do to their target).
class Tween {
public:
    // Transform: world placement
    static Tweener Move(Transform& t, Vec2 to, float seconds);
    static Tweener MoveX(Transform& t, float to, float seconds);
    static Tweener MoveY(Transform& t, float to, float seconds);
    /// World rotation to `degrees`, the short way round (with SetRelative: by `degrees`, any amount).
    static Tweener Rotate(Transform& t, float degrees, float seconds);
    // Transform: local placement
    static Tweener LocalMove(Transform& t, Vec2 to, float seconds);
    static Tweener LocalMoveX(Transform& t, float to, float seconds);
    static Tweener LocalMoveY(Transform& t, float to, float seconds);
    static Tweener LocalRotate(Transform& t, float degrees, float seconds);
    /// Local scale (both axes to `to`, or to a vector; ScaleX / ScaleY one axis).
    static Tweener Scale(Transform& t, float to, float seconds);
    static Tweener Scale(Transform& t, Vec2 to, float seconds);
    static Tweener ScaleX(Transform& t, float to, float seconds);
    static Tweener ScaleY(Transform& t, float to, float seconds);
    // UI
    static Tweener Fade(Image& image, float alpha, float seconds);
    static Tweener Fade(Text& text, float alpha, float seconds);
    static Tweener Fade(CanvasGroup& group, float alpha, float seconds);
    static Tweener AnchorPos(RectTransform& rect, Vec2 to, float seconds);
    /// Any float: `get` is read once at the start, `set` every step; dies with `link` (may be null).
    static Tweener To(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                      Object* link = nullptr);
    static Sequence NewSequence();

    /// Kills every tween on `obj` (its transform) or on its components. Returns how many.
    static int Kill(GameObject& obj, bool complete = false);
    /// Tweens still running in the active scene (for tests and the profiler).
    static int ActiveCount();
};

/// Runs the active tweens of a scene in its AfterUpdate step, on scaled time.
class TweenSystem : public SceneSystem {
public:
    /// The scene's tween system, added when missing.
    static TweenSystem& For(Scene& scene);
    void AfterUpdate(Scene&, float dt) override;
    void Add(std::shared_ptr<tween_detail::Core> core);
    int KillTarget(int instanceId, bool complete);
    int activeCount() const;

private:
    std::vector<std::shared_ptr<tween_detail::Core>> tweens_;
    std::vector<std::shared_ptr<tween_detail::Core>> added_;
    bool updating_ = false;
};

}  // namespace eng

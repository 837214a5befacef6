#pragma once
// Inside the tween module: the timeline objects behind Tweener and Sequence handles.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng::tween_detail {

struct Core {
    virtual ~Core() = default;

    float duration = 0;  // one play, without delay
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
    bool relative = false;
    bool unscaled = false;
    bool paused = false;
    bool killed = false;
    bool complete = false;
    bool captured = false;
    bool inSequence = false;
    double position = 0;  // seconds since the play began, the delay included
    std::function<void()> onComplete;

    bool hasTarget = false;
    Ref<Object> target;
    int targetObjectId = 0;  // the GameObject the target is or belongs to
    bool hasLink = false;
    Ref<GameObject> link;

    virtual bool Alive() const { return (!hasTarget || target) && (!hasLink || link); }
    bool Infinite() const { return loops < 0; }
    /// Delay plus every loop; infinity for endless loops.
    double Total() const {
        return Infinite() ? std::numeric_limits<double>::infinity() : double(delay) + double(ContentLength()) * loops;
    }
    virtual float ContentLength() const { return duration; }

    /// Shows the state at `p` seconds from the start (delay included), taking start values first if needed.
    virtual void Goto(double p);
    /// Back to the start values (only if they were ever taken).
    virtual void Rewind() = 0;
    /// The end values (taking start values first if needed).
    virtual void JumpToEnd();
    /// Advances a free-standing tween by dt; fires completion.
    void Update(float dt);
    void Complete(bool runCallback);
    void Restart();

protected:
    virtual void Capture() = 0;
    virtual void Apply(float eased) = 0;
    /// Splits p into (loop index, seconds into the loop); false while still in the delay.
    bool Split(double p, long& loop, double& t) const;
};

/// A tween of one value of type T through getter and setter.
template <class T>
struct ValueCore : Core {
    std::function<T()> get;
    std::function<void(T)> set;
    T from{}, to{}, endValue{};
    /// Adjusts the end value once the start is known (e.g. shortest rotation).
    std::function<T(T from, T to)> fixEnd;

    void Capture() override {
        if (captured) return;
        captured = true;
        from = get();
        to = relative ? from + endValue : endValue;
        if (fixEnd && !relative) to = fixEnd(from, to);
    }
    void Apply(float e) override {
        if (e >= 1) set(to);  // exact end values, whatever the rounding of the blend
        else if (e <= 0) set(from);
        else set(from + (to - from) * e);
    }
    void Rewind() override {
        if (captured && Alive()) Apply(0);
    }
};

struct SequenceCore : Core {
    struct Item {
        double start = 0;
        std::shared_ptr<Core> tween;  // or
        std::function<void()> callback;
        bool done = false;  // tween completed / callback fired in this play of the content
    };
    std::vector<Item> items;
    double length = 0;
    double lastStart = 0;
    double contentPos = -1;  // where the content was last shown; -1: before the start
    long lastLoop = 0;

    SequenceCore() { ease = Ease::Linear; }
    float ContentLength() const override { return static_cast<float>(length); }
    bool Alive() const override;
    void Goto(double p) override;
    void Rewind() override;
    void JumpToEnd() override;

protected:
    void Capture() override { captured = true; }
    void Apply(float) override {}

private:
    void DriveForward(double q);
    void DriveBackward(double q);
    void ResetContent();
};

}  // namespace eng::tween_detail

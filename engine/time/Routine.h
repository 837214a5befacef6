#pragma once
// Routines: C++20 coroutines that wait on the scene clock. A routine belongs to a
// component (Component::StartRoutine) and ends when that component is destroyed.
//
//   eng::Routine Blink() { while (true) { Toggle(); co_await eng::Wait{0.5f}; } }
//
// A wait is never over in the frame it began, so `co_await Wait{0}` resumes next frame.
#include <functional>
#include "engine/time/Coroutine.h"

namespace eng {

struct Wait {  ///< scaled seconds (stops while the time scale is 0)
    float seconds;
};
struct WaitUnscaled {  ///< real seconds
    float seconds;
};
struct NextFrame {};
struct WaitUntil {  ///< resumes on the first frame the predicate holds
    std::function<bool()> done;
};

class Routine {
public:
    struct promise_type {
        enum class Kind { None, Scaled, Unscaled, Frame, Until };
        Kind kind = Kind::None;
        double wakeAt = 0;
        long suspendedFrame = 0;
        std::function<bool()> until;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        co::suspend_always await_transform(Wait w);
        co::suspend_always await_transform(WaitUnscaled w);
        co::suspend_always await_transform(NextFrame);
        co::suspend_always await_transform(WaitUntil w);
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    /// True when the current wait is over (checked once per frame by the scene).
    bool ReadyToResume() const;
    void Resume();

private:
    Handle handle_;
};

}  // namespace eng

/*
 * Records in the promise what a suspended routine waits for and tells the scene when that wait is
 * over. Each co_await passes through an await_transform, which stores the kind, wake time and
 * frame; ReadyToResume reads them back.
 */
#include "engine/time/Routine.h"

#include <exception>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type. Nothing escapes to the caller of
        // Resume, and the routine then counts as done.
        throw;
    } catch (const std::exception& e) {
        Log::Error("a routine stopped on an error: {}", e.what());
    } catch (...) {
        Log::Error("a routine stopped on an unknown error");
    }
}

co::suspend_always Routine::promise_type::await_transform(Wait w) {
    kind = Kind::Scaled;
    // An absolute time, fixed when the wait begins.
    wakeAt = Time::TimeSinceStart() + w.seconds;
    suspendedFrame = Time::FrameCount();
    return {};
}
co::suspend_always Routine::promise_type::await_transform(WaitUnscaled w) {
    kind = Kind::Unscaled;
    wakeAt = Time::UnscaledTime() + w.seconds;
    suspendedFrame = Time::FrameCount();
    return {};
}
co::suspend_always Routine::promise_type::await_transform(NextFrame) {
    kind = Kind::Frame;
    suspendedFrame = Time::FrameCount();
    return {};
}
co::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    kind = Kind::Until;
    until = std::move(w.done);
    suspendedFrame = Time::FrameCount();
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // Destroys the routine held so far, even in the middle of a wait.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // A finished routine stays suspended at its end, so its frame is freed here.
    if (handle_) handle_.destroy();
}

bool Routine::ReadyToResume() const {
    if (Done()) return false;
    auto& p = handle_.promise();
    // Comes before the kinds, so a predicate isn't called in the frame its wait began.
    if (Time::FrameCount() <= p.suspendedFrame) return false;
    switch (p.kind) {
        case promise_type::Kind::None:
        case promise_type::Kind::Frame: return true;
        // The small tolerance absorbs rounding in summed times.
        case promise_type::Kind::Scaled: return Time::TimeSinceStart() + 1e-9 >= p.wakeAt;
        case promise_type::Kind::Unscaled: return Time::UnscaledTime() + 1e-9 >= p.wakeAt;
        // An empty predicate counts as fulfilled.
        case promise_type::Kind::Until: return !p.until || p.until();
    }
    return true;
}

void Routine::Resume() {
    // Doesn't check the wait: call ReadyToResume first.
    if (!Done()) handle_.resume();
}

}  // namespace eng

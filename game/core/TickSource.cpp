/*
 * Runs the tick function either on a background thread, about once a millisecond, or on the main
 * thread until nothing more is due.
 */
#include "game/core/TickSource.h"

#include <chrono>

void ThreadTickSource::Start(TickFn tick) {
    if (thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
    thread_ = std::thread([this, tick = std::move(tick)] {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // Released during the check, so Stop can set stop_ without waiting for it.
            lock.unlock();
            tick();
            lock.lock();
            wake_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stop_; });
        }
    });
}

void ThreadTickSource::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

int MainThreadTickSource::TickNow() {
    if (!tick_) return 0;
    int total = 0;
    // Each pass fires at most one period per action; a stall of many periods needs several.
    for (int pass = 0; pass < 100000; ++pass) {
        // An unlimited action with delay 0 is due on every pass; the pass limit ends the loop.
        int fired = tick_();
        if (fired == 0) break;
        total += fired;
    }
    return total;
}

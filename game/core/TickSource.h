#pragma once
// What drives the timed actions' due-time checks. The game's own source is a background
// thread that checks about every millisecond; a build without threads (the browser) uses the
// main-thread source, which checks once per frame from UpdateTimer and catches up at once.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TickSource {
public:
    /// One check over every live action; returns how many fired.
    using TickFn = std::function<int()>;
    virtual ~TickSource() = default;
    /// Begins calling `tick`. Called on the main thread.
    virtual void Start(TickFn tick) = 0;
    /// No call of `tick` is running or will begin once this returns. Called on the main thread.
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
    /// Once per frame on the main thread, before the delivery queues are emptied.
    virtual void Poll() {}
};

/// A background thread: a check, then about 1 ms of sleep, until stopped.
class ThreadTickSource final : public TickSource {
public:
    ~ThreadTickSource() override { Stop(); }
    void Start(TickFn tick) override;
    void Stop() override;
    bool Running() const override { return thread_.joinable(); }

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

/// Checks on the main thread in Poll (and whenever TickNow is called), repeating until nothing
/// more is due, so a long frame fires every period it missed, as the thread would have.
class MainThreadTickSource final : public TickSource {
public:
    void Start(TickFn tick) override { tick_ = std::move(tick); }
    void Stop() override { tick_ = nullptr; }
    bool Running() const override { return static_cast<bool>(tick_); }
    void Poll() override { TickNow(); }
    /// Checks until a check fires nothing; returns how many fired.
    int TickNow();

private:
    TickFn tick_;
};

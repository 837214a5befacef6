#pragma once
// TimeManager: timed actions. An action fires every `delay` milliseconds (count times, or
// forever when count <= 0); due times are watched by the tick source (a background thread
// checking about every millisecond). With main-thread delivery (setHandle true, what every
// caller uses) a firing only queues the callback; UpdateTimer, called once per frame by
// GameMain, runs the queued callbacks on the main thread.
//
//   timeID = TimeManager::Ins().StartActionToTick(1000, [this](int id) { OnTick(id); },
//                                                 [this](int id) { OnCountdownDone(id); }, 0, true);
//   TimeManager::Ins().CloseToTime(timeID);   // timeID is -1 afterwards
//
// Closing: the action never fires again and its undelivered callbacks are dropped. Its cancel
// callback (main-thread delivery) runs only when the close is made from inside one of the
// action's own callbacks: right after that callback returns, in the same frame. Closed from
// anywhere else the cancel callback never runs. An action that has made its last firing
// (count > 0) calls no cancel callback when closed.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "game/core/TickSource.h"

class TimeManager : public Singleton<TimeManager> {
public:
    using Handler = std::function<void(int)>;

    /// A thread-safe first-in first-out queue of (handler, id).
    class DeliveryQueue {
    public:
        void Push(const Handler& h, int id);
        std::optional<std::pair<Handler, int>> Pop();
        void Clear();
        size_t size() const;

    private:
        mutable std::mutex mutex_;
        std::deque<std::pair<Handler, int>> items_;
    };

    struct TimedAction {
        int id = 0;
        uint32_t delay = 0;
        Handler callback, cancel;
        bool mainThread = true;
        DeliveryQueue queue;
        // Schedule, shared with the tick source (under `mutex`).
        std::mutex mutex;
        int count = 0;
        double startTime = 0, dueTime = 0;
        uint64_t firings = 0;
        bool finished = false;  // made its last firing
        bool stopped = false;   // closed
    };

    /// Every action started and not yet closed (main thread only).
    std::map<int, std::shared_ptr<TimedAction>> dic_Time;
    /// The main-thread-delivery actions, in start order (main thread only).
    std::vector<std::shared_ptr<TimedAction>> list_Time;

    TimeManager();

    /// Empties dic_Time and list_Time and starts the tick source. Once at start.
    void Init();
    /// Starts an action and returns its id; setHandle true delivers on the main thread.
    int StartActionToTick(uint32_t delay, Handler callback, Handler cancel, int count, bool setHandle);
    /// Closes the action whose id `timeID` holds and sets it to -1 (nothing when not live).
    void CloseToTime(int& timeID);
    /// Closes every action.
    void RefreshAll();
    /// Runs the queued callbacks on the main thread. Once per frame.
    void UpdateTimer();

    // The tick source -----------------------------------------------------------------
    /// Replaces the tick source (the old one is stopped; the new one starts if the old ran).
    void SetTickSource(std::unique_ptr<TickSource> source);
    TickSource& tickSource() { return *source_; }
    bool Ticking() const { return source_->Running(); }
    /// Stops the tick source; Init starts it again. At exit this happens by itself.
    void StopTicking();
    /// The clock the schedule reads, in milliseconds since 1970-01-01 UTC. Replace it only
    /// while not ticking (tests); nullptr restores the real one.
    void SetClock(std::function<double()> clock);
    static double WallClockMs();
    /// Headless runs (sandbox, tests, benchmarks): the actions follow the game's clock (scaled
    /// seconds since the scene clock started) and are checked once per frame on the main thread,
    /// so an action fires every so many milliseconds of game time however fast the frames run,
    /// and a seeded run replays exactly. Takes effect from the next Init.
    void UseGameClock();
    /// Back to the background thread on the wall clock (what windowed play uses). Stops ticking.
    void UseWallClock();
    bool OnGameClock() const { return onGameClock_; }

    /// Stops ticking, closes everything without callbacks, restores the thread source, the real
    /// clock and the id counter (tests only).
    void ResetForTests();
    void SetIdCounterForTests(int value);

private:
    void StartSource();
    int NextId();
    int Tick();
    void StopAction(TimedAction& a);

    std::unique_ptr<TickSource> source_;
    std::function<double()> clock_;
    bool onGameClock_ = false;
    std::mutex idMutex_;
    int idCounter_ = 0;
    std::mutex liveMutex_;
    std::vector<std::shared_ptr<TimedAction>> live_;  // what the tick source looks at
};

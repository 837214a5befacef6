/*
 * Schedules timed callbacks and delivers them through UpdateTimer or straight from the tick
 * source's check. StartActionToTick puts an action into live_, which Tick copies and scans for due
 * times; a firing is either queued on the action, for UpdateTimer to run once a frame, or called
 * at once. live_ and the schedules are shared with the tick thread under mutexes, and liveMutex_
 * is taken before an action's mutex where both are held. dic_Time and list_Time have no lock and
 * belong to the main thread.
 */
#include "game/core/TimeManager.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace {
// One below the largest int, so idCounter_ + 1 in NextId cannot overflow.
constexpr int kLastId = 2147483646;

// Stops the tick thread when the process ends, while the log and everything else still exist.
struct StopAtExit {
    ~StopAtExit() { TimeManager::Ins().StopTicking(); }
};
}  // namespace

// DeliveryQueue -------------------------------------------------------------------------

void TimeManager::DeliveryQueue::Push(const Handler& h, int id) {
    std::lock_guard lock(mutex_);
    items_.emplace_back(h, id);
}

std::optional<std::pair<TimeManager::Handler, int>> TimeManager::DeliveryQueue::Pop() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    // Moved out under the lock so that the caller can run the handler unlocked, even if it clears
    // this queue.
    auto item = std::move(items_.front());
    items_.pop_front();
    return item;
}

void TimeManager::DeliveryQueue::Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
}

size_t TimeManager::DeliveryQueue::size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

// Clock ------------------------------------------------------------------------------------

double TimeManager::WallClockMs() {
    // UTC milliseconds, advanced by the steady clock so that a change of the device's clock
    // neither freezes nor races the actions.
    using namespace std::chrono;
    static const double utcAtStart = duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    static const steady_clock::time_point steadyAtStart = steady_clock::now();
    return utcAtStart + duration<double, std::milli>(steady_clock::now() - steadyAtStart).count();
}

TimeManager::TimeManager() : source_(std::make_unique<ThreadTickSource>()), clock_(&TimeManager::WallClockMs) {}

void TimeManager::SetClock(std::function<double()> clock) {
    // Tick reads clock_ without a lock, so it must not be replaced under a running source.
    if (source_->Running()) {
        eng::Log::Error("TimeManager: the clock cannot change while ticking");
        return;
    }
    clock_ = clock ? std::move(clock) : std::function<double()>(&TimeManager::WallClockMs);
}

void TimeManager::UseGameClock() {
    // Stopped before source_ and clock_ are replaced; the new source stays idle until Init or
    // StartActionToTick starts it.
    source_->Stop();
    source_ = std::make_unique<MainThreadTickSource>();
    clock_ = [] { return eng::Time::TimeSinceStart() * 1000.0; };
    onGameClock_ = true;
}

void TimeManager::UseWallClock() {
    source_->Stop();
    source_ = std::make_unique<ThreadTickSource>();
    clock_ = &TimeManager::WallClockMs;
    onGameClock_ = false;
}

// Tick source ------------------------------------------------------------------------------

void TimeManager::SetTickSource(std::unique_ptr<TickSource> source) {
    if (!source) return;
    bool wasRunning = source_->Running();
    source_->Stop();
    source_ = std::move(source);
    if (wasRunning) StartSource();
}

void TimeManager::StartSource() {
    // Built on the first start and destroyed at process exit. The singleton itself is never
    // destroyed, so its own members would not stop the thread.
    static StopAtExit stopAtExit;
    source_->Start([this] { return Tick(); });
}

void TimeManager::StopTicking() { source_->Stop(); }

void TimeManager::Init() {
    dic_Time.clear();
    list_Time.clear();
    {
        std::lock_guard lock(liveMutex_);
        live_.clear();
    }
    if (!source_->Running()) {
        StartSource();
        eng::Log::Info("TimeManager: ticking");
    }
}

// Actions ----------------------------------------------------------------------------------

int TimeManager::NextId() {
    std::lock_guard lock(idMutex_);
    do {
        // Past the last id the count wraps to 0, and ids still in dic_Time are skipped: with 0 and
        // 1 in use, the wrap yields 2.
        idCounter_ = idCounter_ >= kLastId ? 0 : idCounter_ + 1;
    } while (dic_Time.count(idCounter_) != 0);
    return idCounter_;
}

void TimeManager::SetIdCounterForTests(int value) {
    std::lock_guard lock(idMutex_);
    idCounter_ = value;
}

int TimeManager::StartActionToTick(uint32_t delay, Handler callback, Handler cancel, int count, bool setHandle) {
    auto a = std::make_shared<TimedAction>();
    a->id = NextId();
    a->delay = delay;
    a->callback = std::move(callback);
    a->cancel = std::move(cancel);
    a->mainThread = setHandle;
    {
        std::lock_guard lock(a->mutex);
        a->count = count;
        a->startTime = clock_();
        a->dueTime = a->startTime + delay;
    }
    {
        // Added only once the schedule is complete, because a running tick thread may read the
        // action immediately.
        std::lock_guard lock(liveMutex_);
        live_.push_back(a);
    }
    dic_Time[a->id] = a;
    if (setHandle) list_Time.push_back(a);
    if (!source_->Running()) StartSource();
    return a->id;
}

int TimeManager::Tick() {
    std::vector<std::shared_ptr<TimedAction>> actions;
    {
        std::lock_guard lock(liveMutex_);
        // Scanning a copy leaves liveMutex_ free while callbacks run, and its shared pointers keep
        // an action alive if it is closed meanwhile.
        actions = live_;
    }
    double now = clock_();
    int fired = 0;
    bool anyFinished = false;
    for (auto& a : actions) {
        Handler direct;
        {
            std::lock_guard lock(a->mutex);
            if (a->stopped || a->finished || now < a->dueTime) continue;
            ++a->firings;
            // A count of 3 goes to 2, then 1, and the firing that finds 1 is the last. A count of
            // 0 or below is left alone and repeats without end.
            if (a->count > 0 && a->count-- == 1) {
                a->finished = true;  // the last firing
                anyFinished = true;
            } else {
                // Reckoned from startTime rather than now, so late checks add no drift: started at
                // 5000 with a delay of 1000, the action is due at 6000, then 7000, even if the
                // first check comes at 6003. Each call fires an action at most once, so missed
                // periods are caught up by later calls.
                a->dueTime = a->startTime + static_cast<double>(a->delay) * static_cast<double>(a->firings + 1);
            }
            // Queued while the action's mutex is held, so no firing can slip in after StopAction
            // clears the queue. A direct callback waits until the mutex is released, since
            // StopAction locks it too.
            if (a->mainThread) a->queue.Push(a->callback, a->id);
            else direct = a->callback;
        }
        ++fired;
        if (direct) direct(a->id);
    }
    if (anyFinished) {
        std::lock_guard lock(liveMutex_);
        std::erase_if(live_, [](const std::shared_ptr<TimedAction>& a) {
            std::lock_guard l(a->mutex);
            return a->finished;
        });
    }
    return fired;
}

void TimeManager::StopAction(TimedAction& a) {
    {
        std::lock_guard lock(liveMutex_);
        std::erase_if(live_, [&](const std::shared_ptr<TimedAction>& p) { return p.get() == &a; });
    }
    Handler directCancel;
    {
        std::lock_guard lock(a.mutex);
        a.stopped = true;
        bool runCancel = a.cancel && !a.finished;
        if (a.mainThread) {
            // Firings not yet delivered are dropped; the cancel callback is delivered only if
            // this queue is being emptied right now (a close from the action's own callback).
            a.queue.Clear();
            if (runCancel) a.queue.Push(a.cancel, a.id);
        } else if (runCancel) {
            directCancel = a.cancel;
        }
    }
    if (directCancel) directCancel(a.id);
}

void TimeManager::CloseToTime(int& timeID) {
    auto it = dic_Time.find(timeID);
    if (it == dic_Time.end()) return;
    std::shared_ptr<TimedAction> a = it->second;
    std::erase(list_Time, a);
    StopAction(*a);
    dic_Time.erase(a->id);
    timeID = -1;
}

void TimeManager::RefreshAll() {
    // The map is taken out first, so a cancel callback that starts or closes actions does not
    // alter the one being walked.
    auto all = std::move(dic_Time);
    dic_Time.clear();
    list_Time.clear();
    for (auto& [id, a] : all) StopAction(*a);
}

void TimeManager::UpdateTimer() {
    source_->Poll();
    // By position, re-reading the length: actions started by a callback are reached in this
    // pass; when a callback removes an earlier action, the one moving into its place waits.
    for (size_t i = 0; i < list_Time.size(); ++i) {
        // The copy keeps the action and its queue alive when its own callback closes it, so the
        // loop below can still pop the cancel callback.
        std::shared_ptr<TimedAction> a = list_Time[i];
        while (auto item = a->queue.Pop()) item->first(item->second);
    }
}

void TimeManager::ResetForTests() {
    source_->Stop();
    for (auto& [id, a] : dic_Time) {
        std::lock_guard lock(a->mutex);
        a->stopped = true;
        a->queue.Clear();
    }
    dic_Time.clear();
    list_Time.clear();
    {
        std::lock_guard lock(liveMutex_);
        live_.clear();
    }
    source_ = std::make_unique<ThreadTickSource>();
    clock_ = &TimeManager::WallClockMs;
    onGameClock_ = false;
    SetIdCounterForTests(0);
}

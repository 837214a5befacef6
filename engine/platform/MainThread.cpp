/*
 * Collects callables under a mutex and runs them on whichever thread calls Drain.
 */
#include "engine/platform/MainThread.h"

#include <mutex>
#include <vector>

namespace eng {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_tasks;
}  // namespace

void MainThread::Post(std::function<void()> task) {
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

int MainThread::Drain() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(g_mutex);
        // Swapping the queue out lets the tasks run unlocked, so a task can call Post without a
        // deadlock.
        now.swap(g_tasks);
    }
    for (auto& t : now) t();
    return static_cast<int>(now.size());
}

size_t MainThread::Pending() {
    std::lock_guard lock(g_mutex);
    return g_tasks.size();
}

void MainThread::Clear() {
    std::lock_guard lock(g_mutex);
    g_tasks.clear();
}

}  // namespace eng

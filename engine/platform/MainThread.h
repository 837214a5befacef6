#pragma once
// Work handed to the main thread by other threads (file reads, ...). The scene runs
// every posted task at the start of its next frame, in posting order.
#include <functional>

namespace eng {

class MainThread {
public:
    /// Thread-safe.
    static void Post(std::function<void()> task);
    /// Runs what is queued now (tasks posted meanwhile wait for the next call). Returns how many ran.
    static int Drain();
    static size_t Pending();
    static void Clear();
};

}  // namespace eng

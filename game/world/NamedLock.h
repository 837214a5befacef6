#pragma once
// Locks by name: every caller that names the same lock gets the same mutex for the run.
#include <mutex>
#include <string>

class NamedLock {
public:
    /// The mutex named `name` (made on first use, never freed).
    static std::mutex& Get(const std::string& name);
};

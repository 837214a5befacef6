/*
 * Hands out one mutex per name from a static table whose own mutex guards lookup and creation.
 */
#include "game/world/NamedLock.h"

#include <map>
#include <memory>

std::mutex& NamedLock::Get(const std::string& name) {
    static std::mutex tableMutex;
    static std::map<std::string, std::unique_ptr<std::mutex>> table;
    std::lock_guard<std::mutex> guard(tableMutex);
    auto& slot = table[name];
    if (!slot) slot = std::make_unique<std::mutex>();
    return *slot;
}

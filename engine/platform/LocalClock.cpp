/*
 * Answers from a frozen moment if one is set, else from the system clock converted to the device's
 * time zone.
 */
#include "engine/platform/LocalClock.h"

#include <ctime>

namespace eng {
namespace {
std::optional<LocalDateTime> g_fixed;
}

LocalDateTime LocalClock::Now() {
    if (g_fixed) return *g_fixed;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0, so 124 and 0 give January 2024.
    return {year_month_day{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                           day{static_cast<unsigned>(tm.tm_mday)}},
            tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void LocalClock::SetFixed(std::optional<LocalDateTime> t) { g_fixed = t; }

}  // namespace eng

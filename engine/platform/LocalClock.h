#pragma once
// The device's local date and time. Tests fix it to a chosen moment.
#include <chrono>
#include <optional>

namespace eng {

struct LocalDateTime {
    std::chrono::year_month_day date;
    int hour = 0, minute = 0, second = 0;
};

class LocalClock {
public:
    static LocalDateTime Now();
    static std::chrono::year_month_day Today() { return Now().date; }
    /// Freeze the clock at `t` (tests); std::nullopt returns to the real clock.
    static void SetFixed(std::optional<LocalDateTime> t);
};

}  // namespace eng

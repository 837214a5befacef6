/*
 * Grants, extends, spends and judges skins by changing the player's RoleSkinData records, where
 * rental times are kept as text. GetOneDayRoleSkin writes the start and end of a rental with the
 * two format functions and JudgeRoleSkin reads them back through ParseTime, so formats and parser
 * must change together. The current time is passed in; Now takes it from the device clock.
 */
#include "game/profile/SkinRental.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/platform/Log.h"

namespace skin_rental {

using namespace std::chrono;

namespace {

struct Parts {
    year_month_day date;
    hh_mm_ss<seconds> time;
};

Parts Split(LocalTime t) {
    auto day = floor<days>(t);
    return {year_month_day{day}, hh_mm_ss<seconds>{t - day}};
}

// Reads 1..maxDigits decimal digits at the front of `s`.
std::optional<int> Digits(std::string_view& s, int maxDigits) {
    size_t n = 0;
    while (n < s.size() && n < static_cast<size_t>(maxDigits) && s[n] >= '0' && s[n] <= '9') ++n;
    // On failure the view is left as it was; on success the digits are cut off, so the next read
    // goes on behind them.
    if (n == 0) return std::nullopt;
    int v = 0;
    // The n characters are known to be digits, and callers ask for four at most, so the conversion
    // can neither fail nor overflow.
    std::from_chars(s.data(), s.data() + n, v);
    s.remove_prefix(n);
    return v;
}

bool Eat(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

}  // namespace

std::string FormatMinTime(LocalTime t) {
    auto [d, tm] = Split(t);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(d.month()),
                       static_cast<unsigned>(d.day()), static_cast<int>(d.year()), tm.hours().count(),
                       tm.minutes().count(), tm.seconds().count());
}

std::string FormatMaxTime(LocalTime t) {
    auto [d, tm] = Split(t);
    return fmt::format("{0}/{1}/{2} {3}:{4}:0", static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()),
                       static_cast<int>(d.year()), tm.hours().count(), tm.minutes().count());
}

// Each read eats from the front of the view, so the order of the reads is the format. Digits stops
// at its limit: "123/1/2025 0:0:0" gives month 12, then fails on the 3 where a slash is due.
std::optional<LocalTime> ParseTime(std::string_view s) {
    auto mo = Digits(s, 2);
    if (!mo || !Eat(s, '/')) return std::nullopt;
    auto dd = Digits(s, 2);
    if (!dd || !Eat(s, '/')) return std::nullopt;
    auto yy = Digits(s, 4);
    if (!yy || !Eat(s, ' ')) return std::nullopt;
    auto hh = Digits(s, 2);
    if (!hh || !Eat(s, ':')) return std::nullopt;
    auto mi = Digits(s, 2);
    if (!mi || !Eat(s, ':')) return std::nullopt;
    auto ss = Digits(s, 2);
    if (!ss || !s.empty()) return std::nullopt;
    year_month_day date{year{*yy}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*dd)}};
    // Two digits can still spell month 13 or February 30, which ok() turns away along with the
    // hour, minute and second checks.
    if (!date.ok() || *yy < 1 || *hh > 23 || *mi > 59 || *ss > 59) return std::nullopt;
    return local_days{date} + hours{*hh} + minutes{*mi} + seconds{*ss};
}

void GetOneDayRoleSkin(PlayerData& player, int index, int useDay, LocalTime now) {
    // The range is tested before the slot is read, and an empty slot within the range is refused
    // as well.
    if (!player.ListRoleSkinS || index < 1 || index > static_cast<int>(player.ListRoleSkinS->size()) ||
        !(*player.ListRoleSkinS)[static_cast<size_t>(index - 1)]) {
        eng::Log::Error("皮肤编号错误: {}", index);  // "wrong skin number: {}"
        return;
    }
    RoleSkinData& record = *(*player.ListRoleSkinS)[static_cast<size_t>(index - 1)];
    const LocalTime nowMinute = floor<minutes>(now);
    LocalTime start = nowMinute;
    if (record.HaveTime != 0) {
        // Rented before: the rental runs on from its old end, kept to the minute.
        std::optional<LocalTime> oldEnd = record.MaxTime ? ParseTime(*record.MaxTime) : std::nullopt;
        if (oldEnd) {
            // With an old end of 3/10/2025 14:05:0, three more days granted on 3/8 end at
            // 3/13/2025 14:05:0. Granted on 3/12 at 09:30:20 instead, they count from 09:30 that
            // day and end at 3/15/2025 9:30:0.
            start = floor<minutes>(*oldEnd);
        } else {
            eng::Log::Error("皮肤租期时间无法读取: {}",        // "skin rental time cannot be read: {}"
                            record.MaxTime.value_or("null"));  // "skin rental time cannot be read: {}"
            // A readable start is kept; an unreadable one must be replaced, because JudgeRoleSkin
            // locks a rental unless both of its times parse.
            if (!record.MinTime || !ParseTime(*record.MinTime)) record.MinTime = FormatMinTime(now);
        }
        // A rental that has already run out starts again from now, so the new days are not lost.
        if (start < nowMinute) start = nowMinute;
    } else {
        record.MinTime = FormatMinTime(now);
    }
    record.MaxTime = FormatMaxTime(start + days{useDay});
    record.Count = -1;
    // The running total of days also marks the skin as rented before, which makes the next grant
    // extend it.
    record.HaveTime += useDay;
}

void CheckRoleSkinNum(PlayerData& player, int selectRoleIndex) {
    if (!player.ListRoleSkinS || selectRoleIndex < 1 ||
        selectRoleIndex > static_cast<int>(player.ListRoleSkinS->size()))
        return;
    auto& skin = (*player.ListRoleSkinS)[static_cast<size_t>(selectRoleIndex - 1)];
    // Locked (0) and rented (below 0) skins are left alone; spending the last use brings Count to
    // 0, which locks the skin.
    if (skin && skin->Count > 0) skin->Count -= 1;
}

Judgement JudgeRoleSkin(RoleSkinData& skin, LocalTime now) {
    if (skin.Count > 0) return {true, fmt::format("剩余:{0}次", skin.Count)};
    if (skin.Count == 0) return {false, std::string("看广告获取")};
    auto from = skin.MinTime ? ParseTime(*skin.MinTime) : std::nullopt;
    auto to = skin.MaxTime ? ParseTime(*skin.MaxTime) : std::nullopt;
    // The end itself still counts as rented. Once Count is 0 here, the next judgement stops at the
    // locked case above and returns its text.
    if (!from || !to || *from > now || now > *to) {
        skin.Count = 0;
        return {false, std::nullopt};
    }
    // Only the largest whole unit is shown: 1 day 5 hours gives 1 day, 59 minutes 30 seconds gives
    // 59 minutes, and under a minute gives no text though the skin is still available.
    auto left = *to - now;
    if (auto d = duration_cast<days>(left).count(); d != 0)
        return {true, d >= 29 ? std::string("可以用好久") : fmt::format("剩余:{0}天", d)};
    if (auto h = duration_cast<hours>(left).count(); h != 0) return {true, fmt::format("剩余:{0}时", h)};
    if (auto m = duration_cast<minutes>(left).count(); m != 0) return {true, fmt::format("剩余:{0}分", m)};
    return {true, std::nullopt};
}

}  // namespace skin_rental

#include "engine/platform/LocalClock.h"

namespace skin_rental {
LocalTime Now() {
    auto t = eng::LocalClock::Now();
    return std::chrono::local_days{t.date} + std::chrono::hours{t.hour} + std::chrono::minutes{t.minute} +
           std::chrono::seconds{t.second};
}
}  // namespace skin_rental

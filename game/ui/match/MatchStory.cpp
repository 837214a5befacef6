/*
 * Formats the finished match's wave, time and loss reason for display, and owns the one story
 * object shared for the whole run.
 */
#include "game/ui/match/MatchStory.h"

#include <cmath>

#include <fmt/format.h>

void MatchStory::Begin(int bestWave) { *this = MatchStory{.bestBefore = bestWave}; }

std::string MatchStory::WaveText() const { return fmt::format("到达波次：{0}", wave); }

std::string MatchStory::TimeText() const {
    // Negative time counts as 0 and fractions are dropped: 125.9 becomes 125, shown as 2:05.
    const long whole = std::lround(std::floor(std::max(seconds, 0.0)));
    return fmt::format("本局用时：{0}:{1:02}", whole / 60, whole % 60);
}

std::string MatchStory::LossReason(bool won) const {
    if (won) return {};
    if (!endTip.empty()) return endTip;
    if (doorBroken) return "房门被攻破了";
    return {};
}

MatchStory& CurrentMatchStory() {
    static MatchStory story;
    return story;
}

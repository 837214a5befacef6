#pragma once
// MatchStory: what the game-over screen tells about the match that just ended. The match panel
// fills it while the match runs (the wave on the label, the seconds since the clock started, the
// tip that ended it, whether the player's door broke); the game-over screen reads it.
// It outlives the match's tear-down, which may run before or after the game-over screen hears
// of the end.
#include <string>

struct MatchStory {
    int wave = 1;             ///< the wave label's number when the match ended
    int bestBefore = 0;       ///< the profile's best wave when the match started
    double seconds = 0;       ///< game time since the round clock started
    std::string endTip;       ///< the tip of a rule that ends the match (the countdown's earthquake)
    bool doorBroken = false;  ///< the player's door broke during the match

    void Begin(int bestWave);

    /// "到达波次：N"
    std::string WaveText() const;
    /// "本局用时：m:ss"
    std::string TimeText() const;
    /// The wave beats the profile's best, which the profile now keeps. A match lost before any
    /// wave came (still on wave 1) sets no record, even on a new profile.
    bool NewRecord() const { return wave > bestBefore && wave > 1; }
    /// Why a lost match ended: the ending rule's tip, else the broken door; empty for a win or
    /// when nothing tells.
    std::string LossReason(bool won) const;
};

/// The run's story of the current (or last) match.
MatchStory& CurrentMatchStory();

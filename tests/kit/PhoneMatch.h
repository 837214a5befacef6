#pragma once
// PhoneMatch: a match on a Phone, opened straight on a map as `snooze-tool sandbox` opens it
// (the shipped main scene, tables, map and templates), with the match's event lines kept.
#include <optional>
#include <string>
#include <vector>

#include "Phone.h"
#include "game/sandbox/MatchSandbox.h"

namespace testkit {

class PhoneMatch {
public:
    struct Event {
        double t;
        std::string what;
    };

    /// Builds the match; Open() waits for it.
    explicit PhoneMatch(MatchSandbox::Options options = {}, float frameTime = 1.f / 60.f, uint64_t seed = 1);
    ~PhoneMatch();

    /// Steps until the round clock runs (the tables are read in the background: at most 10 s
    /// of wall clock). False when it did not start.
    bool Open();
    /// Steps until the player's joystick is on the screen (its first frame makes it).
    bool WaitForJoystick();

    Phone& phone() { return phone_; }
    MatchSandbox::MatchDriver& driver() { return *driver_; }
    const std::vector<Event>& events() const { return events_; }
    /// The first event that is `what` or starts with `what` and a space.
    std::optional<Event> First(const std::string& what) const;

    /// The player's world position ((0, 0) without a player).
    eng::Vec2 PlayerAt() const;
    bool PlayerLying() const;

private:
    std::vector<Event> events_;  // before the phone: the match reports into it while it goes
    Phone phone_;
    MatchSandbox::MatchDriver* driver_ = nullptr;
};

}  // namespace testkit

#pragma once
// What the sandbox's autopilot does once it has walked the player to a bed. Every strategy
// first walks (MatchSandbox::Autopilot); then:
//   passive  lies there and never builds;
//   builder  (the default) spends as a player would, by tapping the room's objects and the
//            build menu's buttons through the app's input: a turret on a tile near the door
//            (off the monsters' way to the bed) once it can pay, then the bed, then repairs of
//            broken tiles and of a badly hit door, more turrets, a generator and upgrades.
// The simulator's --strategy takes the same names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/sandbox/TapPoints.h"

class Floor_F;

namespace MatchSandbox {

enum class Strategy { Builder, Passive };

/// "builder" or "passive"; nullopt for any other name.
std::optional<Strategy> StrategyByName(std::string_view name);
/// The names, for help texts: "builder, passive".
const char* StrategyNames();

/// Adds the walking autopilot and, for the builder, the building one to `host`.
void AddAutopilot(eng::GameObject& host, Strategy strategy);

/// The builder's hands: looks at the player's room every quarter second and, when something is
/// worth paying for, taps the object, then the menu entry's main button.
class BuilderPilot : public eng::Component {
public:
    /// Taps made so far (objects and buttons).
    int Taps() const { return taps_; }

private:
    struct Plan {
        eng::Vec2 world;  // what to tap in the room
        int entry = 0;    // which entry's main button then
    };
    void Update() override;
    std::optional<Plan> Choose();
    void PickTiles();
    bool TapWorld(eng::Vec2 world);

    enum class Phase { Idle, MenuOpening, Pressing };
    Phase phase_ = Phase::Idle;
    TapPoints::Tapper tapper_;
    Plan plan_;
    int frames_ = 0;
    float wait_ = 0;
    int taps_ = 0;
    bool tilesPicked_ = false;
    std::vector<eng::Ref<Floor_F>> tiles_;  // the room's tiles off the monsters' way, nearest the door first
};

}  // namespace MatchSandbox

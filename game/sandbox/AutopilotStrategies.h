#pragma once
// What the sandbox's autopilot does once it has walked the player to a bed. Every strategy
// first walks (MatchSandbox::Autopilot); then:
//   passive  lies there and never builds;
//   builder  (the default) spends as a player would, by tapping the room's objects and the
//            build menu's buttons through the app's input: a turret on a tile near the door
//            (off the monsters' way to the bed) once it can pay, then the bed, then repairs of
//            broken tiles and of a badly hit door, more turrets, a generator and upgrades.
//   greedy   buys the first thing it can pay for in a fixed order: repairs after an earthquake,
//            the door, the bed, turrets on the tiles nearest the door, then their upgrades; a
//            generator only once power alone holds it back.
//   novice   a newcomer: lies down, builds one turret and then one generator, repairs a hurt
//            door with the match screen's repair button (修门, as the loading tips teach; one
//            press a second), upgrades nothing, and acts on what it sees a second late.
//   planner  keeps the turrets ahead of the next wave (their damage over a lull against the
//            wave's total health), the door ahead of the wave's blows, and puts the rest into
//            the bed and one generator while they pay for themselves within a few waves.
// Every building strategy repairs a badly hit door (the door's repair entry is free: it stands for
// watching an advert; greedy and planner watch at most one a wave) and pays for its upgrades:
// none takes the free upgrade entries, which stand for adverts too.
// The simulator's --strategy and the game's demo take the same names.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/sandbox/TapPoints.h"

class Floor_F;

namespace MatchSandbox {

enum class Strategy { Builder, Passive, Greedy, Planner, Novice };

/// "builder", "passive", "greedy", "planner" or "novice"; nullopt for any other name.
std::optional<Strategy> StrategyByName(std::string_view name);
/// The name of a strategy ("builder" ...).
const char* StrategyName(Strategy strategy);
/// The names, for help texts: "builder, passive, greedy, planner, novice".
const char* StrategyNames();

/// Adds the walking autopilot and, for a building strategy, the hands that build to `host`.
void AddAutopilot(eng::GameObject& host, Strategy strategy);
/// The same by name (the game's demo): false, and nothing added, for an unknown name.
bool AddAutopilot(eng::GameObject& host, std::string_view strategyName);

/// The building strategies' hands: looks at the player's room every quarter second and, when
/// something is worth paying for, taps the object, then the menu entry's main button.
class BuilderPilot : public eng::Component {
public:
    Strategy strategy = Strategy::Builder;
    /// Taps made so far (objects and buttons).
    int Taps() const { return taps_; }

private:
    struct Plan {
        eng::Vec2 world;  // what to tap in the room
        int entry = 0;    // which entry's main button then; kRepairButton: the match screen's button
        bool operator==(const Plan& o) const { return world == o.world && entry == o.entry; }
    };
    void Update() override;
    std::optional<Plan> Choose();
    std::optional<Plan> ChooseBuilder();
    std::optional<Plan> ChooseGreedy();
    std::optional<Plan> ChoosePlanner();
    std::optional<Plan> ChooseNovice();
    /// The novice's late reaction: the plan to act on now, if it has been wanted for a second.
    std::optional<Plan> Noticed(std::optional<Plan> wanted);
    std::optional<Plan> Repairs();
    void PickTiles();
    bool TapWorld(eng::Vec2 world);
    bool TapRepairButton();
    static constexpr int kRepairButton = -1;
    /// The empty, unbroken tiles on the screen, in the room's order. A strategy asks only for
    /// the first and the last, so each is looked for when first asked (a look at the screen
    /// is a tap test through the interface), from its own end.
    class EmptyTiles {
    public:
        explicit EmptyTiles(const BuilderPilot& pilot) : pilot_(pilot) {}
        void Add(Floor_F* f) { tiles_.push_back(f); }
        bool empty() { return front() == nullptr; }
        Floor_F* front();
        Floor_F* back();

    private:
        const BuilderPilot& pilot_;
        std::vector<Floor_F*> tiles_;
        std::optional<Floor_F*> front_, back_;
    };
    /// The room's tiles by what stands on them; empty ones only where they are on the screen.
    void SortTiles(std::vector<Floor_F*>& turrets, std::vector<Floor_F*>& generators, EmptyTiles& empty) const;
    bool OnScreen(eng::Vec2 world) const;

    enum class Phase { Idle, MenuOpening, Pressing };
    Phase phase_ = Phase::Idle;
    tap_points::Tapper tapper_;
    Plan plan_;
    int frames_ = 0;
    float look_ = 0;  // seconds the open menu has been looked at
    float wait_ = 0;
    int taps_ = 0;
    bool tilesPicked_ = false;
    struct Temperament {
        float killWithin, doorHolds;
        int turrets;
        float bedShare;  // of what is built, the part it wants in the bed
    };
    std::optional<Temperament> temperament_;  // the planner's, drawn on its first look
    double lastAdvert_ = -1e9;                // game time of the last door repair
    double lastPress_ = -1e9;                 // the novice's: game time of its last press on the repair button
    std::optional<Plan> noticed_;             // the novice's: what it has seen it wants, and since when
    double noticedAt_ = 0;
    std::vector<eng::Ref<Floor_F>> tiles_;  // the room's tiles off the monsters' way, nearest the door first
};

}  // namespace MatchSandbox

#pragma once
// MatchGuide: help for a player's first match, until they have once lain down on a bed (then
// remembered in the progress file, game/profile/Progress.h). During the countdown an arrow at
// the screen's edge points at the nearest room whose door is open and whose bed is free, and
// that doorway glows (once the door has shut behind the player, the room's bed glows instead);
// after lying down, a bouncing arrow points at a free tile to build on for a
// few seconds. Both go by themselves: the first when the player lies down or the countdown
// ends, the second when its time is up or the tile is built on.
//
// Lives on the match panel (control img_GuideArrow); the match panel starts it with each match.
// The glow and the tile's arrow are world objects (Prefab/GuideGlow, Prefab/GuideHint) made under
// the map with every match, shown or not, so they go with it.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "game/core/MessageManager.h"

class Floor_F;

class MatchGuide : public eng::Component {
public:
    /// Hears "hint bed" and "hint build" as each hint first shows (the event lines print them).
    static std::function<void(const std::string&)> hintEvents;

    /// A new match: guidance when the player has never lain down.
    void Begin();

    bool ArrowShown() const;
    bool GlowShown() const;
    bool BuildHintShown() const;
    /// The room the arrow and the glow point at (nullptr when none).
    eng::GameObject* GuidedRoom() const { return room_.get(); }
    /// Where the glow stands (the guided doorway's gap).
    eng::Vec2 GlowAt() const;
    /// The tile the build hint points at.
    Floor_F* HintedTile() const { return tile_.get(); }

    static constexpr float kBuildHintSeconds = 8.f;

    // Bus listeners.
    void OnPlayerSit(int bed);
    void OnGameOver(bool won);

private:
    enum class Phase { Off, Bed, BuildNext, Build };

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void StepBed();
    void StepBuild(float dt);
    void ShowBuildHint();
    void EndBed();
    void End();
    void PlaceArrow(eng::Vec2 world);
    void Say(const char* name);

    Phase phase_ = Phase::Off;
    eng::Ref<eng::Image> arrow_;
    eng::Ref<eng::GameObject> room_, glow_, hint_;
    eng::Ref<Floor_F> tile_;
    float hintLeft_ = 0, clock_ = 0;
    bool saidBed_ = false;
    BusSubscriptions bus_;
};

#pragma once
// OtherBuild_obj: a random building, a gift the match puts on a free tile of the player's room
// (the gift offer, the building prop). A "long" one pays its coins or power once a second from
// one second after it is placed; the others pay nothing until collected. A tap opens the build
// menu with its collect entry (Special_obj), which pays the row's amount once and removes it.
// A monster that runs into it wrecks it.
//
// Children: 0 the power burst, 1 the coin burst. The picture is the object's own sprite.
#include <vector>
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"
#include "engine/time/Routine.h"

#include "game/builds/BuildKinds.h"
#include "game/builds/Floor_F.h"
#include "game/builds/Offer.h"
#include "game/roles/RolePorts.h"
#include "game/world/WorldPorts.h"

class OtherBuildData;

class OtherBuild_obj : public eng::Component,
                       public eng::PointerDownHandler,
                       public IOtherBuildPort,
                       public IBuildPort,
                       public IWreckPort {
public:
    /// Places the building on `floor` with the row `data` (null: logged, the building goes).
    void InitOther(OtherBuildData* data, IFloorPort* floor) override;
    void CreatMusic() override;
    /// Collected or wrecked: frees the tile, stops the payments and removes the building.
    void OnDismantle();
    void OnPointerDown(const eng::PointerEvent& e) override;
    /// What the build menu offers on it: its collect entry.
    std::vector<Offer> Offers();

    /// Stores the row and the amount it pays each second.
    void Set_BuildData(OtherBuildData* row);
    OtherBuildData* Data() const { return _buildData; }
    bool IsDie() const { return isDie; }
    // IWreckPort: a monster that runs into it takes it down.
    bool Wreckable() const override;
    bool IsWrecked() const override { return isDie; }
    void Wreck() override { OnDismantle(); }
    static constexpr BuildKind kKind = BuildKind::RandomBuilding;
    int PdMoneyOrPower = 0;

private:
    void Awake() override;
    void OnDestroy() override;
    eng::Routine PayCoins();
    eng::Routine PayPower();
    void Unregister();

    OtherBuildData* _buildData = nullptr;
    eng::Ref<eng::SpriteRenderer> _sprite;
    eng::Ref<eng::ParticleSystem> _money;
    eng::Ref<eng::ParticleSystem> _power;
    eng::Ref<eng::AudioSource> auio;
    eng::Ref<Floor_F> floorF;
    bool isDie = false;
    float wait = 1.f;
};

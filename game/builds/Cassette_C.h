#pragma once
// Cassette_C: a generator on a floor tile. Once a second it pays its production: into the
// match's power purse when the player built it, into the owning rival's purse otherwise (not
// at all once that rival is gone). Seven levels (0..6) from the generator table. An earthquake
// on its tile pauses it (the second's count freezes) until the tile is repaired. No health: a
// monster's blow or a sale dismantles it.
//
// Children: 1 the picture, 3 the power burst (its child 0 the number burst).
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/BuildPlacement.h"
#include "game/roles/RolePorts.h"

class CassetteData;
class NPCOperation;

class Cassette_C : public eng::Component, public IBuildPort, public IWreckPort, public BuildPlacement::ITileBuilding {
public:
    /// `npc` null: the player's generator. `npcLife`: the rival's component, so a generator
    /// whose rival is gone pays nobody (nullptr: the rival is `npc` itself when it is a component).
    void Init(CassetteData* data, NPCOperation* npc);
    void CreatMusic() override;
    void LevenUp() override;
    void OnHurtWeather() override { isWeather = true; }
    void OnFix() override { isWeather = false; }
    void OnDismantle() override;
    // ITileBuilding
    BuildKind Kind() const override { return kKind; }
    void OnPlaced(DataParent* row, const BuildPlacement::Owner& owner) override;
    int Level() const override { return leven; }
    bool IsGone() const override { return isDie; }
    void AddPower();

    /// Assigning a row also copies its production.
    void Set_CassetData(CassetteData* row);
    CassetteData* Data() const { return _cassetteData; }
    bool IsDie() const { return isDie; }
    // IWreckPort: a monster's blow dismantles it.
    bool Wreckable() const override;
    bool IsWrecked() const override { return isDie; }
    void Wreck() override { OnDismantle(); }
    bool IsWeather() const { return isWeather; }
    float Timer() const { return timer; }

    int leven = 0;
    static constexpr BuildKind kKind = BuildKind::Generator;
    int PdPower = 0;

private:
    void Start() override;
    void Update() override;
    eng::Routine DropSound();

    CassetteData* _cassetteData = nullptr;
    eng::Ref<eng::AudioSource> auio;
    eng::Ref<eng::ParticleSystem> _AddOne;
    eng::Ref<eng::SpriteRenderer> img_self;
    eng::Ref<eng::ParticleSystem> _PartNum;
    bool isDie = false;
    NPCOperation* npc = nullptr;
    eng::Ref<eng::Component> npcLife;  // empty once the rival's component is gone
    float timer = 0;
    float waitAdd = 1;
    bool isWeather = false;
    bool started = false;
};

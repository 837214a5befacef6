#pragma once
// Chair_C: a bed. Each room has a bed spot that produces nothing; when a character lies down
// there, its code makes a working bed from "chair_obj" and initialises it for its owner. The
// player's bed pays its production into the match purse once per second, a rival's bed pays
// the rival with a fixed bonus. Ten levels, 0..9. Monsters aim for the way tile under it.
// Each payment of the player's bed plays the coin burst and its "+N" number over the sleeper.
#include <vector>
#include "engine/anim/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"

#include "game/builds/BuildKinds.h"
#include "game/builds/Offer.h"

class ChairData;
class NPCOperation;

class Chair_C : public eng::Component, public eng::PointerDownHandler {
public:
    void InitRole();
    void InitNpc(NPCOperation* npcControl);
    void UpLeven();
    void NpcLeven(NPCOperation* npcOperation);
    void AddMoney();
    void NpcMoneyAdd();
    void OnPointerDown(const eng::PointerEvent& e) override;
    /// What the build menu offers on the bed now: its upgrade pair (none at the top level).
    std::vector<Offer> Offers();

    /// Assigning a row also copies its production.
    void Set_ChairData(ChairData* row);
    ChairData* chairData() const { return _chairData; }
    int Leven() const { return leven; }
    float Timer() const { return timer; }

    int downWay = 0;
    bool isDie = true;
    int PdMoney = 0;
    static constexpr BuildKind kKind = BuildKind::Bed;

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// The number burst's picture: "+PdMoney".
    void ShowPayment();

    ChairData* _chairData = nullptr;
    int leven = 0;
    eng::Ref<eng::ParticleSystem> _AddMoney;
    eng::Ref<eng::ParticleSystem> _PartNum;
    eng::Ref<eng::SpriteRenderer> img_self;
    NPCOperation* npcControl = nullptr;
    bool isSelf = false;
    float timer = 0;
    float waitAdd = 1;
};

#pragma once
// Door_D: a room's door. Open (a trigger area) when the match begins; it closes once, when the
// first character leaves its area (normal mode) or when the player lies down (endless mode),
// sliding shut and turning solid. The character that closed it is its master; the player's door
// moves to the "Touch" layer and answers repairs, props and taps. Monsters hit it until its
// health runs out. In normal mode it also turns away the player from a room another took.
// The trees are Prefab/DoorH and Prefab/DoorV: the open leaf is drawn beside the doorway (its
// picture child sits off the door's centre) and swings home as the door slides shut, and the
// trigger area spans the whole doorway both open and closed, so every passer enters and leaves it.
// While open, a threshold glow lies in the gap itself (child 3), so the way in reads as the gap
// and not as the leaf drawn beside it; it goes when the door shuts.
// Children: 0 the leaf picture (its child the shield), 1 the sparks, 2 the fire, 3 the threshold.
#include <array>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Hooks.h"
#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/Offer.h"
#include "game/core/LocalMsg.h"
#include "game/core/MessageManager.h"
#include "game/roles/RolePorts.h"

class DoorData;
class NPCOperation;
namespace eng {
class BoxCollider2D;
}
namespace Role {
class RoleBlood;
}

class Door_D : public eng::Component, public eng::PointerDownHandler, public IHurtPort, public IHealthOwner {
public:
    static constexpr BuildKind kKind = BuildKind::Door;

    DoorData* GetDoorData() const { return _doorData; }
    int Leven() const { return leven; }
    Role::RoleBlood* Blood() const { return _blood.get(); }
    bool IsDie() const { return isDie; }
    bool MoveDerY() const { return moveDerY; }
    eng::Transform* MasterTrs() const { return masterTrs ? &masterTrs->transform() : nullptr; }
    bool IsClose() const { return isClose; }
    /// The middle of the doorway a character walks through (where the door stands once shut).
    eng::Vec2 GapPosition() const;
    int CityID() const { return _cityID; }

    bool CheckWhichDoor() const;
    void SetPos(eng::Transform* master);
    void OnPlayerSit(int sit);
    void UpLeven();
    void NpcLeven(NPCOperation* npcOperation);
    /// A monster's blow of `atk`: sparks, then the door's health bar takes it. True when the blow
    /// broke the door (its last health; the bar then destroys the door); false while it holds,
    /// while it is shielded (invincible), and when it has no health bar.
    bool OnHurt(int atk) override;
    void OnDie() override;
    /// Its bar ran out: the door breaks and the bar hides.
    void OnHealthGone(Role::RoleBlood& bar) override;
    void OnFixBlood();
    void OnFixDoor(MsgNone);
    void OnUseShield(MsgNone);
    void OnAddDoorBloodMax(int obj);
    void OnDoorIsFiring(int obj);
    void OnPointerDown(const eng::PointerEvent& e) override;
    /// What the build menu offers on the door now: its free full repair while it is hurt, then
    /// its upgrade pair (none at the top level).
    std::vector<Offer> Offers();
    std::vector<Offer> RepairOffers();
    std::vector<Offer> UpgradeOffers();

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(const eng::Contact2D& c) override;
    void OnTriggerExit2D(const eng::Contact2D& c) override;
    eng::Routine waitLittle();
    eng::Routine SetDoor();
    eng::Routine FireAll();
    void MakeSolid();

    eng::Ref<eng::BoxCollider2D> _boxCollider2D;
    DoorData* _doorData = nullptr;
    int leven = 0;
    eng::Ref<Role::RoleBlood> _blood;
    bool isDie = false;
    eng::Ref<eng::SpriteRenderer> img_self;
    eng::Ref<eng::GameObject> img_Tro;
    eng::Ref<eng::ParticleSystem> _particleSystem;
    eng::Ref<eng::GameObject> _parFire;
    eng::Ref<eng::GameObject> _gap;
    int _cityID = 0;
    eng::Ref<eng::GameObject> img_wean;
    eng::Ref<eng::CanvasGroup> wean_Group;
    float times = 0;
    float waitTimes = 0.7f;
    bool retrunFirst = false;
    bool moveDerY = true;
    bool isClose = false;
    eng::Vec2 pos;
    eng::Ref<eng::GameObject> masterTrs;
    eng::Sequence se;
    eng::Ref<eng::GameObject> touch;
    BusSubscriptions bus_;  ///< its bus listeners (the repair one once the player holds the room)
};

#pragma once
// RoleBlood: a health value with a bar on the interface layer that follows its owner on the
// screen. Monsters and doors own one. Made by ResManager::CreatBloodObject.
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "game/roles/RolePorts.h"

class Door_D;
namespace Role {
class MonsterRole;

class RoleBlood : public eng::Component, public IHurtPort {
public:
    float maxHealth = 0;
    float NowHealth = 0;
    eng::Ref<eng::Image> img_Blood;
    eng::Ref<MonsterRole> MonsterObj;
    eng::Ref<Door_D> DoorObj;
    eng::Ref<eng::GameObject> targetTrs;
    bool isInvincible = false;
    float extraBlood = 0;

    float MaxHealth() const { return maxHealth; }
    /// Writing v sets the maximum to v plus the extra share of v.
    void SetMaxHealth(float v) { maxHealth = v + extraBlood * v; }

    void Init(float blood, MonsterRole* follom, Door_D* door);
    bool OnHurt(int attack) override;
    /// A hit of a hundredth of the maximum, truncated.
    void OnHurtPercent();
    void OnDie() override;
    /// Full repair.
    void Cut();
    void SetInv(bool nv) { isInvincible = nv; }
    void OnAddBlood(float num, bool isLeven);
    void ChangeExtraBlood(float ele);
    /// Repair step: 2 % of the maximum, capped.
    void OnFixDoor();
    /// True exactly when the health is full (no repair needed).
    bool OnNeedFix() const { return NowHealth - maxHealth == 0; }
    float fill() const;
    /// The bar's filled image: the first Filled image on child 0 or below it (else the first image there).
    static eng::Image* FindFill(eng::GameObject& bar);

private:
    void SetFill(float f);
    void LateUpdate() override;
};

}  // namespace Role

#pragma once
// RoleBlood: a health value with a bar on the interface layer that follows its owner on the
// screen. Monsters and doors own one; the owner hears through IHealthOwner when the health is
// gone. Made by RoleBlood::CreatBloodObject.
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "game/roles/RolePorts.h"

namespace Role {

class RoleBlood : public eng::Component, public IHurtPort {
public:
    float maxHealth = 0;
    float NowHealth = 0;
    eng::Ref<eng::Image> img_Blood;
    eng::Ref<eng::GameObject> targetTrs;
    bool isInvincible = false;
    float extraBlood = 0;

    float MaxHealth() const { return maxHealth; }
    /// Writing v sets the maximum to v plus the extra share of v.
    void SetMaxHealth(float v) { maxHealth = v + extraBlood * v; }

    /// A new bar (UiPrefab/blood_obj under ResManager's bar container) for `owner`, its fill
    /// drawn with `fillSprite` when one is given; nullptr when the template is missing.
    static RoleBlood* CreatBloodObject(float blood, eng::Component* owner, const char* fillSprite = nullptr);

    /// `owner` (an IHealthOwner) is followed on the screen and told when the health is gone.
    void Init(float blood, eng::Component* owner);
    /// The component the bar belongs to (nullptr once it is gone or has let go of the bar).
    eng::Component* Owner() const { return owner_.get(); }
    /// The owner lets go: the bar no longer tells it anything.
    void ForgetOwner() { owner_.reset(); }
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
    eng::Ref<eng::Component> owner_;
    void SetFill(float f);
    void LateUpdate() override;
};

}  // namespace Role

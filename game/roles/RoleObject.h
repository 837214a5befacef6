#pragma once
// RoleObject: the common base of every character (the player, the monsters, the rivals).
// A character object carries its picture as child 0, with a sprite renderer and an animator.
#include <optional>
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Component.h"

class Chair_C;

namespace Role {

/// The way tile under `bed`, a monster's goal (nullopt without a bed).
std::optional<int> BedWay(const Chair_C* bed);

class RoleObject : public eng::Component {
public:
    /// The bed the character lies on; empty until it lies down.
    eng::Ref<Chair_C> setChair;
    bool IsMove() const { return isMove; }
    void SetIsMove(bool move) { isMove = move; }

    /// Switches the skin: all ten flags "Role1".."Role10" false, then "Role{i}" true for 1 <= i <= 10.
    virtual void RoleAnimations(int i);
    /// Each kind of character defines its death.
    virtual void OnDie() = 0;

protected:
    /// Finds the picture and animator of child 0. Subclasses call it first.
    void Awake() override;
    void Update() override {}

    eng::Ref<eng::SpriteRenderer> _spriteRander;
    eng::Ref<eng::Animator> animator;
    bool isMove = false;
};

}  // namespace Role

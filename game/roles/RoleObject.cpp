/*
 * Gives characters their picture, animator and skin flags, and reads a bed's way tile; Awake must
 * run before RoleAnimations, which does nothing while the animator is empty.
 */
#include "game/roles/RoleObject.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "game/builds/Chair_C.h"

namespace Role {

std::optional<int> BedWay(const Chair_C* bed) {
    if (!bed) return std::nullopt;
    return bed->downWay;
}

void RoleObject::Awake() {
    eng::Transform* pic = transform().GetChild(0);
    if (!pic) return;
    _spriteRander = pic->gameObject().GetComponent<eng::SpriteRenderer>();
    // A picture without an animator (a still test figure) just keeps its sprite.
    animator = pic->gameObject().GetComponent<eng::Animator>();
}

void RoleObject::RoleAnimations(int i) {
    eng::Animator* anim = animator.get();
    if (!anim) return;
    // Clearing all ten first leaves at most one skin on: 3 ends with only Role3 true, 0 or 11 with
    // none.
    for (int n = 1; n <= 10; ++n) anim->SetBool("Role" + std::to_string(n), false);
    if (i >= 1 && i <= 10) anim->SetBool("Role" + std::to_string(i), true);
}

}  // namespace Role

/*
 * Answers nearness queries from a cached list of monster positions. Any walks the list that
 * Current returns, and Current rebuilds it only when the frame number or the manager's
 * monsterVersion differs from the pair stored with it.
 */
#include "game/roles/MonsterNearby.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleManager.h"

namespace MonsterNearby {
namespace {

struct Positions {
    long frame = -1;
    int version = -1;
    std::vector<eng::Vec2> at;
};

/// The living monsters' positions, taken once a frame and again when one comes or goes.
const std::vector<eng::Vec2>& Current() {
    static Positions p;
    const RoleManager& rm = RoleManager::Ins();
    const long frame = eng::Time::FrameCount();
    if (p.frame == frame && p.version == rm.monsterVersion) return p.at;
    p.frame = frame;
    p.version = rm.monsterVersion;
    p.at.clear();
    for (const auto& ref : rm.monster_List)
        if (const Role::MonsterRole* m = ref.get()) p.at.push_back(m->transform().position());
    return p.at;
}

}  // namespace

bool Any(eng::Vec2 at, float radius) {
    const float r2 = radius * radius;
    for (const eng::Vec2& m : Current()) {
        const float dx = m.x - at.x, dy = m.y - at.y;
        // The edge counts as near: with radius 5, a monster at dx 3 and dy 4 gives 25 against 25
        // and is found.
        if (dx * dx + dy * dy <= r2) return true;
    }
    return false;
}

}  // namespace MonsterNearby

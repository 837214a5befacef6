#include "game/roles/MonsterNearby.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleManager.h"

namespace monster_nearby {
namespace {

struct Positions {
    long frame = -1;
    int version = -1;
    std::vector<eng::Vec2> at;
};

/// The living monsters' positions, taken once a frame and again when one comes or goes, in
/// order of x: a question looks only at the stretch of x within its radius.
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
    std::sort(p.at.begin(), p.at.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x; });
    return p.at;
}

}  // namespace

bool Any(eng::Vec2 at, float radius) {
    const float r2 = radius * radius;
    const std::vector<eng::Vec2>& all = Current();
    const float reach = radius + 0.01f;  // a little wider than the test below, so rounding never leaves one out
    auto it = std::lower_bound(all.begin(), all.end(), at.x - reach, [](eng::Vec2 m, float x) { return m.x < x; });
    for (; it != all.end() && it->x <= at.x + reach; ++it) {
        const float dx = it->x - at.x, dy = it->y - at.y;
        if (dx * dx + dy * dy <= r2) return true;
    }
    return false;
}

}  // namespace monster_nearby

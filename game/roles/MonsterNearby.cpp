#include "game/roles/MonsterNearby.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleManager.h"

namespace monster_nearby {
namespace {

struct Entry {
    eng::Vec2 at;  ///< where it stood when the grid was built
    int spawned;   ///< its object's id: objects are numbered as they are made
    int index;     ///< its place in RoleManager::monster_List, unchanged until a monster comes or goes
};

/// The living monsters by cell, rows of `cols` cells from the lowest corner they span; a cell's
/// monsters are `entries[start[c] .. start[c + 1])`. Cells are at least kCell wide, and wider when
/// the monsters are few and far apart, so a frame's grid never has many more cells than monsters:
/// building it is a pass over the monsters, not over the map. Every answer is checked against
/// the distance, so a wide cell costs a few more checks, never a wrong answer.
struct Cells {
    long frame = -1;
    int version = -1;
    eng::Vec2 lowest, highest, perCell;  // perCell: cells per world unit on each axis
    int cols = 0, rows = 0;
    std::vector<int> start;
    std::vector<Entry> entries;
    std::vector<Entry> gathered;
    std::vector<int> cellOf, fill;

    // max(0, v) first: a cell number that is not a number (spans beyond a float's) is cell 0.
    static int Clamped(float v, int count) { return static_cast<int>(std::min(std::max(0.f, v), count - 1.f)); }
    int Column(float x) const { return Clamped((x - lowest.x) * perCell.x, cols); }
    int Row(float y) const { return Clamped((y - lowest.y) * perCell.y, rows); }

    void Build(const RoleManager& rm) {
        gathered.clear();
        const auto& list = rm.monster_List;
        for (size_t i = 0; i < list.size(); ++i) {
            const Role::MonsterRole* m = list[i].get();
            if (!m) continue;
            const eng::Vec2 p = m->transform().position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;  // stands nowhere: near nothing
            gathered.push_back({p, m->gameObject().GetInstanceID(), static_cast<int>(i)});
        }
        entries.clear();
        cols = rows = 0;
        if (gathered.empty()) return;
        lowest = highest = gathered.front().at;
        for (const Entry& e : gathered) {
            lowest = {std::min(lowest.x, e.at.x), std::min(lowest.y, e.at.y)};
            highest = {std::max(highest.x, e.at.x), std::max(highest.y, e.at.y)};
        }
        const float most = 2.f * std::ceil(std::sqrt(static_cast<float>(gathered.size())));  // cells a side
        const auto side = [most](float span, int& count) {
            const float width = std::max(kCell, span / most);
            if (!std::isfinite(width)) {  // spread over more than a float spans: one cell
                count = 1;
                return 0.f;
            }
            count = static_cast<int>(std::min(span / width, most)) + 1;
            return 1.f / width;
        };
        perCell = {side(highest.x - lowest.x, cols), side(highest.y - lowest.y, rows)};
        // Counting sort by cell: one pass counts, one places.
        start.assign(static_cast<size_t>(cols * rows + 1), 0);
        cellOf.resize(gathered.size());
        for (size_t i = 0; i < gathered.size(); ++i) {
            cellOf[i] = Row(gathered[i].at.y) * cols + Column(gathered[i].at.x);
            ++start[static_cast<size_t>(cellOf[i] + 1)];
        }
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        fill.assign(start.begin(), start.end() - 1);  // each cell's next free slot
        entries.resize(gathered.size());
        for (size_t i = 0; i < gathered.size(); ++i)
            entries[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = gathered[i];
    }

    /// Calls `visit` for every monster whose cell lies within `reach` of `at` on both axes.
    template <class Visit>
    void Around(eng::Vec2 at, float reach, Visit&& visit) const {
        if (entries.empty() || !std::isfinite(at.x) || !std::isfinite(at.y)) return;
        if (at.x + reach < lowest.x || at.x - reach > highest.x || at.y + reach < lowest.y || at.y - reach > highest.y)
            return;
        const int c0 = Column(at.x - reach), c1 = Column(at.x + reach);
        const int r0 = Row(at.y - reach), r1 = Row(at.y + reach);
        for (int r = r0; r <= r1; ++r) {
            const int row = r * cols;
            const int from = start[static_cast<size_t>(row + c0)], to = start[static_cast<size_t>(row + c1 + 1)];
            for (int i = from; i < to; ++i) visit(entries[static_cast<size_t>(i)]);
        }
    }
};

/// The grid for this frame: built when first asked for, again when a monster came or went.
const Cells& Current() {
    static Cells cells;
    const RoleManager& rm = RoleManager::Ins();
    const long frame = eng::Time::FrameCount();
    if (cells.frame == frame && cells.version == rm.monsterVersion) return cells;
    cells.frame = frame;
    cells.version = rm.monsterVersion;
    cells.Build(rm);
    return cells;
}

}  // namespace

bool Any(eng::Vec2 at, float radius) {
    const float r2 = radius * radius;
    bool found = false;
    // A little wider than the test below, so rounding never leaves one out.
    Current().Around(at, radius + 0.01f, [&](const Entry& e) {
        const float dx = e.at.x - at.x, dy = e.at.y - at.y;
        found = found || dx * dx + dy * dy <= r2;
    });
    return found;
}

Role::MonsterRole* Nearest(eng::Vec2 at, float radius) {
    const RoleManager& rm = RoleManager::Ins();
    const float r2 = radius * radius;
    Role::MonsterRole* best = nullptr;
    float bestD2 = 0;
    int bestSpawned = 0;
    Current().Around(at, radius + kStale, [&](const Entry& e) {
        Role::MonsterRole* m = rm.monster_List[static_cast<size_t>(e.index)].get();
        if (!m) return;
        const eng::Vec2 d = m->transform().position() - at;
        const float d2 = d.x * d.x + d.y * d.y;
        if (!(d2 <= r2)) return;
        if (!best || d2 < bestD2 || (d2 == bestD2 && e.spawned < bestSpawned)) {
            best = m;
            bestD2 = d2;
            bestSpawned = e.spawned;
        }
    });
    return best;
}

}  // namespace monster_nearby

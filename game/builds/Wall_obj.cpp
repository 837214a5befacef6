/*
 * Reveals a run of child objects of random length, starting from the first.
 */
#include "game/builds/Wall_obj.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"

void Wall_obj::OnShowWallCraze() {
    eng::Transform& t = transform();
    const int n = std::max(1, t.childCount());
    const int c = n == 1 ? 1 : eng::Random::RangeInclusive(1, n - 1);
    // The second bound covers a wall without children, where c is still 1.
    for (int i = 0; i < c && i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(true);
}

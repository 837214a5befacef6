/*
 * Keeps the slot in a function-local static, built at the first call.
 */
#include "game/profile/ProfileSlot.h"

std::shared_ptr<PlayerData>& CurrentPlayerData() {
    static std::shared_ptr<PlayerData> slot;
    return slot;
}

#pragma once
// The kind of entries a tapped object asks the build menu for.
#include <cstdint>

enum class GoodsType : int32_t {
    Floor = 0,     ///< an empty tile: build a turret (entry 0) or a generator (entry 1)
    Battery = 1,   ///< a tile with a turret: upgrade (pay entry, free entry)
    Cassette = 2,  ///< a tile with a generator: upgrade
    Chair = 3,     ///< the player's bed: upgrade
    Door = 4,      ///< the player's door: upgrade
    Default = 5,   ///< a broken tile: repair
};

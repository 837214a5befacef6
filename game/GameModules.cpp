#include "game/GameModules.h"

namespace game {

void RegisterGameComponents() {
    // Each game subsystem adds its component types here as it lands.
}

}  // namespace game

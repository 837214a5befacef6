#include "engine/Engine.h"

namespace eng {

void RegisterEngineComponents() {
    // Each engine module adds its component types here as it lands.
}

}  // namespace eng

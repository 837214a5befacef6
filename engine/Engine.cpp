#include "engine/Engine.h"

#include "engine/ui/UiSystem.h"

namespace eng {

void RegisterEngineComponents() {
    // Each engine module adds its component types here as it lands.
    RegisterUiComponents();
}

}  // namespace eng

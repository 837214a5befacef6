#include "game/GameModules.h"

#include "engine/scene/Template.h"
#include "game/core/CavasUiChoose.h"
#include "game/core/GameMain.h"
#include "game/core/MusicManagers.h"
#include "game/core/StandIns.h"

namespace game {

void RegisterGameComponents() {
    // Each game subsystem adds its component types here as it lands.
    standin::RegisterAssetKinds();
    eng::ComponentRegistry::Register<GameMain>("GameMain");
    eng::ComponentRegistry::Register<CavasUiChoose>("CavasUiChoose");
    eng::ComponentRegistry::Register<MusicManagers>("MusicManagers");
}

}  // namespace game

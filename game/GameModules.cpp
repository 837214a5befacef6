/*
 * Fills the engine's component registry with the game's types and gives the engine's pause overlay
 * its text. RegisterGameComponents ties each component class to a string name, one call per type,
 * and then sets up the match layers. InstallPausedScreen is independent of it and needs a renderer
 * and an app that already exist. Neither function keeps state here; the results live in the
 * registry, the layers and the renderer.
 */
#include "game/GameModules.h"

#include "engine/render/PauseOverlay.h"
#include "engine/scene/Template.h"
#include "game/GameMain.h"
#include "game/builds/Battery_B.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/Chair_C.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/builds/Door_D.h"
#include "game/builds/Floor_F.h"
#include "game/builds/Gift_G.h"
#include "game/builds/Goods_obj.h"
#include "game/builds/OtherBuild_obj.h"
#include "game/builds/Special_obj.h"
#include "game/builds/Wall_obj.h"
#include "game/core/CavasUiChoose.h"
#include "game/core/MusicManagers.h"
#include "game/core/StringCon.h"
#include "game/roles/CameraControl.h"
#include "game/roles/JoyStickControl.h"
#include "game/roles/MatchSetup.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/NPCControl.h"
#include "game/roles/NPCOperation.h"
#include "game/roles/RoleBlood.h"
#include "game/roles/SelfRole.h"
#include "game/ui/match/DangerSigns.h"
#include "game/ui/match/GameOverPanel.h"
#include "game/ui/match/GamePanel.h"
#include "game/ui/match/MatchEffects.h"
#include "game/ui/match/MatchGuide.h"
#include "game/ui/match/TryTipsPanel.h"
#include "game/ui/menu/ClothPanel.h"
#include "game/ui/menu/LoadMainPanel.h"
#include "game/ui/menu/LogPanel.h"
#include "game/ui/menu/MainPanel.h"
#include "game/ui/menu/MatePanel.h"
#include "game/ui/menu/MenuBurst.h"
#include "game/ui/menu/MenuCard.h"
#include "game/ui/menu/SelectRole_obj.h"
#include "game/ui/menu/SpecialShopPanel.h"
#include "game/ui/menu/WarPanel.h"
#include "game/ui/menu/War_obj.h"

namespace game {

// The name is a plain string that the compiler can't check against the type, so a misspelt one
// still builds. A new component needs both its header above and a line here.
void RegisterGameComponents() {
    // Each game subsystem adds its component types here as it lands.
    eng::ComponentRegistry::Register<GameMain>("GameMain");
    eng::ComponentRegistry::Register<CavasUiChoose>("CavasUiChoose");
    eng::ComponentRegistry::Register<MusicManagers>("MusicManagers");
    // Characters
    eng::ComponentRegistry::Register<Role::MonsterRole>("MonsterRole");
    // Types from the Role and UIPanel namespaces are registered under their bare names. The names
    // therefore form one flat list, and two classes of the same name in different namespaces would
    // need different strings.
    eng::ComponentRegistry::Register<Role::SelfRole>("SelfRole");
    eng::ComponentRegistry::Register<Role::NPCControl>("NPCControl");
    eng::ComponentRegistry::Register<NPCOperation>("NPCOperation");
    eng::ComponentRegistry::Register<Role::RoleBlood>("RoleBlood");
    eng::ComponentRegistry::Register<JoyStickControl>("JoyStickControl");
    eng::ComponentRegistry::Register<CameraControl>("CameraControl");
    // Buildings
    eng::ComponentRegistry::Register<Door_D>("Door_D");
    eng::ComponentRegistry::Register<Chair_C>("Chair_C");
    eng::ComponentRegistry::Register<Gift_G>("Gift_G");
    eng::ComponentRegistry::Register<Floor_F>("Floor_F");
    // BuildPlacement::Place instantiates a template and then asks the object for its
    // ITileBuilding. Battery_B and the Cassette_C below are the classes that answer for the turret
    // and the generator; without that component Place logs an error and returns nullptr.
    eng::ComponentRegistry::Register<Battery_B>("Battery_B");
    eng::ComponentRegistry::Register<Cassette_C>("Cassette_C");
    eng::ComponentRegistry::Register<ClickTipsPanel>("ClickTipsPanel");
    eng::ComponentRegistry::Register<Goods_obj>("Goods_obj");
    // TimedDestroy has no header of its own name in the include list, and neither do PlaneTxt,
    // Img_Hurt, CityCount and TextYingShi below. They come in through the other headers, so check
    // for these before dropping an include.
    eng::ComponentRegistry::Register<TimedDestroy>("TimedDestroy");
    eng::ComponentRegistry::Register<Wall_obj>("Wall_obj");
    eng::ComponentRegistry::Register<OtherBuild_obj>("OtherBuild_obj");
    eng::ComponentRegistry::Register<Special_obj>("Special_obj");
    // Match screens
    eng::ComponentRegistry::Register<GamePanel>("GamePanel");
    eng::ComponentRegistry::Register<DangerSigns>("DangerSigns");
    eng::ComponentRegistry::Register<MatchGuide>("MatchGuide");
    eng::ComponentRegistry::Register<TryTipsPanel>("TryTipsPanel");
    eng::ComponentRegistry::Register<GameOverPanel>("GameOverPanel");
    eng::ComponentRegistry::Register<PlaneTxt>("PlaneTxt");
    eng::ComponentRegistry::Register<Img_Hurt>("Img_Hurt");
    eng::ComponentRegistry::Register<CityCount>("CityCount");
    // Loading screen and main menu
    eng::ComponentRegistry::Register<LoadMainPanel>("LoadMainPanel");
    eng::ComponentRegistry::Register<UIPanel::MainPanel>("MainPanel");
    eng::ComponentRegistry::Register<UIPanel::TextYingShi>("TextYingShi");
    eng::ComponentRegistry::Register<MenuCard>("MenuCard");
    // Wardrobe and special shop
    eng::ComponentRegistry::Register<ClothPanel>("ClothPanel");
    eng::ComponentRegistry::Register<SelectRole_obj>("SelectRole_obj");
    eng::ComponentRegistry::Register<MenuBurst>("MenuBurst");
    eng::ComponentRegistry::Register<SpecialShopPanel>("SpecialShopPanel");
    // Matchmaking screen
    eng::ComponentRegistry::Register<MatePanel>("MatePanel");
    // Daily login reward and battle pass
    eng::ComponentRegistry::Register<LogPanel>("LogPanel");
    eng::ComponentRegistry::Register<WarPanel>("WarPanel");
    eng::ComponentRegistry::Register<War_obj>("War_obj");
    // Not a registration, but part of the same one-time set-up: a program that leaves out this
    // function also goes without the match layers.
    Role::SetupMatchLayers();
}

// Changes one field of a default style, so the rest of the overlay's look stays as the engine
// defines it.
void InstallPausedScreen(eng::Renderer& renderer, const eng::App& app) {
    eng::PauseOverlayStyle style;
    style.text = StringCon::PausedText;
    eng::InstallPauseOverlay(renderer, app, style);
}

}  // namespace game

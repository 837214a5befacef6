/*
 * Connects the main scene's objects to the game's services and drives start-up, timed actions and
 * shutdown. Load resolves the references, Awake passes them on through HandOver, and Start then
 * begins the table reads and opens the loading panel. A scene without this component can reach the
 * same wiring by feeding PartsNamedIn to HandOver.
 */
#include "game/GameMain.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/scene/Template.h"
#include "game/config/ConfigTools.h"
#include "game/core/MyTools.h"
#include "game/core/PanelName.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

void GameMain::Load(const nlohmann::json& data, const eng::TemplateContext& ctx) {
    _cameraMain = ctx.ResolveField(data, "_cameraMain");
    _cameraUI = ctx.ResolveField(data, "_cameraUI");
    _Ccame = ctx.ResolveField(data, "_Ccame");
    _cineBox = ctx.ResolveField(data, "_cineBox");
    _canvas = ctx.ResolveField(data, "_canvas");
    _bloodPoint = ctx.ResolveField(data, "_bloodPoint");
    _onePoint = ctx.ResolveField(data, "_onePoint");
    _spareRole = ctx.ResolveField(data, "_spareRole");
}

// Yields nullptr for a field that is absent, is not a string or names no object, without logging,
// so callers must expect gaps.
GameMain::SceneParts GameMain::PartsNamedIn(const nlohmann::json& data, eng::GameObject& root) {
    auto named = [&](const char* field) -> eng::GameObject* {
        auto it = data.find(field);
        if (it == data.end() || !it->is_string()) return nullptr;
        eng::Transform* t = root.transform().Find(it->get<std::string>());
        return t ? &t->gameObject() : nullptr;
    };
    // Filled by position, so the order must match SceneParts; since the members share one type, a
    // swap would still compile. The same holds for the list in Awake.
    return {named("_cameraMain"), named("_cameraUI"),   named("_Ccame"),    named("_cineBox"),
            named("_canvas"),     named("_bloodPoint"), named("_onePoint"), named("_spareRole")};
}

// A missing part, or one without the expected component, is written as nullptr instead of being
// skipped, so it replaces what the service held before.
void GameMain::HandOver(const SceneParts& p) {
    MyTools::Ins()._canvas = p.canvas;
    MyTools::Ins()._cameraMain = p.cameraMain ? p.cameraMain->GetComponent<eng::Camera>() : nullptr;
    MyTools::Ins()._cameraUI = p.cameraUI ? p.cameraUI->GetComponent<eng::UICamera>() : nullptr;

    ResManager::Ins()._bloodPoint = p.bloodPoint;
    ResManager::Ins()._onePoint = p.onePoint;
    ResManager::Ins()._spareRole = p.spareRole;

    DataCenter::Ins()._followCamera = p.Ccame ? p.Ccame->GetComponent<eng::FollowCamera>() : nullptr;
    DataCenter::Ins()._cineBox = p.cineBox;
}

void GameMain::Awake() {
    HandOver({_cameraMain.get(), _cameraUI.get(), _Ccame.get(), _cineBox.get(), _canvas.get(), _bloodPoint.get(),
              _onePoint.get(), _spareRole.get()});
}

void GameMain::Start() {
    ConfigTools& config = ConfigTools::Ins();
    config.InitConfigData();
    // Each read is issued now and completes later, in any order; nothing here waits for them.
    config.StartReadingAll(*this);

    RoleManager::Ins().InitRole();
    TimeManager::Ins().Init();
    // The loading screen loads the profile and, once its countdown has run, opens the main menu.
    UiManager::Ins().OpenUI(PanelName::LoadPanel);
}

void GameMain::Update() { TimeManager::Ins().UpdateTimer(); }

// The services are reached through Ins() and not owned by the scene, so pending timed actions have
// to be cancelled here; the save comes first.
void GameMain::OnDestroy() {
    MyTools::Ins().SaveRoleData();
    TimeManager::Ins().RefreshAll();
}

namespace game {
eng::GameObject* OpenMainScene() {
    eng::GameObject* root = eng::Instantiate(GameMain::kMainScene);
    if (!root) eng::Log::Error("main scene '{}' is missing", GameMain::kMainScene);
    return root;
}
}  // namespace game

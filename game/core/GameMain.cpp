/*
 * Connects the main scene to the process-wide services. Load resolves the scene references from
 * template data, Awake passes them on, and Start sets the services going, so the references are in
 * place before the loading panel opens. Update then drives the timers until OnDestroy shuts things
 * down.
 */
#include "game/core/GameMain.h"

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

void GameMain::Awake() {
    MyTools::Ins()._canvas = _canvas;
    // An unresolved reference is tested before its component is looked up and is passed on as
    // null, so users of these service fields must allow for null.
    MyTools::Ins()._cameraMain = _cameraMain ? _cameraMain->GetComponent<eng::Camera>() : nullptr;
    MyTools::Ins()._cameraUI = _cameraUI ? _cameraUI->GetComponent<eng::UICamera>() : nullptr;

    ResManager::Ins()._bloodPoint = _bloodPoint;
    ResManager::Ins()._onePoint = _onePoint;
    ResManager::Ins()._spareRole = _spareRole;

    DataCenter::Ins()._followCamera = _Ccame ? _Ccame->GetComponent<eng::FollowCamera>() : nullptr;
    DataCenter::Ins()._cineBox = _cineBox;
}

void GameMain::Start() {
    ConfigTools& config = ConfigTools::Ins();
    config.InitConfigData();
    // Each read is issued now and completes later, in any order; nothing here waits for them.
    config.StartReadingAll(*this);

    RoleManager::Ins().InitRole();
    TimeManager::Ins().Init();
    // The panel opens while table reads may still be under way, so code reached from here cannot
    // assume that the tables are filled.
    UiManager::Ins().OpenUI(PanelName::LoadPanel);
}

void GameMain::Update() { TimeManager::Ins().UpdateTimer(); }

void GameMain::OnDestroy() {
    MyTools::Ins().SaveRoleData();
    TimeManager::Ins().RefreshAll();
}

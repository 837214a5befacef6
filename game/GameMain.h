#pragma once
// The game's composition root: the one place that wires the services, the modules and the first
// scene. The executables register the modules (game::RegisterGameComponents, the list in
// GameModules.cpp), then OpenMainScene builds the main scene, whose root carries GameMain.
//
// GameMain: the component on the main scene's root. It hands the scene references to the
// services as soon as the scene exists, starts the table reads, the role manager and the
// timed actions, and opens the loading panel; every frame it delivers the timed actions'
// callbacks; when destroyed it saves the profile and cancels every timed action.
//
// Template data (paths of names from the scene root, see assets/Scene/Main.json):
//   { "type": "GameMain", "_cameraMain": "WorldCamera", "_cameraUI": "UICamera",
//     "_Ccame": "FollowCamera", "_cineBox": "FollowCamera/Bounds", "_canvas": "Canvas",
//     "_bloodPoint": "Canvas/BloodPoint", "_onePoint": "Canvas/OnePoint", "_spareRole": "SpareRole" }
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class GameMain : public eng::Component {
public:
    void Load(const nlohmann::json& data, const eng::TemplateContext& ctx) override;

    /// The main scene's template in the asset store.
    static constexpr const char* kMainScene = "Scene/Main";

    /// The scene objects the services take over when the main scene is made.
    struct SceneParts {
        eng::GameObject* cameraMain = nullptr;  ///< the world camera
        eng::GameObject* cameraUI = nullptr;    ///< the interface camera
        eng::GameObject* Ccame = nullptr;       ///< the follow camera
        eng::GameObject* cineBox = nullptr;     ///< the follow camera's bounds
        eng::GameObject* canvas = nullptr;      ///< the main interface canvas
        eng::GameObject* bloodPoint = nullptr;  ///< parent of the health bars
        eng::GameObject* onePoint = nullptr;    ///< parent of the on-screen joystick
        eng::GameObject* spareRole = nullptr;   ///< the spare player marker
    };
    /// Hands the parts to the services (MyTools, ResManager, DataCenter). GameMain does it on
    /// Awake; a main scene built without GameMain (the match sandbox) does it with PartsNamedIn.
    static void HandOver(const SceneParts& parts);
    /// The parts a GameMain template entry names (paths from the scene root under `root`).
    static SceneParts PartsNamedIn(const nlohmann::json& data, eng::GameObject& root);

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Ref<eng::GameObject> _cameraMain;  ///< the world camera
    eng::Ref<eng::GameObject> _cameraUI;    ///< the interface camera
    eng::Ref<eng::GameObject> _Ccame;       ///< the virtual follow camera
    eng::Ref<eng::GameObject> _cineBox;     ///< the follow camera's bounds
    eng::Ref<eng::GameObject> _canvas;      ///< the main interface canvas
    eng::Ref<eng::GameObject> _bloodPoint;  ///< parent of the health bars
    eng::Ref<eng::GameObject> _onePoint;    ///< parent of the on-screen joystick
    eng::Ref<eng::GameObject> _spareRole;   ///< the spare player marker
};

namespace game {
/// Builds the main scene (GameMain::kMainScene) under the current scene, once the modules are
/// registered; nullptr and a log line when the asset is missing.
eng::GameObject* OpenMainScene();
}  // namespace game

#pragma once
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

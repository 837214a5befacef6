#pragma once
// MyTools: small shared utilities and the scene references other services need: distances,
// picture sizing, direction tests, and the profile file's load and save.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/core/Singleton.h"
#include "game/profile/ProfileFile.h"

class ClickTipsPanel;

class MyTools : public Singleton<MyTools> {
public:
    struct Vec3 {
        float x = 0, y = 0, z = 0;
    };

    /// The main interface canvas (set by GameMain when the scene is created).
    eng::Ref<eng::GameObject> _canvas;
    /// The world camera (set by GameMain).
    eng::Ref<eng::Camera> _cameraMain;
    /// The interface camera (set by GameMain).
    eng::Ref<eng::UICamera> _cameraUI;
    /// Never set or read.
    eng::Ref<eng::GameObject> _GridDoor;
    /// The build menu; it stores itself here when initialised.
    ClickTipsPanel* _BuildPanel = nullptr;
    /// The profile file path, set by the load.
    std::string path;
    /// This game's claim on the profile file, taken by the load and held for the whole run;
    /// without it (another game has the profile) nothing is saved.
    std::shared_ptr<profile_file::ProfileLock> profileLock;

    /// The squared distance between the two positions (no square root): compare it with
    /// squared ranges.
    static float FinObjectToOtherDis(const eng::Transform& t1, const eng::Transform& t2);
    /// Native size of the sprite, then scaled by `size` keeping the sprite's proportions.
    static void SetImageSize(eng::Image* item, float size);

    /// Dot product of baseTrans's forward direction with pos - baseTrans's position. Scene
    /// objects face the viewer (forward is +z), as every object of this 2D game does.
    static float GetIsForwardValue(const eng::Transform& baseTrans, Vec3 pos);
    static bool IsForward(const eng::Transform& baseTrans, Vec3 pos) { return GetIsForwardValue(baseTrans, pos) >= 0; }
    /// forward.z * (pos.x - base.x) - forward.x * (pos.z - base.z).
    static float GetIsRightValue(const eng::Transform& baseTrans, Vec3 pos);
    static bool IsRight(const eng::Transform& baseTrans, Vec3 pos) { return GetIsRightValue(baseTrans, pos) < 0; }

    /// Sets the canvas scaler's reference resolution to the screen size and shows it as a tip
    /// ("当前比值：(w, h)").
    void ResetCanvasSize();
    /// The transform of the first collider on the physics layer "Plane" at the origin of the
    /// world camera's ray through pos's screen point; nullptr when none (or no camera).
    eng::Transform* CheckRayPos(Vec3 pos) const;

    /// Loads the profile into the run's profile slot (DataCenter.player_data): the stored one,
    /// or a new player when there is none. Started by the loading screen.
    eng::Routine SaveToPPath();
    /// Writes the run's profile to its file, whole. A failed write is logged; the old file stays.
    /// Does nothing while another game holds the profile (see profileLock).
    void SaveRoleData();
    /// Writes the run's progress (game/profile/Progress.h) beside the profile, under the same
    /// claim: nothing is written while another game holds the profile.
    void SaveProgress();
    /// The run's profile came from its file (the loading screen has loaded it): only then do
    /// the screens between matches write it back.
    bool ProfileLoaded() const { return !path.empty(); }
};

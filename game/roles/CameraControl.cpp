/*
 * Lets one finger drag the camera object across the map and keeps it within the bounds of the
 * current map. While canFollow is set, Update only copies the camera's position to this object;
 * afterwards it turns touches into BeginDrag and HandleFingerDragMove. The two share the world
 * point first touched, and each move shifts the camera to bring that point back under the finger.
 */
#include "game/roles/CameraControl.h"

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

void CameraControl::Load(const nlohmann::json& data, const eng::TemplateContext& ctx) {
    ctx.reader().Read(data, "xMax", xMax);
    ctx.reader().Read(data, "xMin", xMin);
    ctx.reader().Read(data, "yMax", yMax);
    ctx.reader().Read(data, "yMin", yMin);
    ctx.reader().Read(data, "xMaxWuJing", xMaxWuJing);
    ctx.reader().Read(data, "xMinWuJing", xMinWuJing);
    ctx.reader().Read(data, "yMaxWuJing", yMaxWuJing);
    ctx.reader().Read(data, "yMinWuJing", yMinWuJing);
    if (eng::GameObject* cam = ctx.ResolveField(data, "m_cam")) m_cam = cam;
}

eng::Vec2 CameraControl::GetWorldPos(eng::Vec2 p) const {
    eng::GameObject* cam = m_cam.get();
    eng::Camera* c = cam ? cam->GetComponent<eng::Camera>() : nullptr;
    // Without a camera the screen point is returned unconverted.
    return c ? c->ScreenToWorldPoint(p) : p;
}

void CameraControl::Update() {
    eng::GameObject* cam = m_cam.get();
    if (DataCenter::Ins().canFollow) {
        if (cam) {
            transform().SetPosition(cam->transform().position());
            // A finger already down when following ends sends no new Began, so its moves are
            // measured from this point.
            m_oneFingerDragStartPos = cam->transform().position();
        }
        return;
    }
    // Exactly one finger drags the view; two or more (or none) leave it alone.
    if (eng::Input::touchCount() != 1) return;
    const eng::Touch t = eng::Input::GetTouch(0);
    if (t.phase == eng::TouchPhase::Began) BeginDrag(t.position);
    else if (t.phase == eng::TouchPhase::Moved) HandleFingerDragMove(t.position);
}

void CameraControl::BeginDrag(eng::Vec2 p) { m_oneFingerDragStartPos = GetWorldPos(p); }

void CameraControl::HandleFingerDragMove(eng::Vec2 p) {
    const eng::Vec2 w = GetWorldPos(p);
    eng::GameObject* cam = m_cam.get();
    if (!cam || DataCenter::Ins().canFollow) return;
    const eng::Vec2 c = cam->transform().position();
    // If the drag began at world x 10, the finger is now over 12 and the camera is at 20, the
    // camera goes to 18 and 10 is under the finger again. The start point therefore needs no
    // update between moves.
    float x = m_oneFingerDragStartPos.x - w.x + c.x;
    float y = m_oneFingerDragStartPos.y - w.y + c.y;
    auto clamp = [](float v, float lo, float hi) {
        // The lower bound is applied last, so it wins if the two are ever reversed.
        if (v > hi) v = hi;
        if (v < lo) v = lo;
        return v;
    };
    if (RoleManager::Ins().TrueWuJing) {
        x = clamp(x, xMinWuJing, xMaxWuJing);
        y = clamp(y, yMinWuJing, yMaxWuJing);
    } else {
        x = clamp(x, static_cast<float>(xMin), static_cast<float>(xMax));
        y = clamp(y, static_cast<float>(yMin), static_cast<float>(yMax));
    }
    cam->transform().SetPosition({x, y});
    transform().SetPosition({x, y});
}

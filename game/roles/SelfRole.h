#pragma once
// SelfRole: the player character. Walks where the joystick points until its body touches a
// room's bed spot, then lies down there for good: the room becomes the player's, the bed is
// made, and monsters may come. While it lies a gift falls into the room every 40 seconds. It
// dies when a monster reaches its bed, which loses the match.
#include "engine/scene/Math.h"
#include "game/roles/RoleObject.h"
#include "game/roles/RolePorts.h"

class JoyStickControl;

namespace Role {

class SelfRole : public RoleObject, public IDiePort {
public:
    eng::Vec2 _joyPos;
    void OnDie() override;
    JoyStickControl* Joystick() const { return josStic.get(); }
    eng::GameObject* CityTarget() const { return cityTarget.get(); }
    float GiftTimer() const { return timer; }

private:
    void Awake() override { RoleObject::Awake(); }
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(const eng::Contact2D& c) override;
    void OnOpenGift();
    void LieDown(eng::GameObject& spot);

    eng::Ref<JoyStickControl> josStic;
    eng::Ref<eng::GameObject> _spareRole;
    eng::Ref<eng::GameObject> cityTarget;
    float timer = 0;
    float DownTime = 40;
    float roleMove = 2;
    float cameraMove = 3.5f;
    bool dead = false;
};

}  // namespace Role

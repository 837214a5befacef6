#pragma once
// NPCControl: an AI rival on its way to a bed. It takes a random free room, walks the tile path
// to the way tile under the room's bed spot and lies down there (then NPCOperation takes over
// and this component is switched off). When the player closes the door of its room first, it
// picks another room and walks there from where it stands. A rival that arrives where the
// player has already made the bed stays standing for the rest of the match; one that finds no
// room left stays where it is. Either way it never builds.
#include <functional>
#include <optional>
#include <stack>

#include "engine/physics/Rigidbody2D.h"
#include "game/core/MessageManager.h"
#include "game/roles/RoleObject.h"
#include "game/world/MapManager.h"

class Chair_C;
class Door_D;
class NPCOperation;

namespace Role {

class NPCControl : public RoleObject {
public:
    /// Right after the component is added: the rival's head id (1..9), its picture and walk.
    void Init(int i);
    /// Chooses a room and a path to its bed.
    void FindChair();
    /// LocalMsg::PlayerOccupy: the player closed the door of room `obj`.
    void OnPlayerSet(int obj);
    /// Lies down on the bed spot just reached.
    void NPCSet();
    /// A rival dies through its builder (nothing before it lay down).
    void OnDie() override;

    /// The rival's builder, from the moment it lies down.
    NPCOperation* NpcOperation() const { return npcOperation.get(); }
    bool IsSet() const { return isSet; }
    int RoleNum() const { return roleNum; }
    int TargetCityID() const { return targetCityID; }
    eng::GameObject* CityTarget() const { return cityTarget.get(); }
    /// Standing for good: its bed spot was gone when it arrived, or no room was left.
    bool Stranded() const { return stranded; }
    float MoveSpeed() const { return MoveSpeet; }

    /// Hears of every rival that lies down, with its room (the sandbox prints it).
    static std::function<void(NPCControl& rival, eng::GameObject& room)> sitEvents;

private:
    void Awake() override;
    void Start() override;
    /// Walks its path in the fixed steps, moving its body by velocity (no teleport each frame).
    void FixedUpdate() override;
    void OnDestroy() override;
    eng::GameObject* TakeRoom();

    eng::Ref<eng::GameObject> targetM;
    eng::Ref<eng::GameObject> cityTarget;
    std::optional<std::stack<MapPoint>> mplist;
    int targetCityID = 0;
    float MoveSpeet = 1.5f;
    bool isSet = false;
    bool stranded = false;
    eng::Ref<Chair_C> _oldChair;
    eng::Ref<Door_D> _myDoor;
    eng::Ref<NPCOperation> npcOperation;
    eng::Ref<eng::Rigidbody2D> _body;
    int roleNum = 0;
    BusSubscriptions bus_;
};

}  // namespace Role

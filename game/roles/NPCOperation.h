#pragma once
// NPCOperation: an AI rival once it lies down - its purse and its builder. Its bed fills the
// purse once a second; every 0.8 s (a timed action) it makes one random attempt to upgrade its
// door or its bed, or to build, upgrade or repair on one of its floor tiles, paying coins only
// and skipping what it cannot pay. A monster reaching its bed runs its death: the bed stops,
// its tiles leave the earthquake list, the room's buildings container goes, the match hears of
// it and the rival's object goes. A second death does nothing.
//
// The floor tiles answer the rival through IRivalFloor, so the builder does not depend on the
// tile's class.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class Chair_C;
class Door_D;
class NPCOperation;

/// What a rival can do on one of its room's floor tiles (the tile pays itself from the rival's coins).
class IRivalFloor {
public:
    virtual ~IRivalFloor() = default;
    /// "f" broken, "b" a turret stands on it, "c" a generator, "n" nothing built.
    virtual std::string GetWatchOne() const = 0;
    virtual void NpcCreatBatter(NPCOperation* npcOperation, eng::Transform* Buildpoint) = 0;
    virtual void NpcCreatCassette(NPCOperation* npcOperation, eng::Transform* Buildpoint) = 0;
    virtual void NpcLevenB(NPCOperation* npcOperation) = 0;
    virtual void NpcLevenC(NPCOperation* npcOperation) = 0;
    virtual void NpcFixFloor(NPCOperation* npcOperation) = 0;
};

class NPCOperation : public eng::Component {
public:
    int Money = 0;
    int Power = 0;

    /// Called when the rival lies down: its room, its new bed and its head id.
    void Init(eng::Transform* TargetCity, Chair_C* chair, int index);
    /// The timed building attempt (every 0.8 s).
    void RandomCreatBuild(int tid);
    /// The rival drops out of the match (a monster reached its bed). Virtual so tests can stand in.
    virtual void OnDie();
    /// The rival's bed (nullptr before it lay down).
    virtual Chair_C* RivalChair() const;

    /// What an attempt does with the room child it drew: by the tile's state letter on a floor
    /// tile, the bed's or the door's upgrade on those, either upgrade at random on anything else.
    void BuildOn(eng::GameObject& child);
    void OnUpDoor();
    void OnUpChair();
    void OnCreatBatteryOrCassette(IRivalFloor* floor);

    bool IsDie() const { return isDie; }
    int RandomID() const { return randomID; }
    int HeadIndex() const { return NpcHeadIndex; }
    int SingleID() const { return singleID; }
    eng::GameObject* City() const { return targetCity.get(); }
    eng::Transform* BuildPoint() const;

    /// The floor operations of a room child, or nullptr when it is no floor tile.
    static IRivalFloor* FloorOf(eng::GameObject& child);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CloseTimer();

    eng::Ref<eng::GameObject> targetCity;
    int gridNum = 0;
    int singleID = 0;
    eng::Ref<Chair_C> chair;
    eng::Ref<Door_D> door;
    int randomID = -1;
    int NpcHeadIndex = 0;
    bool isDie = false;
    eng::Ref<eng::GameObject> Buildpoint;
};

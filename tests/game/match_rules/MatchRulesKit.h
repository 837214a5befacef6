#pragma once
// Small set-ups for the match rules: a fresh bus, role manager and match state per test, a
// little balance table written here (so each number in a test is visible), and helpers to
// listen to the bus and to put characters, doors and beds into a scene built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameModules.h"
#include "game/builds/Chair_C.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/roles/NPCOperation.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"
#include "game/world/MapManager.h"
#include "game/world/WorldLayers.h"
#include "kit/TestWorld.h"

namespace matchkit {

// Two bed levels, three door levels and twelve monster rows (the last one is row 11).
inline const char* kTables =
    "#kind,name\n"
    "Chair,c0,0,d,40,2,0,Chair0\n"
    "Chair,c1,1,d,90,10,10,Chair1\n"
    "Door,d0,0,d,30,100,0,DoorV0,Door0\n"
    "Door,d1,1,d,60,200,5,DoorV1,Door1\n"
    "Door,d2,2,d,110,300,15,DoorV2,Door2\n"
    "Monster,m,1,60,10,2\n"
    "Monster,m,2,70,11,2\n"
    "Monster,m,3,80,12,2\n"
    "Monster,m,4,90,13,2\n"
    "Monster,m,5,100,14,2\n"
    "Monster,m,6,110,15,2\n"
    "Monster,m,7,120,16,2\n"
    "Monster,m,8,130,17,2\n"
    "Monster,m,9,140,18,2\n"
    "Monster,m,10,150,19,2\n"
    "Monster,m,11,160,20,2\n"
    "Monster,m,12,170,21,3\n";

/// A rival as the match sees it: a purse and a death (counted, the object stays).
class FakeRival : public NPCOperation {
public:
    int deaths = 0;
    eng::Ref<Chair_C> chair;
    void OnDie() override { ++deaths; }
    Chair_C* RivalChair() const override { return chair.get(); }
};

/// Records the payloads of the messages it is told to hear.
struct Ear {
    std::vector<bool> gameOver;
    std::vector<int> occupied, monsterDied, sat;
    std::vector<std::string> tips;
    void OnGameOver(bool v) { gameOver.push_back(v); }
    void OnOccupy(int v) { occupied.push_back(v); }
    void OnMonsterDie(int v) { monsterDied.push_back(v); }
    void OnSit(int v) { sat.push_back(v); }
    void OnTips(std::string v) { tips.push_back(std::move(v)); }
    void Listen() {
        auto& bus = MessageManager::Ins();
        bus.AddMessageListen(LocalMsg::GameOver, this, &Ear::OnGameOver);
        bus.AddMessageListen(LocalMsg::PlayerOccupy, this, &Ear::OnOccupy);
        bus.AddMessageListen(LocalMsg::MonsterDie, this, &Ear::OnMonsterDie);
        bus.AddMessageListen(LocalMsg::PlayerSit, this, &Ear::OnSit);
        bus.AddMessageListen(LocalMsg::ShowTipsText, this, &Ear::OnTips);
    }
};

/// Fresh services around one TestWorld. Derive a fixture from it.
class MatchRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        MessageManager::Ins().ResetForTests();
        RoleManager::Ins().ResetForTests();
        RoleManager::Ins().InitRole();
        DataCenter& dc = DataCenter::Ins();
        dc.ClearData();
        dc.isCheckWin = true;
        dc.addPercent = 0;
        dc.money = dc.power = 0;
        dc.canFollow = true;
        dc.pre_PropData.reset();
        dc.player_data.reset();
        ResManager::Ins()._bloodPoint.reset();
        ResManager::Ins()._onePoint.reset();
        ResManager::Ins()._spareRole.reset();
        ConfigTools& cfg = ConfigTools::Ins();
        cfg.InitConfigData();
        cfg.OnAllDataText(std::string(kTables));
        ear.Listen();
    }
    void TearDown() override {
        DataCenter::Ins().ClearData();
        RoleManager::Ins().ResetForTests();
        MessageManager::Ins().ResetForTests();
        MapManager::Ins().Clear();
    }

    /// A plain object on a named layer with a tag.
    eng::GameObject* Thing(const std::string& name, const std::string& tag, const char* layer, eng::Vec2 at,
                           eng::Transform* parent = nullptr) {
        eng::GameObject* o = w.Create(name, parent);
        o->SetTag(tag);
        if (layer) o->SetLayer(world_layers::Get(layer));
        o->transform().SetPosition(at);
        return o;
    }
    /// A walking character: a dynamic body with a small circle on the "Role" layer.
    eng::GameObject* Walker(const std::string& name, const std::string& tag, eng::Vec2 at) {
        eng::GameObject* o = Thing(name, tag, "Role", at);
        auto* body = o->AddComponent<eng::Rigidbody2D>();
        body->SetBodyType(eng::BodyType::Dynamic);
        o->AddComponent<eng::CircleCollider2D>()->SetRadius(0.2f);
        return o;
    }

    Ear ear;  // before the world: doors and monsters talk to it while the scene is torn down
    testkit::TestWorld w;
};

}  // namespace matchkit

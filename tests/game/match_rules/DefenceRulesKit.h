#pragma once
// Turrets, generators and floor tiles in a scene built in code: a room with one tile (floor
// picture, crack, damage marker, as the map builds it) and a buildings container, the shipped
// building templates, and a small table whose numbers the tests name.
#include <string>

#include "MatchRulesKit.h"
#include "engine/render/SpriteRenderer.h"
#include "game/builds/Battery_B.h"
#include "game/builds/Cassette_C.h"
#include "game/builds/Floor_F.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/RoleBlood.h"

namespace matchkit {

// Turret rows: name, level, description, range, coins, attack, power, picture. Row 3 lists 41
// coins; row 5's range is 1.5. Generator rows: name, level, description, coins, power a second.
inline const char* kDefenceTables =
    "Battery,t0,0,d,2,80,10,20,Battery0\n"
    "Battery,t1,1,d,2,90,16,30,Battery1\n"
    "Battery,t2,2,d,2,100,24,40,Battery2\n"
    "Battery,t3,3,d,2,41,34,50,Battery3\n"
    "Battery,t4,4,d,2,120,48,60,Battery4\n"
    "Battery,t5,5,d,1.5,130,66,70,Battery5\n"
    "Battery,t6,6,d,2,140,90,80,Battery6\n"
    "Battery,t7,7,d,2,150,120,90,Battery7\n"
    "Battery,t8,8,d,2,160,160,100,Battery8\n"
    "Battery,t9,9,d,2,170,210,110,Battery9\n"
    "Cassette,c0,0,d,40,5,Cassette0\n"
    "Cassette,c1,1,d,70,7,Cassette1\n"
    "Cassette,c2,2,d,150,9,Cassette2\n";

class DefenceRulesTest : public MatchRulesTest {
protected:
    void SetUp() override {
        MatchRulesTest::SetUp();
        ConfigTools& cfg = ConfigTools::Ins();
        cfg.InitConfigData();
        cfg.OnAllDataText(std::string(kTables) + kDefenceTables);
        room = w.Create("Room");
        builds = w.Create("Builds", &room->transform());
        RoleManager::Ins()._objsPoint = builds;
        tile = Tile({0, 0});
        w.Step();
    }
    /// A floor tile laid out as the map builder lays it out, on the player's "Floor" layer.
    Floor_F* Tile(eng::Vec2 at) {
        eng::GameObject* f = Thing("Floor", "floor", "Floor", at, &room->transform());
        w.Create("Img", &f->transform())->AddComponent<eng::SpriteRenderer>();
        w.Create("Crack", &f->transform())->AddComponent<eng::SpriteRenderer>();
        eng::GameObject* mark = w.Create("Damage", &f->transform());
        mark->AddComponent<eng::SpriteRenderer>();
        mark->SetActive(false);
        return f->AddComponent<Floor_F>();
    }
    Battery_B* BuildTurret(Floor_F* on) {
        RoleManager::Ins().CreatBuildObj(on, ConfigTools::Ins().GetBatteryData(0), nullptr, nullptr);
        return on->Turret();
    }
    Cassette_C* BuildGenerator(Floor_F* on, NPCOperation* npc = nullptr, eng::Transform* point = nullptr) {
        RoleManager::Ins().CreatCassetteObj(on, ConfigTools::Ins().GetCassetteData(0), point, npc);
        return on->Generator();
    }
    /// A monster held still at `at` (health from the wave-1 row: 60).
    Role::MonsterRole* Monster(eng::Vec2 at) {
        eng::GameObject* obj = RoleManager::Ins().CreatMonster(false);
        auto* m = obj->GetComponent<Role::MonsterRole>();
        m->_state = MonsterState::NoMove;
        obj->transform().SetPosition(at);
        return m;
    }
    static bool DamageShown(Floor_F* f) { return f->transform().GetChild(2)->gameObject().activeSelf(); }
    static bool CrackShown(Floor_F* f) {
        return f->transform().GetChild(1)->gameObject().GetComponent<eng::SpriteRenderer>()->enabled();
    }

    eng::GameObject *room = nullptr, *builds = nullptr;
    Floor_F* tile = nullptr;
};

}  // namespace matchkit

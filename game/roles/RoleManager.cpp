/*
 * Creates the match's player, rivals and monsters, and keeps the lists the rest of the match draws
 * on. Role_list is the pot a victim is drawn from: each rival has one entry, the player has
 * selfCount of them, and CheckGameWin compares the list's size with that number. Monsters live in
 * monster_List, with MonsterNum as its length and monsterVersion raised whenever the list changes
 * here. InitRole hooks the manager to the bus, RoleClear empties the match's lists, and the
 * preload functions fetch templates and pictures ahead of use.
 */
#include "game/roles/RoleManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Random.h"
#include "game/builds/BuildKinds.h"
#include "game/builds/BuildPlacement.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/profile/PlayerData.h"
#include "game/roles/MonsterRole.h"
#include "game/roles/NPCControl.h"
#include "game/roles/SelfRole.h"
#include "game/world/DataCenter.h"
#include "game/world/NamedLock.h"

namespace {
eng::Transform* MapTransform() {
    eng::GameObject* map = DataCenter::Ins()._grid.get();
    return map ? &map->transform() : nullptr;
}
// Without a birth point everyone starts around the origin.
eng::Vec2 BirthPos() {
    eng::GameObject* birth = DataCenter::Ins().BirthPoint.get();
    return birth ? birth->transform().position() : eng::Vec2{};
}
}  // namespace

void RoleManager::InitRole() {
    MessageManager& bus = MessageManager::Ins();
    // Once per run in the game, but the sandbox (and the simulator) open many matches in one
    // process: registering twice would count every wave twice. Whatever an earlier call
    // registered goes first.
    bus.RemoveMessageListen(LocalMsg::PlayerSit, this, &RoleManager::OnFindDoor);
    // Each listener added below is also removed up here. A new one needs a line in both blocks, or
    // a second InitRole would register it twice.
    bus.RemoveMessageListen(LocalMsg::AddGameRound, this, &RoleManager::OnAddRound);
    bus.RemoveMessageListen(LocalMsg::NPCDie, this, &RoleManager::RemoveRoleDie);
    bus.RemoveMessageListen(LocalMsg::MonsterNotic, this, &RoleManager::OnMonsterNotic);
    bus.RemoveMessageListen(LocalMsg::AtkToMore, this, &RoleManager::OnAtkToMore);
    bus.RemoveMessageListen(LocalMsg::CloseSound, this, &RoleManager::OnCloseSound);
    bus.AddMessageListen(LocalMsg::PlayerSit, this, &RoleManager::OnFindDoor);
    bus.AddMessageListen(LocalMsg::AddGameRound, this, &RoleManager::OnAddRound);
    bus.AddMessageListen(LocalMsg::NPCDie, this, &RoleManager::RemoveRoleDie);
    bus.AddMessageListen(LocalMsg::MonsterNotic, this, &RoleManager::OnMonsterNotic);
    bus.AddMessageListen(LocalMsg::AtkToMore, this, &RoleManager::OnAtkToMore);
    bus.AddMessageListen(LocalMsg::CloseSound, this, &RoleManager::OnCloseSound);
}

eng::GameObject* RoleManager::CreatRole(const char* roleName) {
    // One player at a time: a second call returns the living one and adds no entries to the list.
    if (eng::GameObject* p = _PlayerObject.get()) return p;
    eng::GameObject* player = eng::Instantiate(ResManager::FullPath(roleName, ResFile::Role), MapTransform());
    if (!player) return nullptr;
    _PlayerObject = player;
    player->AddComponent<Role::SelfRole>();
    DataCenter::Ins().roleIns = true;
    player->transform().SetPosition(BirthPos() - eng::Vec2{0.5f, 0});
    // Two entries double the player's weight in the draw. With five rivals the list holds 7, so
    // the player is drawn 2 times in 7 and each rival 1 in 7. selfCount has to match the number of
    // these entries, or CheckGameWin compares with the wrong size.
    Role_list.emplace_back(player);
    Role_list.emplace_back(player);
    selfCount = 2;
    return player;
}

eng::GameObject* RoleManager::CreatRoleNPC(const char* NPCName, int index) {
    eng::GameObject* npc = eng::Instantiate(ResManager::FullPath(NPCName, ResFile::Role), MapTransform());
    if (!npc) return nullptr;
    auto* control = npc->AddComponent<Role::NPCControl>();
    // The length of the list serves as the place in the row, so it is read before the rival's own
    // entry goes in. After the player's two entries the first rival stands 1.0 to the right of the
    // birth point, the next 1.5.
    npc->transform().SetPosition(BirthPos() + eng::Vec2{0.5f * static_cast<float>(Role_list.size()), 0});
    npc->SetName(fmt::format("Npc{0}", index));
    Role_list.emplace_back(npc);
    // Counts rivals made, not rivals alive; it is not lowered when one dies, so CheckGameWin can
    // tell a match that has outlasted its rivals from one that has none yet.
    rivalsMade += 1;
    const std::vector<int>& heads = DataCenter::Ins().list_Head;
    int head = 1;
    // An index outside the list of heads gets head 1 and an error in the log, and the rival still
    // plays.
    if (index >= 0 && static_cast<size_t>(index) < heads.size()) head = heads[static_cast<size_t>(index)];
    else eng::Log::Error("对手头像缺失 (no head for rival {}), using 1", index);  // "rival portrait missing"
    control->Init(head);
    return npc;
}

eng::GameObject* RoleManager::CreatMonster(bool ismove) {
    // The same three templates that PreloadMonsters and PreloadSteps fetch; a fourth has to be
    // added in all three places.
    const int k = eng::Random::RangeInclusive(1, 3);
    eng::GameObject* obj =
        eng::Instantiate(ResManager::FullPath(fmt::format("Monster{0}", k), ResFile::Role), MapTransform());
    if (!obj) return nullptr;
    Role::MonsterRole* monster = obj->GetComponent<Role::MonsterRole>();
    if (!monster) monster = obj->AddComponent<Role::MonsterRole>();
    // List, version and count change together: OnCutMonsterNum takes MonsterNum - 1 as the index
    // of the last entry.
    monster_List.emplace_back(monster);
    ++monsterVersion;
    MonsterNum += 1;
    // Rounds count from 1 and the rows from 0, so round 1 asks for row 0.
    MonsterData* data = ConfigTools::Ins().GetMonsterData(round - 1);
    monster->Init(data, AtkPercent, ismove);
    return obj;
}

// Loads everything in one go; PreloadSteps covers the same building templates and pictures in
// small pieces.
void RoleManager::PreloadBuildings() {
    // The kinds the menu builds at run time; the others stand on the map from its first frame.
    for (const KindRow& kind : BuildKinds::All())
        if (kind.menuBuilt)
            for (const std::string& t : BuildKinds::TemplatePaths(kind)) eng::Preload(t);
    for (const KindRow& kind : BuildKinds::All())
        for (const std::string& name : BuildKinds::LevelPictures(kind))
            if (!name.empty()) eng::LoadSprite(ResManager::FullPath(name, ResFile::Img));
}

void RoleManager::PreloadMonsters() {
    for (int k = 1; k <= 3; ++k) eng::Preload(ResManager::FullPath(fmt::format("Monster{0}", k), ResFile::Role));
}

// Loads no picture or template itself but returns the work as a list of calls for the caller to
// run in order. Each call keeps its own copy of the path, because the local vectors are gone by
// the time it runs.
std::vector<std::function<void()>> RoleManager::PreloadSteps() {
    std::vector<std::function<void()>> steps;
    std::vector<std::string> pictures;
    auto picturesOf = [&pictures](const std::string& templatePath) {
        // Templates may share pictures; the search keeps each path once, so no step is spent on a
        // picture already listed.
        for (auto& p : ResManager::PicturesOf(templatePath))
            if (std::find(pictures.begin(), pictures.end(), p) == pictures.end()) pictures.push_back(p);
    };
    std::vector<std::string> templates;
    for (int k = 1; k <= 3; ++k) templates.push_back(ResManager::FullPath(fmt::format("Monster{0}", k), ResFile::Role));

    for (const KindRow& kind : BuildKinds::All())
        if (kind.menuBuilt)
            for (const std::string& t : BuildKinds::TemplatePaths(kind)) templates.push_back(t);
    for (auto& t : templates) picturesOf(t);
    // And the pictures of the players the match's opening frame makes, the five rivals and the
    // player (their templates are not built ahead: that would number the match's objects anew).
    for (const char* player : {"NPC", "Role"}) picturesOf(ResManager::FullPath(player, ResFile::Role));
    auto add = [&pictures](const std::string& name) {
        if (name.empty()) return;
        // The list holds full paths, so the name is expanded before it is compared; a bare name
        // would never match.
        std::string full = ResManager::FullPath(name, ResFile::Img);
        if (std::find(pictures.begin(), pictures.end(), full) == pictures.end()) pictures.push_back(std::move(full));
    };
    for (const KindRow& kind : BuildKinds::All())
        for (const std::string& name : BuildKinds::LevelPictures(kind)) add(name);
    // Pictures first, each its own frame; the templates after find them decoded.
    for (auto& p : pictures) steps.emplace_back([p] { eng::LoadSprite(p); });
    for (auto& t : templates) steps.emplace_back([t] { eng::Preload(t); });
    return steps;
}

bool RoleManager::GetRandomRole(eng::Ref<eng::GameObject>& target) {
    // RemoveRoleDie takes the same lock, so no entry can vanish between reading the size and using
    // the index. The mutex is not recursive: neither method may call the other while holding it.
    std::lock_guard<std::mutex> hold(NamedLock::Get(LockFindRole));
    // A pending NoticPercent is spent by a single draw, but the two entries it adds for the player
    // stay. With five rivals the player's chance goes from 2 in 7 to 4 in 9. selfCount rises with
    // them, so the win check still fits.
    if (NoticPercent != 0) {
        Role_list.push_back(_PlayerObject);
        Role_list.push_back(_PlayerObject);
        selfCount += 2;
        NoticPercent = 0;
    }
    if (Role_list.empty()) {
        target.reset();
        return false;
    }
    const int i = eng::Random::RangeExclusive(0, static_cast<int>(Role_list.size()));
    target = Role_list[static_cast<size_t>(i)];
    // True only when the player was drawn and still exists. An entry whose object is gone leaves
    // the target empty and gives false.
    return target && target.get() == _PlayerObject.get();
}

void RoleManager::RemoveRoleDie(int singId) {
    std::lock_guard<std::mutex> hold(NamedLock::Get(LockFindRole));
    for (auto it = Role_list.begin(); it != Role_list.end(); ++it) {
        // Entries whose object is gone are passed over, since they have no id to compare. A rival
        // has a single entry, so the first match is enough; returning at once also avoids using
        // the iterator that erase has made invalid.
        if (*it && (*it)->GetInstanceID() == singId) {
            Role_list.erase(it);
            return;
        }
    }
}

void RoleManager::CheckGameWin() {
    // Equal sizes mean that as many entries have gone as there were rivals: five rivals and the
    // player's two make 7, and after five deaths 2 are left.
    if (static_cast<int>(Role_list.size()) != selfCount || !DataCenter::Ins().isCheckWin) return;
    if (rivalsMade == 0) return;  // nobody to outlast yet: no win on the first frame
    allIsPlayer = true;
    for (auto& r : Role_list)
        if (r.get() != _PlayerObject.get() || !r) allIsPlayer = false;
    MessageManager::Ins().BroadCast(LocalMsg::GameOver, allIsPlayer);
}

void RoleManager::CreatBuildObj(Floor_F* floor, BatteryData* data, eng::Transform* point, NPCOperation* NPC) {
    if (floor) BuildPlacement::Place(BuildKind::Turret, *floor, {NPC, point}, data);
}

void RoleManager::CreatCassetteObj(Floor_F* floor, CassetteData* data, eng::Transform* point, NPCOperation* NPC) {
    if (floor) BuildPlacement::Place(BuildKind::Generator, *floor, {NPC, point}, data);
}

void RoleManager::RoleClear() {
    monster_List.clear();
    ++monsterVersion;
    Role_list.clear();
    playerIsSet = false;
    MonsterNum = 0;
    rivalsMade = 0;
    // The score keeps the best round and only rises: after round 8 a score of 5 becomes 8, while a
    // 10 stays. This has to come before round goes back to 1, or the round reached would be lost.
    if (auto& profile = DataCenter::Ins().player_data; profile && profile->Score < round) profile->Score = round;
    round = 1;
}

void RoleManager::OnCutMonsterNum(int obj) {
    int found = -1;
    for (int i = 0; i < MonsterNum && i < static_cast<int>(monster_List.size()); ++i) {
        Role::MonsterRole* m = monster_List[static_cast<size_t>(i)].get();
        if (m && m->SelfHash() == obj) {
            found = i;
            break;
        }
    }
    // An unknown hash changes nothing, so reporting the same monster twice lowers the count only
    // once.
    if (found < 0) return;
    const size_t last = static_cast<size_t>(MonsterNum - 1);
    // Swapping with the last entry avoids shifting the rest, but the order is not kept. With A B C
    // D and B to go, the swap gives A D C B and the erase leaves A D C. Code that remembers an
    // index into the list has to look it up again, which is what the raised version signals.
    std::swap(monster_List[static_cast<size_t>(found)], monster_List[last]);
    monster_List.erase(monster_List.begin() + static_cast<std::ptrdiff_t>(last));
    MonsterNum -= 1;
    ++monsterVersion;
}

void RoleManager::AddMusic(eng::AudioSource* auio) {
    if (!auio) return;
    // A source that joins while the sound is off starts silent; otherwise it keeps the volume it
    // came with.
    if (isClose) auio->SetVolume(0);
    sources_list.emplace_back(auio);
}

void RoleManager::RemoveMusic(eng::AudioSource* auio) {
    for (auto it = sources_list.begin(); it != sources_list.end(); ++it) {
        if (it->get() == auio) {
            sources_list.erase(it);
            return;
        }
    }
}

void RoleManager::OnCloseSound(bool obj) {
    isClose = obj;
    followMusic = !obj;
    for (size_t i = sources_list.size(); i-- > 0;) {
        eng::AudioSource* source = sources_list[i].get();
        if (!source) continue;  // its object is gone
        // Turning the sound back on gives every living source 0.5, whatever volume it had before.
        source->SetVolume(obj ? 0.f : 0.5f);
    }
}

// Goes further than RoleClear: it also drops the player, the sound sources and the sound flags,
// but leaves the profile's score alone. monsterVersion is raised and not zeroed, so a number
// remembered from the last world cannot match.
void RoleManager::ResetForTests() {
    _objsPoint.reset();
    _PlayerObject.reset();
    monster_List.clear();
    ++monsterVersion;  // a new world's first frame may share its number with the last one's
    Role_list.clear();
    sources_list.clear();
    MonsterNum = 0;
    playerIsSet = false;
    round = 1;
    NoticPercent = AtkPercent = 0;
    isClose = false;
    TrueWuJing = false;
    followMusic = followMusicYyue = true;
    allIsPlayer = false;
    selfCount = 1;
    rivalsMade = 0;
}

/*
 * Holds the state one match shares: its purse, rooms, breakable tiles, spawn points and sounds.
 * The map must be in `_grid` before InitCommonData or InitEndlessData runs, since both find rooms,
 * markers and camera bounds by child position under it. Each set-up calls Init for the lists and
 * listeners, then its mode's own steps, and ends in AddMonsterPoint; ClearData destroys the map
 * and stops the listeners. Purse changes are broadcast after the new value is stored, so a
 * listener that reads it back sees the same figure.
 */
#include "game/world/DataCenter.h"
#include "game/config/Amounts.h"

#include <algorithm>
#include <mutex>

#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Random.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"
#include "game/profile/PlayerData.h"
#include "game/world/MapManager.h"
#include "game/world/NamedLock.h"
#include "game/world/WorldLayers.h"

namespace {
// Gives null for a missing map, so callers need to test only the child.
eng::Transform* MapChild(eng::GameObject* map, int i) { return map ? map->transform().GetChild(i) : nullptr; }
}  // namespace

// Set-up ------------------------------------------------------------------------------------

void DataCenter::Init() {
    listCity.clear();
    list_Select.clear();
    list_breachFloor.clear();
    list_Breachs.clear();
    audioDic.clear();
    list_MonsterBorth.clear();
    list_MonsterBorth.reserve(4);

    InitAudioDic();

    for (int n = 1; n <= 7; ++n)
        list_Breachs.push_back(
            ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("{0}{1}", StringCon::Breach, n), ResFile::Img));

    eng::GameObject* map = _grid.get();
    eng::GameObject* select = map ? eng::Instantiate("Prefab/select_obj", &map->transform()) : nullptr;
    _flootSelect = select;
    if (select) {
        select->SetActive(false);
        // The order matters: ShowOneOrTwo picks between these two by their position in the list.
        for (int i = 0; i < 2; ++i)
            if (eng::Transform* c = select->transform().GetChild(i)) list_Select.push_back(&c->gameObject());
    }

    matchListeners_.Clear();  // a set-up without a tear-down in between: never listen twice
    matchListeners_.Listen(LocalMsg::MoreMoney, this, &DataCenter::OnAddMoney);
    matchListeners_.Listen(LocalMsg::CreatRandomBuild, this, &DataCenter::CreatRandomBuild);
    matchListeners_.Listen(LocalMsg::OnShowSelect, this, &DataCenter::OnShowSelect);
}

void DataCenter::AddMarker(eng::Transform* markers, const char* name) {
    eng::Transform* m = markers ? markers->Find(name) : nullptr;
    if (!m) {
        // A missing marker is logged and left out, so the markers after it move up one place in
        // the list.
        eng::Log::Error("出生点缺失！！ (spawn marker {})", name);  // "spawn point missing!!"
        return;
    }
    list_MonsterBorth.push_back(&m->gameObject());
}

void DataCenter::SetCameraBounds(int boundsChild) {
    eng::Transform* holder = MapChild(_grid.get(), boundsChild);
    eng::Transform* shape = holder ? holder->GetChild(2) : nullptr;
    // Stored before the collider is checked: a shape without a polygon is still recorded here,
    // while the camera is given no new bounds.
    cameraBoundsShape = shape ? &shape->gameObject() : nullptr;
    if (!shape) {
        eng::Log::Error("相机边界缺失！！ (map child {} has no bounds shape)",  // "camera bounds missing!!"
                        boundsChild);                                           // "camera bounds missing!!"
        return;
    }
    auto* poly = shape->gameObject().GetComponent<eng::PolygonCollider2D>();
    if (!poly) {
        eng::Log::Error(
            "相机边界缺失！！ (map child {} has no polygon collider at its child 2)",  // "camera bounds missing!!"
            boundsChild);                                                              // "camera bounds missing!!"
        return;
    }
    if (_followCamera) _followCamera->SetBoundsPolygon(poly->WorldPoints());
}

void DataCenter::InitCommonData() {
    MapManager::Ins().InitMap(41, 46);
    Init();
    eng::Transform* markers = MapChild(_grid.get(), 4);
    AddMarker(markers, "M1");
    AddMarker(markers, "M2");
    // Every marker is switched off, but ShowBois later switches on only those added to the list
    // above.
    if (markers)
        for (eng::Transform* m : markers->children()) m->gameObject().SetActive(false);
    SelectPattern = "Planetxt";
    isCheckWin = true;
    SetCameraBounds(1);

    if (eng::Transform* rooms = MapChild(_grid.get(), 2)) {
        // Counting starts at 1, so child 0 is not treated as a room. A missing room is logged and
        // the others are still registered.
        for (int r = 1; r <= 10; ++r) {
            eng::Transform* room = rooms->GetChild(r);
            if (!room) {
                eng::Log::Error("房间缺失！！ (room {})", r);  // "room missing!!"
                continue;
            }
            // Only direct children tagged "floor" count. Their instance ids are what HeatTheBuild
            // broadcasts and RemoveFloor takes out again.
            for (eng::Transform* c : room->children())
                if (c->gameObject().CompareTag("floor")) list_breachFloor.push_back(c->gameObject().GetInstanceID());
            listCity.push_back(&room->gameObject());
        }
    }
    AddMonsterPoint();
}

void DataCenter::InitEndlessData() {
    MapManager::Ins().InitMap(29, 21);
    Init();
    SelectPattern = "Plane2";
    isCheckWin = false;
    eng::Transform* markers = MapChild(_grid.get(), 4);
    // The names are listed in the order the markers take in the list, so M2 is first here, whereas
    // the normal mode starts with M1.
    for (const char* name : {"M2", "M3", "M4", "M1"}) AddMarker(markers, name);
    if (markers)
        for (eng::Transform* m : markers->children()) m->gameObject().SetActive(false);
    SetCameraBounds(0);
    AddMonsterPoint();
}

// Besides collecting the spawn points this refills the purse, and does so first, so a map without
// "MonsterPos" still starts with 50 of each. Points are appended; ClearData is what empties them,
// so it has to run between two matches.
void DataCenter::AddMonsterPoint() {
    ResetMoney();
    ResetPower();
    eng::GameObject* map = _grid.get();
    eng::Transform* pos = map ? map->transform().Find("MonsterPos") : nullptr;
    if (!pos) return;
    for (eng::Transform* p : pos->children()) pointMonster.push_back(p->position());
}

void DataCenter::ClearData() {
    if (eng::GameObject* map = _grid.get()) {
        eng::DestroyImmediate(map);
        listCity.clear();
        list_breachFloor.clear();
    }
    _grid.reset();
    matchListeners_.Clear();
    CityPlayer.reset();
    // InitCommonData sets this flag and InitEndlessData clears it, so the head list is emptied
    // after a normal match and kept after an endless one.
    if (isCheckWin) list_Head.clear();
    pointMonster.clear();
    // The next match hands out its spawn points from the first one again.
    index = 0;
    BirthPoint.reset();
    isShowSystem = false;
}

void DataCenter::ShowBois() {
    for (auto& m : list_MonsterBorth)
        if (m) m->SetActive(true);
}

void DataCenter::SetPlayerCity() {
    eng::GameObject* room = CityPlayer.get();
    if (!room) return;
    const int floorLayer = world_layers::Get("Floor");
    // A negative number is no usable layer, so the tiles keep the one they have.
    if (floorLayer < 0) return;
    auto& children = room->transform().children();
    // Child 0 of the room is passed over; the others are moved only if tagged "floor", together
    // with their direct children but nothing deeper.
    for (size_t i = 1; i < children.size(); ++i) {
        eng::GameObject& tile = children[i]->gameObject();
        if (!tile.CompareTag("floor")) continue;
        tile.SetLayer(floorLayer);
        for (eng::Transform* c : tile.transform().children()) c->gameObject().SetLayer(floorLayer);
    }
}

// Economy -----------------------------------------------------------------------------------

void DataCenter::ResetMoney() {
    money = 50;
    MessageManager::Ins().BroadCast(LocalMsg::ChangeMoney, money);
}

void DataCenter::ResetPower() {
    power = 50;
    MessageManager::Ins().BroadCast(LocalMsg::ChangePower, power);
}

// The message carries a percentage: 20 becomes a share of 0.2. It replaces the former share rather
// than adding to it.
void DataCenter::OnAddMoney(int obj) { addPercent = static_cast<float>(obj) / 100.0f; }

void DataCenter::AddMoney(int m) {
    const float bonus = addPercent * static_cast<float>(m);  // single precision, as the purse always has
    // With a share of 0.2, a gain of 12 has a bonus of 2.4, cut to 2, so a purse of 50 becomes 64.
    // The bonus is cut before it is added, so fractions from several small gains are never saved
    // up.
    money = amounts::Add(money, amounts::Add(m, amounts::FromFloat(bonus)));  // truncated toward zero
    MessageManager::Ins().BroadCast(LocalMsg::ChangeMoney, money);
}

void DataCenter::AddPower(int p) {
    power = amounts::Add(power, p);
    MessageManager::Ins().BroadCast(LocalMsg::ChangePower, power);
}

// Tests and pays in one step: true means the coins are already gone, so the caller must not
// subtract them again. On false nothing changes and nothing is broadcast. A price equal to the
// purse is accepted and leaves 0.
bool DataCenter::CheckPayMoney(int m) {
    if (money < m) return false;
    money -= m;
    MessageManager::Ins().BroadCast(LocalMsg::ChangeMoney, money);
    return true;
}

bool DataCenter::CheckPayPower(int p) {
    if (power < p) return false;
    power -= p;
    MessageManager::Ins().BroadCast(LocalMsg::ChangePower, power);
    return true;
}

bool DataCenter::CheckPayRes(int m, int p) {
    // Both parts are checked before either is taken, so a refusal never leaves half a price paid:
    // 50 coins and 10 power against a price of 30 and 20 stay as they are.
    if (money < m || power < p) return false;
    money -= m;
    power -= p;
    MessageManager::Ins().BroadCast(LocalMsg::ChangeMoney, money);
    MessageManager::Ins().BroadCast(LocalMsg::ChangePower, power);
    return true;
}

// Each lack sets its own bit. With 50 coins and 10 power, a price of 60 and 20 gives 1 | 2 = 3,
// while 40 and 20 gives 2.
int DataCenter::ShortOf(int m, int p) const { return (money < m ? 1 : 0) | (power < p ? 2 : 0); }

// Pays from the profile's coins, not from the match's `money`, and therefore refreshes the main
// panel instead of sending ChangeMoney.
bool DataCenter::CheckPlayerMoney(int m) {
    if (!player_data) return false;  // no profile loaded: nothing to pay with
    if (player_data->ComMoney < m) return false;
    player_data->ComMoney -= m;
    MessageManager::Ins().BroadCast(LocalMsg::RefreshMainPanel, MsgNone{});
    return true;
}

// Services ----------------------------------------------------------------------------------

eng::Vec2 DataCenter::GetMonsterBirth() {
    if (pointMonster.empty()) return {0, 0};
    // The remainder makes the points take turns: with three of them, calls use 0, 1, 2 and then 0
    // again.
    eng::Vec2 p = pointMonster[static_cast<size_t>(index) % pointMonster.size()];
    ++index;
    return p;
}

eng::GameObject* DataCenter::FindCity() {
    // The lock covers the empty test, the draw and the removal together, so two callers that both
    // go through here cannot be handed the same room.
    std::lock_guard<std::mutex> hold(NamedLock::Get(ChairLock));
    if (listCity.empty()) return nullptr;
    ++number;
    const int r = eng::Random::RangeExclusive(0, static_cast<int>(listCity.size()));
    // Copied before the erase, which destroys the list's own element or shifts another into its
    // place.
    eng::Ref<eng::GameObject> room = listCity[static_cast<size_t>(r)];
    listCity.erase(listCity.begin() + r);
    return room.get();
}

void DataCenter::CreatRandomBuild(int obj) {
    eng::GameObject* room = CityPlayer.get();
    eng::GameObject* map = _grid.get();
    if (!room || !map) return;
    std::vector<IFloorPort*> tiles = room->GetComponentsInChildren<IFloorPort>();
    const int n = static_cast<int>(tiles.size());
    // As many draws as there are tiles, with repeats allowed, so the loop always ends. On a nearly
    // full room it can miss the last free tile and build nothing. A room without tiles never
    // reaches the draw, whose range would be empty.
    for (int attempt = 0; attempt < n; ++attempt) {
        IFloorPort* tile = tiles[static_cast<size_t>(eng::Random::RangeExclusive(0, n))];
        if (tile->GetExistBuild()) continue;
        eng::GameObject* build = eng::Instantiate("Prefab/otherBuild_obj", &map->transform());
        if (!build) return;
        IOtherBuildPort* other = build->GetComponent<IOtherBuildPort>();
        if (!other) {
            eng::Log::Error("otherBuild_obj 缺少组件！！");  // "otherBuild_obj lacks its component!!"
            return;
        }
        other->InitOther(ConfigTools::Ins().GetOtherBuildData(obj), tile);
        return;
    }
}

void DataCenter::HeatTheBuild() {
    const int n = static_cast<int>(list_breachFloor.size());
    if (n < 8) return;
    // One message goes out for each full eight tiles: 20 tiles give 2 and 7 give none. The draws
    // are independent, so one tile can be picked twice.
    for (int k = 0; k < n / 8; ++k) {
        const int r = eng::Random::RangeExclusive(0, n);
        MessageManager::Ins().BroadCast(LocalMsg::BuildToWeather, list_breachFloor[static_cast<size_t>(r)]);
    }
}

void DataCenter::RemoveFloor(int id) {
    auto it = std::find(list_breachFloor.begin(), list_breachFloor.end(), id);
    // An id that is not listed is ignored, so removing the same tile twice does no harm.
    if (it != list_breachFloor.end()) list_breachFloor.erase(it);
}

std::shared_ptr<eng::Sprite> DataCenter::GetBreachSprite() {
    if (list_Breachs.empty()) return {};
    const int r = eng::Random::RangeInclusive(0, 6);
    // The draw covers the seven pictures Init loads; the remainder keeps the index inside the list
    // should it hold fewer.
    return list_Breachs[static_cast<size_t>(r) % list_Breachs.size()];
}

void DataCenter::ShowOneOrTwo(int showIndex) {
    if (!_flootSelect) return;
    _flootSelect->SetActive(true);
    // Exactly one child is on for 0 or 1; any other value leaves both off under a visible parent.
    for (int i = 0; i < 2 && i < static_cast<int>(list_Select.size()); ++i)
        if (auto& s = list_Select[static_cast<size_t>(i)]) s->SetActive(i == showIndex);
}

void DataCenter::OnShowSelect(MsgNone) {
    // Only the parent is switched off, so the children keep their states until ShowOneOrTwo sets
    // them again.
    if (_flootSelect) _flootSelect->SetActive(false);
}

int DataCenter::FindHeadIndex(int id) const {
    for (size_t i = 0; i < list_Head.size(); ++i)
        if (list_Head[i] == id) return static_cast<int>(i);
    // An unknown id gives the same answer as the first head, so callers cannot tell the two apart
    // from the result.
    return 0;
}

// Sounds ------------------------------------------------------------------------------------

void DataCenter::InitAudioDic() {
    audioDic = {};
    for (const char* name : StringCon::Musics)
        audioDic[name] = ResManager::Ins().MyLoad<eng::AudioClip>(name, ResFile::Music);
}

std::shared_ptr<eng::AudioClip> DataCenter::FindAudio(const std::string& name) const {
    auto it = audioDic.find(name);
    // Only a name that was never stored is logged here. One whose clip failed to load is found and
    // returns null silently, so callers must test the result either way.
    if (it == audioDic.end()) {
        eng::Log::Error("Warning is Name");
        return nullptr;
    }
    return it->second;
}

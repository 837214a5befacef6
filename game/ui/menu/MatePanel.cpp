#include "game/ui/menu/MatePanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/audio/Audio.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/builds/ClickTipsPanel.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"
#include "game/world/MapBuilder.h"

namespace {
constexpr std::string_view kPanel = "MatePanel";
using panel_parts::Named;
using panel_parts::Part;
using panel_parts::SetShown;

constexpr const char* kNormalMap = "Planetxt";
constexpr const char* kEndlessMap = "Plane2";
constexpr const char* kWaiting = "等待...";
constexpr float kPictureSize = 2.5f;

}  // namespace

void MatePanel::InitPanel() {
    UiBase::InitPanel();
    eng::Transform& root = transform();
    btn_Back = Part<eng::Button>(root, "btn_Back", kPanel);
    btn_Ready = Part<eng::Button>(root, "btn_Ready", kPanel);
    txt_Ready = Part<eng::Text>(root, "txt_Ready", kPanel);
    txt_Timer = Part<eng::Text>(root, "txt_Timer", kPanel);
    txt_mate = Part<eng::Text>(root, "txt_mate", kPanel);
    txt_MoShiName = Part<eng::Text>(root, "txt_MoShiName", kPanel);
    roleView = Named(root, "RoleView", kPanel);
    endlessView = Named(root, "EndlessView", kPanel);
    for (int i = 0; i < kSlots; ++i) {
        eng::GameObject* slot = Named(root, fmt::format("Slot{}", i), kPanel);
        if (!slot) continue;
        img_AllRole[static_cast<size_t>(i)] = Part<eng::Image>(slot->transform(), "img_Role", kPanel);
        txt_AllRole[static_cast<size_t>(i)] = Part<eng::Text>(slot->transform(), "txt_Name", kPanel);
    }
    monster2 = Part<eng::Image>(root, "monster2", kPanel);
    monster3 = Part<eng::Image>(root, "monster3", kPanel);
    roleWuJing = Part<eng::Image>(root, "roleWuJing", kPanel);
    if (eng::Button* b = btn_Back.get()) b->onClick.AddListener([this] { OnBack(); });
    if (eng::Button* b = btn_Ready.get()) b->onClick.AddListener([this] { OnReady(); });
    icon_null = ResManager::Ins().MyLoad<eng::Sprite>("icon_null", ResFile::Img);
}

void MatePanel::Show() {
    UiBase::Show();
    // The map's pieces' pictures are decoded while the search runs, before the map is built.
    preparing_.clear();
    prepared_ = 0;
    framesShown_ = 0;
    for (const auto& piece : MapPieceTemplates())
        for (auto& picture : ResManager::PicturesOf(piece))
            preparing_.emplace_back([picture] { eng::LoadSprite(picture); });
    // And what the match's set-up loads (DataCenter::Init): its sounds, the crack pictures and
    // the tile marker, one a frame; read all on the set-up's frame they had frozen it.
    for (const char* clip : StringCon::Musics)
        preparing_.emplace_back([clip] { ResManager::Ins().MyLoad<eng::AudioClip>(clip, ResFile::Music); });
    for (int n = 1; n <= 7; ++n)
        preparing_.emplace_back(
            [n] { ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("{0}{1}", StringCon::Breach, n), ResFile::Img); });
    for (auto& picture : ResManager::PicturesOf(ResManager::FullPath("select_obj", ResFile::Prefab)))
        preparing_.emplace_back([picture] { eng::LoadSprite(picture); });
    DataCenter& dc = DataCenter::Ins();
    // Opened again while a search still ticks (it never should): one ticking, the new one.
    if (TickTime >= 0) TimeManager::Ins().CloseToTime(TickTime);
    Timer_ = 0;
    SetLabel(txt_Timer, "0");
    if (dc.SelectPattern == kNormalMap) {
        SetLabel(txt_mate, "匹配中");
        SetLabel(txt_MoShiName, "普通模式");
        RoleManager::Ins().TrueWuJing = false;
        SetShown(endlessView, false);
        SetShown(roleView, true);
        for (const auto& img : img_AllRole)
            if (eng::Image* i = img.get()) i->gameObject().SetActive(true);
        dc.list_Head.clear();
        list_roleName = {0, 1, 3, 4, 5, 6};
        TickTime = TimeManager::Ins().StartActionToTick(
            1000, [this](int id) { TickNormal(id); }, [this](int id) { OpenStart(id); }, 0, true);
        SetPicture(img_AllRole[kPlayerSlot], fmt::format("Role{0}", dc.SelectRoleIndex));
    } else if (dc.SelectPattern == kEndlessMap) {
        SetLabel(txt_MoShiName, "无尽模式");
        SetLabel(txt_mate, "加载中");
        RoleManager::Ins().TrueWuJing = true;
        SetShown(roleView, false);
        SetShown(endlessView, true);
        TickTime = TimeManager::Ins().StartActionToTick(
            1000, [this](int id) { TickEndless(id); }, [this](int id) { OpenStart(id); }, 0, true);
        SetPicture(roleWuJing, fmt::format("Role{0}", dc.SelectRoleIndex));
    }
}

// Undoes what a visit leaves behind, so the next one needs a new press of ready and starts with
// blank rivals. The player's slot is passed over, because Show repaints it in normal mode.
void MatePanel::Hide() {
    UiBase::Hide();
    IsOk_ = false;
    SetLabel(txt_Ready, "准备");
    for (int i = 0; i < kSlots; ++i) {
        if (i == kPlayerSlot) continue;
        if (eng::Image* img = img_AllRole[static_cast<size_t>(i)].get()) {
            img->SetSprite(icon_null);
            MyTools::SetImageSize(img, kPictureSize);
        }
        SetLabel(txt_AllRole[static_cast<size_t>(i)], kWaiting);
    }
}

void MatePanel::TickNormal(int id) {
    DataCenter& dc = DataCenter::Ins();
    ++Timer_;
    SetLabel(txt_Timer, std::to_string(Timer_));
    if (!list_roleName.empty()) {
        // r is a place in the list, not a slot. With {0, 1, 3, 4, 5, 6} and r = 2 the slot is 3,
        // and erasing place 2 leaves {0, 1, 4, 5, 6}, so no slot is drawn twice.
        const int r = eng::Random::RangeInclusive(0, static_cast<int>(list_roleName.size()) - 1);
        const int index = list_roleName[static_cast<size_t>(r)];
        const auto slot = static_cast<size_t>(index);
        if (index == indexMonster) {
            SetLabel(txt_AllRole[slot], "怪");
            SetPicture(img_AllRole[slot], fmt::format("Monster{0}", 1));
        } else {
            // The face and the name are independent: the slot number looks up the name, while a
            // chooses the picture. Faces may repeat. The monster's slot adds nothing to list_Head.
            const int a = eng::Random::RangeInclusive(1, 9);
            dc.list_Head.push_back(a);
            const RoleSkinData* skin = ConfigTools::Ins().GetRoleSkinData(index);
            SetLabel(txt_AllRole[slot], skin && skin->Name ? *skin->Name : std::string());
            SetPicture(img_AllRole[slot], fmt::format("Role{0}", a));
        }
        list_roleName.erase(list_roleName.begin() + r);
        SetPicture(monster2, fmt::format("Monster{0}", 2));
        SetPicture(monster3, fmt::format("Monster{0}", 3));
        if (Timer_ == 4) {
            // Back is hidden before LoadMap, since a failed build shows it again; the other order
            // would hide the player's only way out.
            if (eng::Button* b = btn_Back.get()) b->gameObject().SetActive(false);
            LoadMap(kNormalMap, false);
        }
    } else if (IsOk_) {
        // A map that could not be built starts no match; back stays open (LoadMap).
        if (!dc._grid) return;
        // Added only on the tick that closes the action, so waiting ticks do not add it again; it
        // follows the faces pushed above.
        dc.list_Head.push_back(dc.SelectRoleIndex);
        TimeManager::Ins().CloseToTime(id);  // runs OpenStart
    }
}

// The first tick paints and builds; the second is the earliest that can start the match.
void MatePanel::TickEndless(int id) {
    ++Timer_;
    SetLabel(txt_Timer, std::to_string(Timer_));
    if (Timer_ < 2) {
        const auto slot = static_cast<size_t>(indexMonster);
        SetLabel(txt_AllRole[slot], "怪物");
        SetPicture(img_AllRole[slot], fmt::format("Monster{0}", 1));
        SetPicture(monster2, fmt::format("Monster{0}", 2));
        SetPicture(monster3, fmt::format("Monster{0}", 3));
        LoadMap(kEndlessMap, true);
    } else if (IsOk_) {
        if (!DataCenter::Ins()._grid) return;
        TimeManager::Ins().CloseToTime(id);  // runs OpenStart
    }
}

void MatePanel::LoadMap(const char* map, bool endless) {
    mapEndless_ = endless;
    mapBuild_ = MapBuildJob::Named(map);
    if (!mapBuild_) MapBuilt();
}

void MatePanel::StepMapBuild(long steps) {
    if (mapBuild_ && mapBuild_->Step(steps)) MapBuilt();
}

void MatePanel::MapBuilt() {
    DataCenter& dc = DataCenter::Ins();
    eng::GameObject* grid = mapBuild_ ? mapBuild_->Result() : nullptr;
    mapBuild_.reset();
    if (!grid) {
        // Nothing to play on: the player can only go back.
        eng::Log::Error("MatePanel: the match's map could not be built");
        if (eng::Button* b = btn_Back.get()) b->gameObject().SetActive(true);
        return;
    }
    dc._grid = grid;
    // The rest on the frames after, one small part a frame: all of it in the tick's frame had
    // frozen the screen; the monsters', buildings' and build sheet's pictures are decoded one a
    // frame while the player waits, not on the frame the match opens or the sheet first shows.
    const bool endless = mapEndless_;
    preparing_.emplace_back([endless] {
        if (endless) DataCenter::Ins().InitEndlessData();
        else DataCenter::Ins().InitCommonData();
    });
    for (auto& step : RoleManager::Ins().PreloadSteps()) preparing_.push_back(std::move(step));
    for (auto& picture : ClickTipsPanel::Pictures()) preparing_.emplace_back([picture] { eng::LoadSprite(picture); });
    preparing_.emplace_back([] { ResManager::Ins().MyLoad<TemplateAsset>("Goods_obj", ResFile::UiPrefab); });
}

void MatePanel::Update() {
    // The map first, a fixed share of it a frame (the same frames on every machine), then the
    // other parts within a slice of the frame, so a fast machine is ready sooner and a slow one
    // still draws every frame; the parts run in the same order either way.
    if (mapBuild_) {
        StepMapBuild(kMapStepsPerFrame);
        return;
    }
    // Nothing on the frames that open the screen: it has its own pictures and labels to draw.
    if (framesShown_ < kQuietOpeningFrames) {
        ++framesShown_;
        return;
    }
    constexpr auto kSlice = std::chrono::milliseconds(8);
    const auto start = std::chrono::steady_clock::now();
    while (prepared_ < preparing_.size()) {
        preparing_[prepared_++]();
        if (std::chrono::steady_clock::now() - start >= kSlice) break;
    }
}

void MatePanel::FinishPreparing() {
    StepMapBuild(eng::TemplateBuild::kEverything);
    while (prepared_ < preparing_.size()) preparing_[prepared_++]();
}

void MatePanel::OpenStart(int) {
    FinishPreparing();  // a match never opens on a map half set up
    TickTime = -1;
    UiManager::Ins().OpenUI(PanelName::GamePanel);
    UiManager::Ins().CloseUI(PanelName::MatePanel);
}

void MatePanel::OnBack() {
    UiManager::Ins().CloseUI(PanelName::MatePanel);
    UiManager::Ins().OpenUI(PanelName::MainPanel);
    TimeManager::Ins().CloseToTime(TickTime);
    TickTime = -1;
    preparing_.clear();  // the map goes: nothing is left to set up on it
    prepared_ = 0;
    mapBuild_.reset();  // a half-built map goes with it
    DataCenter::Ins().ClearData();
    if (eng::Button* b = btn_Back.get()) b->gameObject().SetActive(true);
}

// An early press is remembered: pressed at second 2 in normal mode, it takes effect on tick 7.
void MatePanel::OnReady() {
    SetLabel(txt_Ready, "已就绪");
    IsOk_ = true;
    DataCenter::Ins().mainMusicInit += 1;
}

const std::string& MatePanel::SlotName(int i) const {
    // Static because a reference is returned; a local string would be gone when the caller reads
    // it.
    static const std::string none;
    if (i < 0 || i >= kSlots) return none;
    const eng::Text* t = txt_AllRole[static_cast<size_t>(i)].get();
    return t ? t->text() : none;
}

eng::Image* MatePanel::SlotImage(int i) const {
    return i >= 0 && i < kSlots ? img_AllRole[static_cast<size_t>(i)].get() : nullptr;
}

void MatePanel::SetPicture(const eng::Ref<eng::Image>& img, const std::string& sprite) {
    eng::Image* i = img.get();
    if (!i) return;
    i->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>(sprite, ResFile::Img));
    MyTools::SetImageSize(i, kPictureSize);
}

void MatePanel::SetLabel(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* text = t.get()) text->SetText(s);
}

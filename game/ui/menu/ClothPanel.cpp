/*
 * Lets the player look through the skins and choose one to play with. A press on a skin button
 * stores its index, resets the looks of all buttons, judges which skins are available, marks the
 * pressed one and plays its preview; the use button then writes the choice to DataCenter and
 * closes the panel. Two numberings meet here: index_, the buttons, the entries and the profile's
 * records count from 0, while SelectRoleIndex, the sprite names and the animator flags count from
 * 1. needLook tells whether the chosen skin must first be granted a use.
 */
#include "game/ui/menu/ClothPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "game/config/ConfigData.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SkinRental.h"
#include "game/ui/menu/MainPanel.h"
#include "game/ui/menu/MenuBurst.h"
#include "game/ui/menu/SelectRole_obj.h"
#include "game/world/DataCenter.h"

namespace {
constexpr std::string_view kPanel = "ClothPanel";
using panel_parts::Named;
using panel_parts::Part;

RoleSkinList* Skins() {
    PlayerData* profile = DataCenter::Ins().player_data.get();
    return profile && profile->ListRoleSkinS ? profile->ListRoleSkinS.get() : nullptr;
}

::RoleSkinData* SkinRecord(int index) {
    // A missing profile, a missing list and an index out of range all give nullptr, so callers
    // need a single test.
    RoleSkinList* list = Skins();
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<size_t>(index)].get();
}

}  // namespace

void ClothPanel::InitPanel() {
    UiBase::InitPanel();
    eng::Transform& root = transform();
    img_icon = Part<eng::Image>(root, "img_icon", kPanel);
    animator = Part<eng::Animator>(root, "img_icon", kPanel);
    if (eng::Animator* a = animator.get()) {
        // The animator's frames are drawn on the preview image. The sink holds a Ref to the image,
        // not the panel, and does nothing once the image is gone.
        eng::Ref<eng::Image> preview = img_icon;
        a->frameSink = [preview](const std::shared_ptr<eng::Sprite>& frame) {
            if (eng::Image* img = preview.get()) img->SetSprite(frame);
        };
    }
    teXiao = Part<MenuBurst>(root, "teXiao", kPanel);
    teXiao2 = Part<MenuBurst>(root, "teXiao2", kPanel);
    teXiao3 = Named(root, "teXiao3", kPanel);
    if (eng::GameObject* glow = teXiao3.get())  // turns for as long as it is shown
        eng::Tween::LocalRotate(glow->transform(), -360, 12).SetRelative().SetEase(eng::Ease::Linear).SetLoops(-1);
    txt_RoleName = Part<eng::Text>(root, "txt_RoleName", kPanel);
    btn_UseCloths = Part<eng::Button>(root, "btn_UseCloths", kPanel);
    btn_Back = Part<eng::Button>(root, "btn_Back", kPanel);
    if (eng::Button* use = btn_UseCloths.get()) {
        if (eng::Transform* f = use->transform().Find("use")) face_use = &f->gameObject();
        if (eng::Transform* f = use->transform().Find("look")) face_look = &f->gameObject();
    }

    // The skin buttons, each with its skin's entry under it.
    auto entryTemplate = ResManager::Ins().MyLoad<TemplateAsset>("SelectRole_obj", ResFile::UiPrefab);
    if (eng::Transform* all = root.FindDeep("btn_AllRole")) {
        for (eng::Transform* b : all->children()) {
            if (static_cast<int>(btn_AllRole.size()) == kSkins) break;
            // Buttons and entries are added in pairs, with an empty Ref for a missing part, so
            // that the same index means the same skin in both lists.
            btn_AllRole.emplace_back(b->gameObject().GetComponent<eng::Button>());
            eng::GameObject* obj = entryTemplate ? eng::InstantiateJson(entryTemplate->json, b) : nullptr;
            entries.emplace_back(obj ? obj->GetComponent<SelectRole_obj>() : nullptr);
        }
    }
    if (static_cast<int>(btn_AllRole.size()) != kSkins)
        eng::Log::Error("ClothPanel: {} skin buttons instead of {}", btn_AllRole.size(), kSkins);
    // The entries must know their skin before InitRoles below, which refreshes them all.
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        if (SelectRole_obj* e = entries[static_cast<size_t>(i)].get()) e->InitRole(i);

    InitRoles();
    for (int i = 0; i < static_cast<int>(btn_AllRole.size()); ++i) {
        eng::Button* b = btn_AllRole[static_cast<size_t>(i)].get();
        if (!b) continue;
        // The first skin has its own handler because it is offered for use without asking whether
        // it is available.
        if (i == 0) b->onClick.AddListener([this] { OnFirstSkin(); });
        else b->onClick.AddListener([this, i] { OnSkin(i); });
    }
    if (eng::Button* b = btn_UseCloths.get()) b->onClick.AddListener([this] { OnUse(); });
    if (eng::Button* b = btn_Back.get()) b->onClick.AddListener([this] { Hide(); });
    listeners_.Listen(LocalMsg::SelectRole, this, &ClothPanel::OnSelectRole);
}

void ClothPanel::Show() {
    UiBase::Show();
    // The main menu turns the preview on when it opens the wardrobe; so does the wardrobe itself.
    if (eng::Image* img = img_icon.get()) img->SetEnabled(true);
}

void ClothPanel::Hide() {
    UiBase::Hide();
    if (eng::GameObject* glow = teXiao3.get()) glow->SetActive(false);
    if (MenuBurst* b = teXiao.get()) b->Clear();
    if (MenuBurst* b = teXiao2.get()) b->Clear();
    // The main menu's picture of the chosen skin.
    if (eng::Image* icon = UIPanel::MainPanel::img_SelectIcon.get()) {
        icon->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("R{0}", DataCenter::Ins().SelectRoleIndex),
                                                              ResFile::RoleBg));
        MyTools::SetImageSize(icon, 1);
    }
    if (eng::Image* img = img_icon.get()) img->SetEnabled(false);
}

void ClothPanel::LateUpdate() {
    DataCenter& dc = DataCenter::Ins();
    // While joinClothPanel is above 0, each frame resets the panel to the first skin and lowers
    // the counter by one, so a value of 2 gives two resets in a row. A skin pressed during those
    // frames is dropped.
    if (dc.joinClothPanel > 0) shuaX = true;
    if (!shuaX) return;
    InitRoles();
    // The glow that Hide switched off comes back here, not in Show.
    if (eng::GameObject* glow = teXiao3.get()) glow->SetActive(true);
    shuaX = false;
    if (dc.joinClothPanel > 0) dc.joinClothPanel -= 1;
}

// Looks ---------------------------------------------------------------------------------------

void ClothPanel::Mark(int button, int child, bool shown) {
    // Marks are found by their place among the button's children, so reordering those in the
    // template changes what each look shows. An unknown button or child is ignored.
    if (button < 0 || button >= static_cast<int>(btn_AllRole.size())) return;
    eng::Button* b = btn_AllRole[static_cast<size_t>(button)].get();
    eng::Transform* mark = b ? b->transform().GetChild(child) : nullptr;
    if (mark) mark->gameObject().SetActive(shown);
}

// The look of an available skin: marks 2, 3 and 4 are off. The frame is left as it was, so callers
// set it apart.
void ClothPanel::OpenCloths(int i) {
    Mark(i, 2, false);
    Mark(i, 3, false);
    Mark(i, 4, false);
}

// The look of a locked skin that is not chosen: marks 3 and 4 on. It also takes the frame away.
void ClothPanel::CloseCloths(int i) {
    MarkFrame(i, false);
    Mark(i, 2, false);
    Mark(i, 3, true);
    Mark(i, 4, true);
}

// The look of an available skin that is chosen: the frame without other marks.
void ClothPanel::OpenJingON(int i) {
    MarkFrame(i, true);
    Mark(i, 2, false);
    Mark(i, 3, false);
    Mark(i, 4, false);
}

// The look of a locked skin that is chosen: the frame with marks 2 and 4, and 3 off.
void ClothPanel::OpenJing(int i) {
    MarkFrame(i, true);
    Mark(i, 2, true);
    Mark(i, 3, false);
    Mark(i, 4, true);
}

void ClothPanel::ShowUseFace(bool use) {
    if (eng::GameObject* f = face_use.get()) f->SetActive(use);
    if (eng::GameObject* f = face_look.get()) f->SetActive(!use);
}

bool ClothPanel::UseFaceShown() const { return face_use && face_use->activeSelf(); }
bool ClothPanel::LookFaceShown() const { return face_look && face_look->activeSelf(); }
bool ClothPanel::GlowShown() const { return teXiao3 && teXiao3->activeSelf(); }

eng::Button* ClothPanel::SkinButton(int i) const {
    return i >= 0 && i < static_cast<int>(btn_AllRole.size()) ? btn_AllRole[static_cast<size_t>(i)].get() : nullptr;
}

SelectRole_obj* ClothPanel::Entry(int i) const {
    return i >= 0 && i < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(i)].get() : nullptr;
}

MenuBurst* ClothPanel::Burst(int k) const { return k == 0 ? teXiao.get() : teXiao2.get(); }

// Preview -------------------------------------------------------------------------------------

void ClothPanel::SetPreview(const char* folder, int skin) {
    eng::Image* img = img_icon.get();
    if (!img) return;
    // Any folder but "RoleBg" reads from Img. The skin number counts from 1 and goes into the name
    // as it is.
    const ResFile kind = std::string_view(folder) == "RoleBg" ? ResFile::RoleBg : ResFile::Img;
    img->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("R{0}", skin), kind));
}

void ClothPanel::CloseAllAnimations() {
    eng::Animator* a = animator.get();
    if (!a) return;
    // Each skin has its own flag, Role1 upward, so the old one must be cleared before
    // RoleAnimations sets the next or two would be on together.
    for (int i = 1; i <= kSkins; ++i) a->SetBool(fmt::format("Role{0}", i), false);
}

void ClothPanel::RoleAnimations(int i) {
    if (i < 1 || i > kSkins) return;
    if (eng::Animator* a = animator.get()) a->SetBool(fmt::format("Role{0}", i), true);
}

void ClothPanel::ShowRoles(int i) {
    for (MenuBurst* b : {teXiao.get(), teXiao2.get()})
        if (b) {
            b->Clear();
            b->Play();
        }
    // The button index becomes a skin number by adding 1: i = 2 shows "R3" and sets Role3, while
    // the name comes from record 2.
    SetPreview("Img", i + 1);
    CloseAllAnimations();
    RoleAnimations(i + 1);
    if (eng::Text* t = txt_RoleName.get()) {
        const ::RoleSkinData* skin = SkinRecord(i);
        t->SetText(skin && skin->Name ? *skin->Name : std::string());
    }
}

// Judging the skins ---------------------------------------------------------------------------

bool ClothPanel::Available(int index) const {
    ::RoleSkinData* skin = SkinRecord(index);
    if (!skin) return false;  // no record: nothing to play it with
    // A positive Count can be played, 0 is locked without asking the rental code, and a negative
    // one is a rental that JudgeRoleSkin decides.
    if (skin->Count > 0) return true;
    // A running rental plays as it is, its days untouched; one that has ended is locked here.
    return skin->Count < 0 && skin_rental::JudgeRoleSkin(*skin, skin_rental::Now()).available;
}

void ClothPanel::RefreshEntries() {
    // The entries judge the rentals (an ended one is locked there), so they go first.
    for (auto& e : entries)
        if (SelectRole_obj* entry = e.get()) entry->RefreshSelect();
}

void ClothPanel::CloseJing() {
    // Gives every button but the first the locked look, so PanDuanAllRole has to follow to open
    // the available ones. The picture set here is that of the skin in use, not the one being
    // looked at.
    SetPreview("RoleBg", std::max(1, DataCenter::Ins().SelectRoleIndex));  // 0 before the menu's first choice
    for (int i = 1; i < static_cast<int>(btn_AllRole.size()); ++i) {
        MarkFrame(i, false);
        Mark(i, 2, false);
        Mark(i, 3, true);
        Mark(i, 4, true);
    }
    // The first button keeps its frame while it is the chosen one, so index_ must be set before
    // this call.
    if (index_ != 0) {
        MarkFrame(0, false);
        eng::Log::Info("关闭第一个玩家的金");  // "the first player's gold switched off"
    }
}

// Leaves needLook at the result of the last button, not of the chosen skin, so each caller sets
// needLook again afterwards.
void ClothPanel::PanDuanAllRole() {
    RefreshEntries();
    RoleSkinList* list = Skins();
    const int n = list ? static_cast<int>(list->size()) : 0;
    for (int i = 1; i < static_cast<int>(btn_AllRole.size()); ++i) {
        // A button without a record (a short list) stays locked.
        if (i >= n || !Available(i)) {
            CloseCloths(i);
            needLook = true;
        } else {
            OpenCloths(i);
            needLook = false;
        }
    }
}

void ClothPanel::ChooseLookOrUse(int i) {
    // Has to come first: it takes the frame off every locked button and would wipe the chosen look
    // set below.
    PanDuanAllRole();
    if (!Available(i)) {
        OpenJing(i);
        ShowUseFace(false);
        needLook = true;
    } else {
        OpenCloths(i);
        OpenJingON(i);
        ShowUseFace(true);
        needLook = false;
    }
}

// Puts the panel back on the first skin without playing the bursts. SelectRoleIndex is not
// touched, so the skin in use stays the same until the use button is pressed.
void ClothPanel::InitRoles() {
    index_ = 0;
    SetPreview("Img", 1);
    CloseAllAnimations();
    RoleAnimations(1);
    CloseJing();
    MarkFrame(0, true);
    ShowUseFace(true);
    PanDuanAllRole();
    needLook = false;
    if (eng::Text* t = txt_RoleName.get()) {
        const ::RoleSkinData* skin = SkinRecord(0);
        t->SetText(skin && skin->Name ? *skin->Name : std::string());
    }
}

// Overwrites the record's Count instead of adding to it. The method shares its name with the
// global record type, which is why that type is written with a leading :: inside the class.
void ClothPanel::RoleSkinData(int index, int count) {
    if (::RoleSkinData* skin = SkinRecord(index)) skin->Count = count;
    else eng::Log::Error("ClothPanel: no skin record {}", index);
}

// Buttons -------------------------------------------------------------------------------------

void ClothPanel::OnFirstSkin() {
    // Set before CloseJing, which reads it to decide about the first button's frame.
    index_ = 0;
    OpenCloths(0);
    CloseJing();
    PanDuanAllRole();
    MarkFrame(0, true);
    ShowRoles(0);
    ShowUseFace(true);
    needLook = false;
}

void ClothPanel::OnSkin(int i) {
    index_ = i;
    CloseJing();
    // After the reset, so the chosen look is not overwritten; ShowRoles then replaces the picture
    // that CloseJing set.
    ChooseLookOrUse(i);
    ShowRoles(i);
}

void ClothPanel::OnUse() {
    DataCenter& dc = DataCenter::Ins();
    if (!SkinRecord(index_)) {
        // No record to hold the skin by: the choice stays as it was.
        eng::Log::Error("ClothPanel: no skin record {}", index_);
        Hide();
        return;
    }
    SetPreview("Img", index_ + 1);
    // A locked skin is granted by this same press: its Count becomes 1, which Available accepts
    // from then on.
    if (needLook) {
        OpenCloths(index_);
        RoleSkinData(index_, 1);
        ShowUseFace(true);
    }
    // Stored before Hide, which draws the main menu's picture from it. Button 2 is kept as skin 3.
    dc.SelectRoleIndex = index_ + 1;
    Hide();
}

void ClothPanel::OnSelectRole(::RoleSkinData* data) {
    // An entry was pressed (an advert may have granted a use): the wardrobe turns to that skin.
    const int i = data ? data->Path - 1 : -1;
    if (i == 0) OnFirstSkin();
    else if (i > 0 && i < static_cast<int>(btn_AllRole.size())) OnSkin(i);
}

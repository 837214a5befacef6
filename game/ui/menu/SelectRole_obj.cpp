/*
 * Fills one entry of a skin list and handles presses on its button. InitRole binds the child
 * objects, takes the skin's record from the profile and draws it; RefreshSelect then judges the
 * record against the current time and sets the label, the button's look and needLook. A press
 * broadcasts the record itself, so listeners receive the profile's own object and not a copy.
 */
#include "game/ui/menu/SelectRole_obj.h"

#include <fmt/format.h>

#include <string>

#include "engine/platform/Log.h"
#include "game/config/ConfigData.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SkinRental.h"
#include "game/world/DataCenter.h"

namespace {

using panel_parts::Child;
using panel_parts::On;

/// Element `index` of the profile's skin list, or nullptr.
RoleSkinData* SkinAt(int index) {
    PlayerData* profile = DataCenter::Ins().player_data.get();
    if (!profile || !profile->ListRoleSkinS || index < 0 || index >= static_cast<int>(profile->ListRoleSkinS->size()))
        return nullptr;
    return (*profile->ListRoleSkinS)[static_cast<size_t>(index)].get();
}

}  // namespace

void SelectRole_obj::Awake() { Bind(); }

// Runs from both Awake and InitRole, whichever comes first; the flag keeps the click listener from
// being added twice. It is set before the layout check, so a template that fails is not tried
// again.
void SelectRole_obj::Bind() {
    if (bound) return;
    bound = true;
    eng::Transform& root = transform();
    img_icon = On<eng::Image>(Child(&root, 0));
    eng::Transform* button = Child(&root, 1);
    btn_select = On<eng::Button>(button);
    if (eng::Transform* look = Child(button, 0)) obj_look = &look->gameObject();
    if (eng::Transform* use = Child(button, 1)) obj_use = &use->gameObject();
    txtTime = On<eng::Text>(Child(&root, 2));
    if (!img_icon || !btn_select || !obj_look || !obj_use || !txtTime) {
        eng::Log::Error("SelectRole_obj: the entry template is not laid out as expected");
        return;
    }
    eng::Ref<SelectRole_obj> self = this;
    btn_select->onClick.AddListener([self] {
        if (SelectRole_obj* entry = self.get()) entry->OnSelect();
    });
}

void SelectRole_obj::InitRole(int index) {
    Bind();
    data = SkinAt(index);
    if (!data) {
        eng::Log::Error("SelectRole_obj: no skin {}", index);
        return;
    }
    if (eng::Image* icon = img_icon.get()) {
        icon->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("R{0}", data->Path), ResFile::RoleBg));
        MyTools::SetImageSize(icon, 0.51f);
    }
    RefreshSelect();
}

// Path counts from 1 and the list from 0: a record with Path 3 is looked up at index 2. If nothing
// is found there, the held record stays.
void SelectRole_obj::RefreshSelect() {
    if (!data) return;
    // The record may have been replaced in the list since (a profile read again): take it anew.
    if (RoleSkinData* now = SkinAt(data->Path - 1)) data = now;
    const skin_rental::Judgement j = skin_rental::JudgeRoleSkin(*data, skin_rental::Now());
    if (eng::Text* t = txtTime.get(); t && j.text) t->SetText(*j.text);
    needLook = !j.available;
    if (eng::GameObject* look = obj_look.get()) look->SetActive(needLook);
    if (eng::GameObject* use = obj_use.get()) use->SetActive(!needLook);
}

void SelectRole_obj::OnSelect() {
    if (!data) return;
    MessageManager& bus = MessageManager::Ins();
    if (needLook) {
        bus.BroadCast(LocalMsg::ShowTipsText, std::string("看个广告"));
        // Counted before the broadcast, so SelectRole's listeners already see the new count; the
        // entry is judged again only afterwards.
        data->Count += 1;
    }
    bus.BroadCast(LocalMsg::SelectRole, data);
    if (needLook) RefreshSelect();
}

/*
 * Shows one battle pass level and lets the player claim its reward. Init binds the entry to its
 * table row and decides whether the claim button is there at all; from then on Update calls Ex
 * while the button is shown, so a gain made in the panel reaches the entry without a message. A
 * successful Claim hides the button, which also ends the updates.
 */
#include "game/ui/menu/War_obj.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigTools.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/profile/BattlePass.h"
#include "game/profile/PlayerData.h"
#include "game/world/DataCenter.h"

namespace {
constexpr std::string_view kPanel = "War_obj";
using panel_parts::Part;
}  // namespace

void War_obj::Awake() { FindParts(); }

void War_obj::FindParts() {
    // Awake and Init both come here, and either may be first. A second pass would add a second
    // click listener and could take the white claimable colours for the template's own.
    if (found_) return;
    found_ = true;
    eng::Transform& root = transform();
    txt_lv = Part<eng::Text>(root, "txt_lv", kPanel);
    img_icon = Part<eng::Image>(root, "img_icon", kPanel);
    txt_des = Part<eng::Text>(root, "txt_des", kPanel);
    btn_Get = Part<eng::Button>(root, "btn_Get", kPanel);
    img_Get = btn_Get ? btn_Get->GetComponent<eng::Image>() : nullptr;
    txt_Get = Part<eng::Text>(root, "txt_Get", kPanel);
    // The template's colours are the look of a level that cannot be claimed yet.
    if (img_Get) oldColr = img_Get->color;
    if (txt_Get) oldtxt = txt_Get->color;
    if (btn_Get) btn_Get->onClick.AddListener([this] { Claim(); });
}

void War_obj::Init(int index, bool isShow) {
    FindParts();
    index_ = index;
    data = ConfigTools::Ins().GetWarData(index);
    // An entry without a row can never pay out: Ex counts it as not reached and Claim tests `data`
    // again.
    if (!data) return;  // the table's lookup has logged it
    if (eng::Text* t = txt_lv.get()) t->SetText(std::to_string(data->countEx));
    if (eng::Image* i = img_icon.get())
        if (auto sprite = ResManager::Ins().MyLoad<eng::Sprite>(data->path, ResFile::Img)) i->SetSprite(sprite);
    if (eng::Text* t = txt_des.get()) t->SetText(data->des);
    if (isShow) {
        Ex();
    } else if (eng::Button* b = btn_Get.get()) {
        b->gameObject().SetActive(false);  // claimed before
    }
}

void War_obj::Update() {
    if (ClaimShown()) Ex();
}

void War_obj::Ex() {
    const PlayerData* player = DataCenter::Ins().player_data.get();
    notGet = !data || !player || !battle_pass::Reached(*player, *data);
    const int state = notGet ? 1 : 0;
    // Update calls this repeatedly, so text and colours are touched only on a change. The starting
    // value -1 matches neither state, which makes the first call always draw.
    if (state == shownState_) return;
    shownState_ = state;
    eng::Text* label = txt_Get.get();
    eng::Image* image = img_Get.get();
    if (notGet) {
        if (label) {
            label->SetText("经验不足");
            label->SetColor(oldtxt);
        }
        if (image) image->SetColor(oldColr);
    } else {
        if (label) {
            label->SetText("点击领取");
            label->SetColor(eng::Color::White());
        }
        if (image) image->SetColor(eng::Color::White());
    }
}

bool War_obj::ClaimShown() const {
    const eng::Button* b = btn_Get.get();
    return b && b->gameObject().activeSelf();
}

void War_obj::Claim() {
    PlayerData* player = DataCenter::Ins().player_data.get();
    if (notGet || !data || !player || !ClaimShown()) return;
    // The button stays when the claim is refused, and the main panel is told only after a success.
    if (!battle_pass::Claim(*player, index_, *data, skin_rental::Now())) return;
    if (eng::Button* b = btn_Get.get()) b->gameObject().SetActive(false);
    MessageManager::Ins().BroadCast(LocalMsg::RefreshMainPanel, MsgNone{});
}

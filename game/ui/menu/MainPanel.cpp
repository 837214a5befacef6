/*
 * Runs the main menu: it shows money, best wave, mode and chosen skin, and sends button presses on
 * to other panels or to the message bus. InitPanel does the once-per-run work: it finds the
 * controls, starts two endless bobbing motions, runs the daily check and resets the run's
 * selections. Show refreshes what may have changed since the last visit, while Update polls the
 * money and the mode. Choices live in DataCenter rather than here, so other panels and the match
 * read the same values. A small button component at the end opens the address held in the notice
 * setting.
 */
#include "game/ui/menu/MainPanel.h"

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Browser.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigData.h"
#include "game/config/ConfigTools.h"
#include "game/core/MyTools.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/profile/BattlePass.h"
#include "game/profile/PlayerData.h"
#include "game/profile/Pre_PropData.h"
#include "game/profile/Progress.h"
#include "game/profile/SkinRental.h"
#include "game/ui/menu/DailyCheck.h"
#include "game/world/DataCenter.h"

namespace UIPanel {

eng::Ref<eng::Image> MainPanel::img_SelectIcon;

namespace {
constexpr std::string_view kPanel = "MainPanel";
using panel_parts::Named;
using panel_parts::Part;
using panel_parts::SetShown;
using panel_parts::SetText;
using panel_parts::Shown;
// The two values of DataCenter.SelectPattern that this menu writes and compares with.
constexpr const char* kNormal = "Planetxt";
constexpr const char* kEndless = "Plane2";
// A full bob is two of these, so it takes 1 s.
constexpr float kLeg = 0.5f;  // seconds of one bobbing move

// A button that is not found simply gets no action, so the rest of the menu still works.
void OnClick(eng::Transform& root, const char* name, std::function<void()> action) {
    if (eng::Button* b = Part<eng::Button>(root, name, kPanel)) b->onClick.AddListener(std::move(action));
}
std::string TextOf(const eng::Ref<eng::Text>& label) { return label ? label->text() : std::string(); }
// The glow under the lower bobbing picture shows by its alpha: switching it on and off twice a
// second would make the scene gather its frame lists again each time.
void SetGlow(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* g = obj.get())
        if (auto* img = g->GetComponent<eng::Image>()) img->SetAlpha(on ? 1.f : 0.f);
}
// May be null, so callers test it. It is asked for at each use instead of being kept, so a press
// or a redraw sees the current profile.
PlayerData* Profile() { return DataCenter::Ins().player_data.get(); }
}  // namespace

void MainPanel::InitPanel() {
    // 1. Set-up and controls.
    UiBase::InitPanel();
    eng::Transform& root = transform();
    obj_notice = Named(root, "obj_notice", kPanel);
    txt_notice = Part<eng::Text>(root, "txt_notice", kPanel);
    // An empty notice leaves the text that the label already has.
    if (std::string notice = TextYingShi::NoticeText(); !notice.empty()) SetText(txt_notice, std::move(notice));
    if (eng::Transform* n = root.FindDeep("btn_notice"))
        if (eng::Transform* icon = n->GetChild(0))
            if (eng::Transform* b = icon->GetChild(0)) badge = &b->gameObject();
    if (!badge) eng::Log::Error("MainPanel: missing control btn_notice's badge");
    img_SelectIcon = Part<eng::Image>(root, "img_SelectIcon", kPanel);
    ImgUp = Part<eng::RectTransform>(root, "ImgUp", kPanel);
    ImgDown = Part<eng::RectTransform>(root, "ImgDown", kPanel);
    if (eng::RectTransform* d = ImgDown.get())
        if (eng::Transform* c = d->transform().GetChild(0)) imgDownGlow = &c->gameObject();
    txt_money = Part<eng::Text>(root, "txt_money", kPanel);
    txt_rare = Part<eng::Text>(root, "txt_rare", kPanel);
    txt_Round = Part<eng::Text>(root, "txt_Round", kPanel);
    txt_mode = Part<eng::Text>(root, "txt_mode", kPanel);
    obj_com = Named(root, "obj_com", kPanel);
    tog_con = Part<eng::Toggle>(root, "tog_con", kPanel);
    tog_endless = Part<eng::Toggle>(root, "tog_endless", kPanel);
    // The resting places must be read before HitIt and HitIt1 start moving the pictures, since
    // each bob is measured from them and returns to them.
    if (eng::RectTransform* r = ImgUp.get()) up = r->anchoredPosition();
    if (eng::RectTransform* r = ImgDown.get()) down = r->anchoredPosition();

    // 2. Motion, the chooser hidden, the buttons.
    HitIt();
    HitIt1();
    SetShown(obj_com, false);
    OnClick(root, "btn_start", [this] { OnStart(); });
    OnClick(root, "btn_pattern", [this] {
        SetShown(obj_com, true);
        DataCenter::Ins().isShowMoShi = true;
    });
    OnClick(root, "btn_close", [this] { SetShown(obj_com, false); });
    // Each toggle writes the mode for both of its states, so when one goes off as the other goes
    // on, both events name the same mode and their order does not matter.
    if (eng::Toggle* t = tog_con.get())
        t->onValueChanged.AddListener([](bool on) { DataCenter::Ins().SelectPattern = on ? kNormal : kEndless; });
    if (eng::Toggle* t = tog_endless.get())
        t->onValueChanged.AddListener([](bool on) { DataCenter::Ins().SelectPattern = on ? kEndless : kNormal; });
    OnClick(root, "btn_audioSet", [] { MessageManager::Ins().BroadCast(LocalMsg::OpenSystem, MsgNone{}); });
    OnClick(root, "btn_notice", [this] { SetShown(obj_notice, true); });
    // Closing the notice clears the badge; opening it does not.
    OnClick(root, "btn_closeNotice", [this] {
        SetShown(obj_notice, false);
        SetShown(badge, false);
    });
    OnClick(root, "btn_shop", [] { UiManager::Ins().OpenUI(PanelName::SpecialShopPanel); });
    OnClick(root, "btn_war", [] { UiManager::Ins().OpenUI(PanelName::WarPanel); });
    OnClick(root, "btn_cloth", [this] { OnCloth(); });
    // An offline game has no ranking board: the button shows this profile's own best.
    OnClick(root, "btn_ranking", [this] {
        const PlayerData* p = Profile();
        ShowTip(fmt::format("我的最高纪录：第{0}波", p ? p->Score : 0));
    });
    OnClick(root, "btn_addtable", [this] { ShowTip("暂不支持添加到桌面"); });
    OnClick(root, "btn_share", [this] { ShareDouYing(); });

    // 3. Listeners.
    listeners_.Listen(LocalMsg::SelectRole, this, &MainPanel::OnSelectRole);
    listeners_.Listen(LocalMsg::RefreshMainPanel, this, &MainPanel::OnRefreshPanel);

    // 4. The daily check, once per run.
    if (PlayerData* p = Profile()) {
        const auto today = eng::LocalClock::Today();
        const bool newDay = daily_check::IsNewDay(*p, today);  // asked before the check makes it today
        if (daily_check::Run(*p, today)) {
            // A new day gives the battle pass its gains back (once: not on a second start that day).
            if (newDay) battle_pass::RestoreDailyGains(*p);
            // Only after Run: making this panel fixes the day on offer from the streak, which Run
            // may just have set back to 0.
            UiManager::Ins().OpenUI(PanelName::LogPanel);
            loginOpened_ = true;
        }
    } else {
        eng::Log::Error("MainPanel: no profile for the daily check");
    }

    // 5. The selections of a new run.
    DataCenter& dc = DataCenter::Ins();
    // Set here and not in Show, so coming back from a match or another panel keeps the player's
    // mode and skin. Skin numbers start at 1.
    dc.SelectPattern = kNormal;
    dc.SelectRoleIndex = 1;
    // Must exist before the restore below, which fills it.
    dc.pre_PropData = std::make_shared<Pre_PropData>();
    // Props bought before the game last closed wait for this run's first lie-down.
    if (RestoreWaitingProps(CurrentProgress(), *dc.pre_PropData))
        eng::Log::Info("MainPanel: bought props wait for the next match");
}

void MainPanel::Show() {
    UiBase::Show();
    // Behind every other panel, so a screen already showing (game over) stays in front.
    transform().SetAsFirstSibling();
    // The daily login panel of the first opening comes right above the menu, under a screen that
    // was showing already (a match's game over, when the menu is first made behind it).
    if (loginOpened_) {
        // Cleared at once, so later showings leave the order of the panels alone.
        loginOpened_ = false;
        auto& panels = UiManager::Ins().uidic;
        // The menu has just moved to index 0, so the login panel goes to 1. Menu, game over, login
        // thus becomes menu, login, game over.
        if (auto it = panels.find(PanelName::LogPanel); it != panels.end() && it->second)
            it->second->transform().SetSiblingIndex(transform().GetSiblingIndex() + 1);
    }
    SetShown(obj_notice, false);
    SetShown(obj_com, false);
    SetCurrencyLabels();
    const PlayerData* p = Profile();
    SetText(txt_Round, fmt::format("最高波次：{0}", p ? p->Score : 0));
    RoleSkinData* selected = nullptr;
    const int index = DataCenter::Ins().SelectRoleIndex;
    // Skin number 1 is element 0. A number outside the list leaves no record, and OnSelectRole
    // then only redraws the picture.
    if (p && p->ListRoleSkinS && index >= 1 && index <= static_cast<int>(p->ListRoleSkinS->size()))
        selected = (*p->ListRoleSkinS)[static_cast<size_t>(index - 1)].get();
    OnSelectRole(selected);
}

void MainPanel::Hide() { UiBase::Hide(); }

// Polling each frame keeps the mode text right after a toggle changes it, without a listener for
// it.
void MainPanel::Update() {
    SetCurrencyLabels();
    SetText(txt_mode, DataCenter::Ins().SelectPattern == kEndless ? "无尽模式" : "普通模式");
}

void MainPanel::SetCurrencyLabels() {
    const PlayerData* p = Profile();
    // Without a profile the labels keep their last text.
    if (!p) return;
    SetText(txt_rare, std::to_string(p->RareMoney));
    SetText(txt_money, std::to_string(p->ComMoney));
}

void MainPanel::OnRefreshPanel(MsgNone) { SetCurrencyLabels(); }

// Does two separate things. The picture follows DataCenter.SelectRoleIndex, not the record passed
// in, so a sender must set that index before it broadcasts. The record is then copied into the
// profile's list. A null record, as Show may pass, still redraws the picture.
void MainPanel::OnSelectRole(RoleSkinData* data) {
    if (eng::Image* icon = img_SelectIcon.get()) {
        icon->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("R{0}", DataCenter::Ins().SelectRoleIndex),
                                                              ResFile::RoleBg));
        // After SetSprite, because the size comes from the new sprite.
        MyTools::SetImageSize(icon, 1);
    }
    PlayerData* p = Profile();
    if (!data || !p || !p->ListRoleSkinS) return;
    // The record goes where its own skin number says: a message about another skin than the
    // selected one must not overwrite the selected skin's record.
    RoleSkinList& list = *p->ListRoleSkinS;
    // Path counts from 1: in a list of ten, Path 10 goes to element 9, while 0 and 11 are refused.
    if (data->Path < 1 || data->Path > static_cast<int>(list.size())) {
        eng::Log::Warning("MainPanel: skin record with number {} is not kept", data->Path);
        return;
    }
    auto& slot = list[static_cast<size_t>(data->Path - 1)];
    if (slot.get() == data) return;  // the list's own record
    // An existing record is overwritten in place, so whoever shares it sees the new values. An
    // empty slot gets its own copy, so the list never depends on how long the sender's record
    // lives.
    if (slot) *slot = *data;
    else slot = std::make_shared<RoleSkinData>(*data);
}

// Until the tables are read, a press only shows a tip and the menu stays open. After that both
// modes open MatePanel, and only the normal mode also runs the rental check on the selected skin.
void MainPanel::OnStart() {
    if (!ConfigTools::Ins().isReady) {
        ShowTip("未加载就绪++++++++++");
        return;
    }
    DataCenter& dc = DataCenter::Ins();
    if (dc.SelectPattern == kNormal) {
        UiManager::Ins().OpenUI(PanelName::MatePanel);
        if (PlayerData* p = Profile()) skin_rental::CheckRoleSkinNum(*p, dc.SelectRoleIndex);
    } else if (dc.SelectPattern == kEndless) {
        UiManager::Ins().OpenUI(PanelName::MatePanel);
    }
    Hide();
}

void MainPanel::OnCloth() {
    // Opened first, so that the lookup below finds the panel in uidic.
    UiManager::Ins().OpenUI(PanelName::ClothPanel);
    // The wardrobe switches its preview off when it hides; opening it from here switches it on.
    auto& panels = UiManager::Ins().uidic;
    if (auto it = panels.find(PanelName::ClothPanel); it != panels.end() && it->second) {
        eng::Transform* first = it->second->transform().GetChild(0);
        eng::Transform* preview = first ? first->GetChild(0) : nullptr;
        if (preview)
            if (auto* r = preview->gameObject().GetComponent<eng::SpriteRenderer>()) r->SetEnabled(true);
    }
    DataCenter::Ins().joinClothPanel += 1;
}

// A press on the menu itself closes the mode chooser, but only once btn_pattern has set the flag.
void MainPanel::OnPointerDown(const eng::PointerEvent&) {
    if (DataCenter::Ins().isShowMoShi) SetShown(obj_com, false);
}

void MainPanel::ShareDouYing() { eng::Log::Info("分享"); }  // "share"

void MainPanel::ShowTip(const std::string& text) { MessageManager::Ins().BroadCast(LocalMsg::ShowTipsText, text); }

// Lowers the picture by 20 and brings it back, then calls itself again: from a resting y of 100 it
// goes to 80 and back to 100. Both targets come from the stored resting place, not from the
// current position, so rounding cannot make it drift. The moves are linked to the panel's object
// because their callbacks use this.
void MainPanel::HitIt() {
    eng::RectTransform* r = ImgUp.get();
    if (!r) return;
    eng::Tween::AnchorPos(*r, {up.x, up.y - 20}, kLeg)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete([this] {
            // Looked up again, since the picture may have gone during the half second of the first
            // move.
            if (eng::RectTransform* back = ImgUp.get())
                eng::Tween::AnchorPos(*back, up, kLeg).SetLink(&gameObject()).OnComplete([this] { HitIt(); });
        });
}

// The counterpart of HitIt: y rises by 25 and returns. The glow is on for the outward half second
// and off for the way back, and the next round switches it on again.
void MainPanel::HitIt1() {
    eng::RectTransform* r = ImgDown.get();
    if (!r) return;
    SetGlow(imgDownGlow, true);
    eng::Tween::AnchorPos(*r, {down.x, down.y + 25}, kLeg)
        .SetEase(eng::Ease::Linear)
        .SetLink(&gameObject())
        .OnComplete([this] {
            SetGlow(imgDownGlow, false);
            if (eng::RectTransform* back = ImgDown.get())
                eng::Tween::AnchorPos(*back, down, kLeg).SetLink(&gameObject()).OnComplete([this] { HitIt1(); });
        });
}

bool MainPanel::ChooserShown() const { return Shown(obj_com); }
bool MainPanel::NoticeShown() const { return Shown(obj_notice); }
bool MainPanel::BadgeShown() const { return Shown(badge); }
std::string MainPanel::RoundText() const { return TextOf(txt_Round); }
std::string MainPanel::MoneyText() const { return TextOf(txt_money); }
std::string MainPanel::RareText() const { return TextOf(txt_rare); }
std::string MainPanel::ModeText() const { return TextOf(txt_mode); }

// The notice link ---------------------------------------------------------------------------

namespace {
// One text field of the notice setting ("" and a log line when it is missing or not text).
std::string NoticeField(const char* key) {
    // Both failures below return an empty string, which callers take as nothing to use: InitPanel
    // keeps the label's text and Tiao opens no page.
    auto doc = eng::AssetStore::Get().Load<eng::JsonAsset>(TextYingShi::kSetting);
    if (!doc || !doc->json.is_object()) {
        eng::Log::Error("TextYingShi: no notice setting {}", TextYingShi::kSetting);
        return {};
    }
    auto it = doc->json.find(key);
    if (it == doc->json.end() || !it->is_string()) {
        eng::Log::Error("TextYingShi: the notice setting has no {}", key);
        return {};
    }
    return it->get<std::string>();
}
}  // namespace

std::string TextYingShi::Address() { return NoticeField("address"); }
std::string TextYingShi::NoticeText() { return NoticeField("text"); }

// The component must sit on the same object as its button, as only that object is searched.
void TextYingShi::Start() {
    if (auto* b = GetComponent<eng::Button>()) b->onClick.AddListener([this] { Tiao(); });
    else eng::Log::Error("TextYingShi: no button on {}", gameObject().name());
}

// The address is read at each press, not stored at the start.
void TextYingShi::Tiao() {
    const std::string address = Address();
    if (!address.empty()) eng::Browser::OpenUrl(address);
}

}  // namespace UIPanel

/*
 * Wires the overlay's controls and message handlers once in InitPanel, then reacts to messages and
 * presses. A tip is shown by restarting one prepared tween, which hides the tip again when it
 * ends. The settings view and the two offers share one backdrop, switched through SetCatching; the
 * offers also set the time scale to 0, and CloseTips is the common way out that sets it back to 1.
 * The music switch is kept in RoleManager's followMusicYyue, which Update applies to the match
 * panel's sound on every frame.
 */
#include "game/ui/match/TryTipsPanel.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MessageManager.h"
#include "game/core/PanelParts.h"
#include "game/core/ResManager.h"
#include "game/core/UiManager.h"
#include "game/roles/RoleManager.h"
#include "game/world/DataCenter.h"

std::function<void(const std::string&)> TryTipsPanel::tipEvents;

namespace {
constexpr std::string_view kPanel = "TryTipsPanel";
using panel_parts::EmptyText;
using panel_parts::Named;
using panel_parts::Part;
using panel_parts::SetShown;
using panel_parts::Shown;
// How far the tip rises (canvas units) over its second on screen.
constexpr float kTipRise = 110.f;

// Gives nullptr when the panel is not registered, its entry is empty or it has no AudioSource, so
// callers must test the result.
eng::AudioSource* SoundOf(PanelName name) {
    auto& panels = UiManager::Ins().uidic;
    auto it = panels.find(name);
    UiBase* panel = it != panels.end() ? it->second.get() : nullptr;
    return panel ? panel->GetComponent<eng::AudioSource>() : nullptr;
}
}  // namespace

void TryTipsPanel::InitPanel() {
    // Two handlers of one name: the plain tip and the coloured one.
    using Plain = void (TryTipsPanel::*)(std::string);
    using Coloured = void (TryTipsPanel::*)(std::string, eng::Color);
    listeners_.Listen(LocalMsg::ShowTipsText, this, static_cast<Plain>(&TryTipsPanel::ShowTipsTxt))
        .Listen(LocalMsg::ShowTipsText2, this, static_cast<Coloured>(&TryTipsPanel::ShowTipsTxt))
        .Listen(LocalMsg::OpenSystem, this, &TryTipsPanel::OnOpenSystem)
        .Listen(LocalMsg::ShowGiftVideo, this, &TryTipsPanel::OnSowGiftVideo)
        .Listen(LocalMsg::LookPropView, this, &TryTipsPanel::ShowPropLook);

    UiBase::InitPanel();
    eng::Transform& root = transform();
    if (eng::GameObject* bg = Named(root, "img_Bg", kPanel)) {
        img_Bg = bg->GetComponent<eng::Image>();
        // The backdrop object reports presses to this panel through owner; without the pointer
        // they would be dropped.
        bg->AddComponent<Backdrop>()->owner = this;
    }
    btn_no = Named(root, "btn_no", kPanel);
    obj_Tip = Named(root, "obj_Tip", kPanel);
    txt_Tipstxt = Part<eng::Text>(root, "txt_Tipstxt", kPanel);
    obj_System = Named(root, "obj_System", kPanel);
    tog_CloseMusic = Part<eng::Toggle>(root, "tog_CloseMusic", kPanel);
    tog_CloseSound = Part<eng::Toggle>(root, "tog_CloseSound", kPanel);
    _GiftObj = Named(root, "_GiftObj", kPanel);
    _PropGamePanel = Named(root, "_PropGamePanel", kPanel);
    img_iconProp = Part<eng::Image>(root, "img_iconProp", kPanel);
    _audio = GetComponent<eng::AudioSource>();
    // Every button and switch clicks, unless the sound switch is off.
    if (eng::GameObject* c = scene().CreateGameObject("ClickSound", &root)) {
        eng::AudioSource* click = c->AddComponent<eng::AudioSource>();
        click->SetClip(ResManager::Ins().MyLoad<eng::AudioClip>(kClickSound, ResFile::Music));
        click->SetVolume(0.8f);
        // The hook is static and shared by all selectables, so it captures a Ref to the source
        // instead of this panel and tests it at each click. IsClose is also asked at each click,
        // so the sound switch works at once.
        eng::Selectable::clickSound = [source = eng::Ref<eng::AudioSource>(click)] {
            eng::AudioSource* s = source.get();
            if (s && !RoleManager::Ins().IsClose()) s->Play();
        };
    }

    // A toggle that is on means closed: true reaches OnCloseMusic as close and silences the music.
    if (eng::Toggle* t = tog_CloseMusic.get()) t->onValueChanged.AddListener([this](bool c) { OnCloseMusic(c); });
    if (eng::Toggle* t = tog_CloseSound.get()) t->onValueChanged.AddListener([this](bool c) { OnCloseSound(c); });
    if (auto* b = Part<eng::Button>(root, "btn_no", kPanel)) b->onClick.AddListener([this] { CloseTips(); });
    if (auto* b = Part<eng::Button>(root, "btnLookV", kPanel)) b->onClick.AddListener([this] { OnLookVideo(); });
    if (auto* b = Part<eng::Button>(root, "btn_GetProp", kPanel)) b->onClick.AddListener([this] { OnGetProp(); });

    if (eng::GameObject* tip = obj_Tip.get()) {
        auto* rect = tip->GetComponent<eng::RectTransform>();
        // The position set in the template is the resting place. A tip resting at y = 40 rises to
        // 150.
        txtPos = rect ? rect->anchoredPosition() : eng::Vec2{};
        txtHight = txtPos.y + kTipRise;
        // One sequence serves every tip: SetAutoKill(false) keeps it after it finishes so that
        // ShowTipsTxt can restart it, and Pause keeps it still until the first tip.
        if (rect)
            se = eng::Tween::NewSequence()
                     .Append(eng::Tween::AnchorPos(*rect, {txtPos.x, txtHight}, 1.f).SetEase(eng::Ease::OutQuad))
                     .AppendCallback([this] {
                         // The end of the rise hides the tip and puts it back at its resting
                         // place.
                         SetShown(obj_Tip, false);
                         if (eng::GameObject* t = obj_Tip.get())
                             if (auto* r = t->GetComponent<eng::RectTransform>()) r->SetAnchoredPosition(txtPos);
                     })
                     .SetAutoKill(false)
                     .Pause();
    }
    SetShown(btn_no, false);
    SetShown(obj_Tip, false);
    SetShown(obj_System, false);
    SetShown(_GiftObj, false);
    SetShown(_PropGamePanel, false);
    // The backdrop must start transparent and let presses through, or it would block the screens
    // below before anything is open.
    SetCatching(false);
}

void TryTipsPanel::Show() { UiBase::Show(); }
void TryTipsPanel::Hide() { CloseTips(); }

bool TryTipsPanel::TipShown() const { return Shown(obj_Tip); }
const std::string& TryTipsPanel::TipText() const { return txt_Tipstxt ? txt_Tipstxt->text() : EmptyText(); }
bool TryTipsPanel::SystemShown() const { return Shown(obj_System); }
bool TryTipsPanel::GiftShown() const { return Shown(_GiftObj); }
bool TryTipsPanel::PropOfferShown() const { return Shown(_PropGamePanel); }
bool TryTipsPanel::BackgroundCatches() const { return img_Bg && img_Bg->raycastTarget; }

void TryTipsPanel::SetCatching(bool on) {
    eng::Image* bg = img_Bg.get();
    if (!bg) return;
    bg->raycastTarget = on;
    bg->SetAlpha(on ? bgAlpha : 0.f);  // a dimmed screen says the game waits for you
}

void TryTipsPanel::ShowTipsTxt(std::string txt) { ShowTipsTxt(std::move(txt), eng::Color{1, 1, 1, 1}); }

void TryTipsPanel::ShowTipsTxt(std::string txt, eng::Color color) {
    transform().SetAsLastSibling();
    // Sent before the text is moved into the label, since txt must not be read after that.
    Event("tip " + txt);
    if (eng::Text* t = txt_Tipstxt.get()) {
        t->SetText(std::move(txt));
        t->SetColor(color);
    }
    SetShown(obj_Tip, true);
    se.Restart();  // from the resting place again, whatever the last tip had reached
}

void TryTipsPanel::OnOpenSystem(MsgNone) {
    transform().SetAsLastSibling();
    DataCenter& dc = DataCenter::Ins();
    // The same message opens and closes the view, with DataCenter holding the state. Unlike the
    // offers, the settings view leaves the time scale alone.
    dc.isShowSystem = !dc.isShowSystem;
    SetCatching(dc.isShowSystem);
    SetShown(obj_System, dc.isShowSystem);
}

void TryTipsPanel::OnBackgroundPressed() {
    DataCenter& dc = DataCenter::Ins();
    // A press on the backdrop closes the settings view only. With just an offer open the flag is
    // off and the press does nothing, so the player has to use the offer's own button or btn_no.
    if (!dc.isShowSystem) return;
    SetCatching(false);
    dc.isShowSystem = false;
    SetShown(obj_System, false);
}

void TryTipsPanel::OnSowGiftVideo(MsgNone) {
    transform().SetAsLastSibling();
    // Game time stands still until CloseTips, so each way out of the offer has to go through it.
    eng::Time::SetTimeScale(0);
    SetCatching(true);
    SetShown(btn_no, true);
    SetShown(_GiftObj, true);
    Event("offer gift");
}

void TryTipsPanel::OnLookVideo() {
    // Both ends count, so the message carries one of eight numbers, 0 to 7.
    MessageManager::Ins().BroadCast(LocalMsg::CreatRandomBuild, eng::Random::RangeInclusive(0, 7));
    CloseTips();
}

void TryTipsPanel::ShowPropLook(std::function<void()> callback, int index) {
    transform().SetAsLastSibling();
    SetCatching(true);
    eng::Time::SetTimeScale(0);
    SetShown(btn_no, true);
    SetShown(_PropGamePanel, true);
    // A new offer replaces the callback of an earlier one that was declined, as btn_no closes the
    // dialog without clearing it. The icon's name is built from the index: 3 loads "Prop3".
    getPropCallback = std::move(callback);
    if (eng::Image* icon = img_iconProp.get())
        icon->SetSprite(ResManager::Ins().MyLoad<eng::Sprite>(fmt::format("{0}{1}", "Prop", index), ResFile::Img));
    Event("offer prop");
}

void TryTipsPanel::OnGetProp() {
    // The callback is taken out and cleared before it runs, so one offer grants at most once even
    // if the button is pressed again. An empty callback just closes the dialog.
    std::function<void()> cb = std::move(getPropCallback);
    getPropCallback = nullptr;
    if (cb) cb();
    CloseTips();
}

void TryTipsPanel::CloseTips() {
    SetCatching(false);
    SetShown(btn_no, false);
    SetShown(_GiftObj, false);
    SetShown(obj_System, false);
    SetShown(_PropGamePanel, false);
    // Set to 1 whatever was open, not to the scale that was in force before the offer.
    eng::Time::SetTimeScale(1);
}

eng::AudioSource* TryTipsPanel::GamePanelSound() const { return SoundOf(PanelName::GamePanel); }
eng::AudioSource* TryTipsPanel::GameOverSound() const { return SoundOf(PanelName::GameOverPanel); }

void TryTipsPanel::PlayMainMusic() {
    eng::AudioSource* music = _audio.get();
    if (!music) return;
    // Play is for a track that is neither playing nor paused; a paused one goes on from where it
    // stood through UnPause instead of starting over.
    if (!music->isPlaying() && !music->isPaused()) music->Play();
    music->UnPause();
}

void TryTipsPanel::OnCloseMusic(bool close) {
    RoleManager& rm = RoleManager::Ins();
    if (close) {
        if (eng::AudioSource* music = _audio.get()) music->Stop();
        // The flag has to change together with the volumes, because Update sets the match panel's
        // volume from it on the next frame.
        rm.followMusicYyue = false;
        if (eng::AudioSource* s = GamePanelSound()) s->SetVolume(0);
        if (eng::AudioSource* s = GameOverSound()) s->SetVolume(0);
        return;
    }
    rm.followMusicYyue = true;
    // In a match with its own sound the main music is not started here; otherwise it would play
    // over the countdown.
    const bool inMatch = UiManager::Ins().uidic.count(PanelName::GamePanel) != 0;
    if (inMatch) {
        if (eng::AudioSource* s = GamePanelSound())
            s->SetVolume(1);  // the countdown plays: the music comes back when it ends
        else PlayMainMusic();
    } else {
        PlayMainMusic();
    }
    // Checked apart from the match panel, since both panels may be registered at the same time.
    if (UiManager::Ins().uidic.count(PanelName::GameOverPanel) != 0) {
        if (eng::AudioSource* s = GameOverSound()) s->SetVolume(1);
        else PlayMainMusic();
    }
}

void TryTipsPanel::OnCloseSound(bool close) { MessageManager::Ins().BroadCast(LocalMsg::CloseSound, close); }

void TryTipsPanel::Update() {
    // Looked up and set on each frame, so a match panel that appears after the switch was used
    // also gets the right volume.
    if (eng::AudioSource* s = GamePanelSound()) s->SetVolume(RoleManager::Ins().followMusicYyue ? 1.f : 0.f);
}

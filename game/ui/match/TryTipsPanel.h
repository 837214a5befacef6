#pragma once
// TryTipsPanel: the overlay that stays on screen for the whole run. It shows the floating tips
// every part of the game sends (LocalMsg::ShowTipsText / ShowTipsText2; a new tip replaces the
// one on screen and rises again from the start), the settings view with the music and sound
// switches (LocalMsg::OpenSystem), and two dialogs that stop game time while open: the gift
// offer (LocalMsg::ShowGiftVideo: a random building) and the prop offer (LocalMsg::LookPropView:
// one more use of a match prop). Both offers grant at once. Its object also carries the main
// music. Hide() does not hide the overlay: it only closes the dialogs (CloseTips).
//
// Controls, by object name in UIPanel/TryTipsPanel: img_Bg (full-screen backdrop, takes presses
// only while a dialog or the settings view is open), obj_Tip with txt_Tipstxt (the tip), btn_no
// (closes a dialog), obj_System with tog_CloseMusic and tog_CloseSound, _GiftObj with btnLookV,
// _PropGamePanel with img_iconProp and btn_GetProp. The main music is the panel's AudioSource.
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Hooks.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/LocalMsg.h"
#include "game/core/MessageManager.h"
#include "game/core/UiBase.h"

class TryTipsPanel : public UiBase {
public:
    void InitPanel() override;
    void Show() override;
    /// Closes the dialogs only; the overlay stays.
    void Hide() override;

    void ShowTipsTxt(std::string txt);
    void ShowTipsTxt(std::string txt, eng::Color color);
    void OnOpenSystem(MsgNone);
    void OnSowGiftVideo(MsgNone);
    void ShowPropLook(std::function<void()> callback, int index);
    /// Closes both dialogs and the settings view, and lets game time run again.
    /// DataCenter::isShowSystem is left as it is.
    void CloseTips();

    /// The sound source of the main music (the GamePanel pauses it under the countdown).
    eng::AudioSource* MainMusic() const { return _audio.get(); }

    // What is on screen, for tests and the sandbox.
    bool TipShown() const;
    const std::string& TipText() const;
    bool SystemShown() const;
    bool GiftShown() const;
    bool PropOfferShown() const;
    bool BackgroundCatches() const;

    /// Hears "tip <text>", "offer gift" and "offer prop" (the sandbox prints them).
    static std::function<void(const std::string&)> tipEvents;

    /// The clip every button's click plays (Music/).
    static constexpr const char* kClickSound = "Click";

private:
    /// The full-screen backdrop, pressed while it catches presses.
    class Backdrop : public eng::Component, public eng::PointerDownHandler {
    public:
        TryTipsPanel* owner = nullptr;
        void OnPointerDown(const eng::PointerEvent&) override {
            if (owner) owner->OnBackgroundPressed();
        }
    };

    void Update() override;
    void OnBackgroundPressed();
    void SetCatching(bool on);
    void OnCloseMusic(bool close);
    void OnCloseSound(bool close);
    void OnLookVideo();
    void OnGetProp();
    eng::AudioSource* GamePanelSound() const;
    eng::AudioSource* GameOverSound() const;
    void PlayMainMusic();
    void Event(const std::string& e) const {
        if (tipEvents) tipEvents(e);
    }

    eng::Ref<eng::Image> img_Bg;
    eng::Ref<eng::GameObject> btn_no, obj_Tip, obj_System, _GiftObj, _PropGamePanel;
    eng::Ref<eng::Text> txt_Tipstxt;
    eng::Ref<eng::Toggle> tog_CloseMusic, tog_CloseSound;
    eng::Ref<eng::Image> img_iconProp;
    eng::Ref<eng::AudioSource> _audio;
    eng::Vec2 txtPos;
    float txtHight = 0;
    eng::Sequence se;
    std::function<void()> getPropCallback;
    float bgAlpha = 0.6f;         // the backdrop's dimming while it catches presses
    BusSubscriptions listeners_;  // for the run (the overlay is never destroyed in a game)
};

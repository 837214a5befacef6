#include "game/ui/menu/LoadMainPanel.h"

#include <chrono>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/audio/SoundsAhead.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/config/ConfigTools.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"
#include "game/core/UiManager.h"
#include "game/ui/menu/LogPanel.h"
#include "game/world/DataCenter.h"

namespace {
// The child at `path` (indexes from `root`, one per level), or nullptr.
eng::GameObject* ChildAt(eng::Transform& root, std::initializer_list<int> path) {
    // For example, {4, 5, 2} is child 2 of child 5 of child 4 of the root. A gap at any level
    // gives null, which ComponentAt logs.
    eng::Transform* t = &root;
    for (int i : path) {
        t = t->GetChild(i);
        if (!t) return nullptr;
    }
    return &t->gameObject();
}
template <class T>
T* ComponentAt(eng::Transform& root, std::initializer_list<int> path, const char* what) {
    eng::GameObject* g = ChildAt(root, path);
    T* c = g ? g->GetComponent<T>() : nullptr;
    if (!c) eng::Log::Error("LoadMainPanel: missing {}", what);
    return c;
}
// The empty string is static because ButtonText returns a reference, which has to outlive the call
// even when there is no label.
const std::string& NoText() {
    static const std::string none;
    return none;
}
}  // namespace

void LoadMainPanel::InitPanel() {
    UiBase::InitPanel();
    eng::Transform& root = transform();
    _slider = ComponentAt<eng::ProgressBar>(root, {1}, "the bar (child 1)");
    tips = ChildAt(root, {4});
    obj_BG = ChildAt(root, {3});
    readLoad = ChildAt(root, {5});
    btn_Start = ComponentAt<eng::Button>(root, {4, 0}, "btn_Start");
    txt_time = ComponentAt<eng::Text>(root, {4, 0, 0}, "txt_time");
    toggle = ComponentAt<eng::Toggle>(root, {4, 5}, "the toggle");
    btn_Scrall = ComponentAt<eng::Button>(root, {4, 5, 2}, "btn_Scrall");
    btn_Read = ComponentAt<eng::Button>(root, {5, 0, 0, 0, 1}, "btn_Read");
    btn_NoRead = ComponentAt<eng::Button>(root, {5, 0, 0, 0, 2}, "btn_NoRead");

    if (eng::Button* b = btn_Start.get()) b->onClick.AddListener([this] { OnStart(); });
    // The notes page: the toggle's link opens it, either of its buttons closes it.
    if (eng::Button* b = btn_Scrall.get())
        b->onClick.AddListener([this] {
            if (auto* page = readLoad.get()) page->SetActive(true);
        });
    for (eng::Button* b : {btn_Read.get(), btn_NoRead.get()})
        if (b)
            b->onClick.AddListener([this] {
                if (auto* page = readLoad.get()) page->SetActive(false);
            });
    if (eng::Toggle* t = toggle.get()) t->SetIsOn(true);
    if (auto* g = obj_BG.get()) g->SetActive(false);
    if (auto* g = tips.get()) g->SetActive(false);
    if (auto* g = readLoad.get()) g->SetActive(false);
    if (auto* s = _slider.get()) s->SetValue(0);
    timer = 0;
}

void LoadMainPanel::Show() {
    UiBase::Show();
    // The profile is read while the bar fills; it is in long before the main menu opens.
    StartRoutine(MyTools::Ins().SaveToPPath());
    // The sounds the next screens load, decoded off the frames while the bar fills: the menu
    // music and the click (the match's tips panel made ahead below plays them), the match's clips.
    for (const char* clip : {"MainMusic", "Click", "DoorAlarm"})
        eng::SoundsAhead::Start(ResManager::FullPath(clip, ResFile::Music));
    for (const char* clip : StringCon::Musics) eng::SoundsAhead::Start(ResManager::FullPath(clip, ResFile::Music));
    isOpen = true;
    isOk = false;
}

void LoadMainPanel::Hide() {
    UiBase::Hide();
    if (auto* s = _slider.get()) s->SetValue(0);
    timer = 0;
    // waitTime is not set back to 0.9 anywhere; that works because the object goes away here and
    // the phases run once.
    eng::Destroy(&gameObject());
}

void LoadMainPanel::Update() {
    PrepareNext();
    if (isOk) return;
    timer += eng::Time::DeltaTime();
    if (isOpen) {
        eng::ProgressBar* bar = _slider.get();
        if (!bar) return;
        bar->SetValue(timer / 5);
        if (bar->value() >= waitTime) {
            timer = 0;
            bar->gameObject().SetActive(false);
            isOpen = false;
            if (auto* g = obj_BG.get()) g->SetActive(true);
            waitTime = 3;
            if (auto* g = tips.get()) g->SetActive(true);
        }
        return;
    }
    if (eng::Text* label = txt_time.get())
        label->SetText(std::to_string(static_cast<int>(waitTime - std::trunc(timer))));
    if (timer >= waitTime) {
        if (eng::Text* label = txt_time.get()) label->SetText("知道了");
        isOk = true;
        timer = 0;
    }
}

void LoadMainPanel::PrepareNext() {
    // The match's panels the start button prepares, one a frame while this screen waits: made in
    // one frame they had frozen it for a quarter of a second. They need the tables and the profile.
    // Each panel's pictures are decoded first, a few a frame, so making the panel decodes nothing.
    // Then the pictures of the main menu and of the day's reward sheet it opens: decoded all on
    // its opening frame they had frozen it. (Those two are made when the menu opens: making them
    // runs the day's login check.)
    static constexpr PanelName kAhead[] = {PanelName::GameOverPanel, PanelName::TryTipsPanel,
                                           PanelName::ClickTipsPanel};
    static constexpr PanelName kPicturesOnly[] = {PanelName::MainPanel, PanelName::LogPanel};
    constexpr size_t kSteps = std::size(kAhead) + std::size(kPicturesOnly);
    if (prepared_ >= kSteps || !ConfigTools::Ins().isReady || !DataCenter::Ins().player_data) return;
    // Making a panel that plays the menu music waits for its samples (for a while: a decode that
    // never reports back is done by the loader instead).
    constexpr int kMostFramesForSounds = 240;
    if (framesForSounds_ < kMostFramesForSounds && eng::SoundsAhead::Pending()) {
        ++framesForSounds_;
        return;
    }
    const bool makesPanel = prepared_ < std::size(kAhead);
    const PanelName panel = makesPanel ? kAhead[prepared_] : kPicturesOnly[prepared_ - std::size(kAhead)];
    if (picturesFor_ != prepared_) {
        picturesFor_ = prepared_;
        pictures_ = ResManager::PicturesOf(ResManager::FullPath(PanelNameText(panel), ResFile::UIPanel));
        if (panel == PanelName::LogPanel)  // and the days' prizes it shows, from the table
            for (int day = 0; day < LogPanel::kSlots; ++day)
                if (const DayData* row = ConfigTools::Ins().GetDayData(day))
                    pictures_.push_back(ResManager::FullPath(row->IconPath(), ResFile::Img));
        picturesDecoded_ = 0;
    }
    if (picturesDecoded_ < pictures_.size()) {
        // As many as fit in a slice of the frame: all of them must be in before the 7.5 s are up.
        constexpr auto kSlice = std::chrono::milliseconds(4);
        const auto start = std::chrono::steady_clock::now();
        do eng::LoadSprite(pictures_[picturesDecoded_++]);
        while (picturesDecoded_ < pictures_.size() && std::chrono::steady_clock::now() - start < kSlice);
        return;
    }
    if (makesPanel) UiManager::Ins().Preload(panel);
    ++prepared_;
}

void LoadMainPanel::OnStart() {
    if (isOk) OpenPanel();
}

void LoadMainPanel::PrepareMatchPanels() {
    UiManager& ui = UiManager::Ins();
    ui.OpenUI(PanelName::GameOverPanel);
    ui.CloseUI(PanelName::GameOverPanel);
    ui.OpenUI(PanelName::TryTipsPanel);
    ui.OpenUI(PanelName::ClickTipsPanel);
    ui.CloseUI(PanelName::TryTipsPanel);
    ui.CloseUI(PanelName::ClickTipsPanel);
}

void LoadMainPanel::OpenPanel() {
    timer = 0;
    // Loading these now registers their listeners; they wait hidden for the first match.
    PrepareMatchPanels();
    // The main menu opens first, and closing comes last because Hide destroys this panel's object.
    UiManager::Ins().OpenUI(PanelName::MainPanel);
    UiManager::Ins().CloseUI(PanelName::LoadPanel);
}

bool LoadMainPanel::TipsShown() const {
    const eng::GameObject* g = tips.get();
    return g && g->activeSelf();
}

const std::string& LoadMainPanel::ButtonText() const {
    const eng::Text* t = txt_time.get();
    return t ? t->text() : NoText();
}

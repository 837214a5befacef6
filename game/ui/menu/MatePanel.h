#pragma once
// MatePanel: the matchmaking screen between the main menu and a match. Once a second it fills
// one of six rival slots (one shows a monster, the other five draw a face from 1 to 9 and the
// name of a skin) while the match's map is built in the background on the fourth second; in
// endless mode it shows the monsters and builds the endless map on the first second (the map's
// set-up and the pictures its match needs follow on the next frames, one part a frame). The match
// starts on the first tick after the slots are full (endless: after the first tick) once the
// player has pressed ready; back cancels the ticking, which never starts a match.
//
// The ticking is a timed action on TimeManager (1 s, endless, main-thread delivery) whose cancel
// action is OpenStart: a tick that closes its own action runs OpenStart right after it, while
// the back button's close runs nothing.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/UiBase.h"
#include "game/world/MapBuilder.h"

class MatePanel : public UiBase {
public:
    static constexpr int kSlots = 7;
    static constexpr int kPlayerSlot = 2;

    void InitPanel() override;
    void Show() override;
    void Hide() override;

    /// Opens the match panel, then hides this one: the cancel action of the ticking only.
    void OpenStart(int id);
    /// The back button: the main menu again, the ticking cancelled, a loaded map destroyed.
    void OnBack();
    /// The ready button.
    void OnReady();

    // What the screen shows, for tests.
    int Timer() const { return Timer_; }
    bool IsOk() const { return IsOk_; }
    bool Ticking() const { return TickTime >= 0; }
    const std::string& SlotName(int i) const;
    eng::Image* SlotImage(int i) const;
    eng::Image* EndlessRole() const { return roleWuJing.get(); }
    eng::Image* Monster(int k) const { return (k == 2 ? monster2 : monster3).get(); }

private:
    void Update() override;
    /// Runs what is left of the map's set-up at once.
    void FinishPreparing();
    void TickNormal(int id);
    void TickEndless(int id);
    /// Starts building the map of this mode: a share of it a frame, then DataCenter._grid and
    /// the match's set-up (MapBuilt).
    void LoadMap(const char* map, bool endless);
    void StepMapBuild(long steps);
    void MapBuilt();
    void SetPicture(const eng::Ref<eng::Image>& img, const std::string& sprite);
    static void SetLabel(const eng::Ref<eng::Text>& t, const std::string& s);

    // Steps of the map's build a frame (objects, their components' data): a fixed number, so
    // the build takes the same frames on every machine, and a small share of a frame.
    static constexpr long kMapStepsPerFrame = 600;
    std::unique_ptr<MapBuildJob> mapBuild_;
    static constexpr int kQuietOpeningFrames = 2;
    int framesShown_ = 0;
    bool mapEndless_ = false;
    std::vector<std::function<void()>> preparing_;  // the map's set-up, one part a frame
    size_t prepared_ = 0;
    eng::Ref<eng::Button> btn_Back, btn_Ready;
    eng::Ref<eng::Text> txt_Ready, txt_Timer, txt_mate, txt_MoShiName;
    std::array<eng::Ref<eng::Image>, kSlots> img_AllRole;
    std::array<eng::Ref<eng::Text>, kSlots> txt_AllRole;
    eng::Ref<eng::Image> monster2, monster3, roleWuJing;
    eng::Ref<eng::GameObject> roleView, endlessView;
    std::shared_ptr<eng::Sprite> icon_null;

    std::vector<int> list_roleName;
    int indexMonster = 0;
    int Timer_ = 0;
    int TickTime = -1;
    bool IsOk_ = false;
};

#pragma once
// A run of the game on a Phone with the menus' surroundings: the main scene's cameras and canvas
// (without its start-up component, so no loading screen takes over), the balance tables read
// (the daily and battle pass tables replaced by the tests' own copies),
// and the profile loaded from this test's own folder as the loading screen loads it. Panels are
// opened through the panel manager, as the main menu opens them.
#include <filesystem>
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/core/UiBase.h"
#include "game/core/UiManager.h"
#include "game/profile/PlayerData.h"
#include "kit/Panels.h"
#include "kit/Phone.h"
#include "kit/ProfileFolder.h"

namespace rewards_test {

class RewardsPhone {
public:
    /// `profileDir`: the persistent folder (the profile file is read from it, saves go there).
    explicit RewardsPhone(const std::filesystem::path& profileDir);
    ~RewardsPhone();

    /// The tables and the profile are in (false after 10 s of wall clock without them).
    bool Ready();
    testkit::Phone& phone() { return phone_; }
    PlayerData& Profile();

    template <class T>
    T* Open(PanelName name) {
        UiManager::Ins().OpenUI(name);
        phone_.StepSeconds(0.4f);  // past the panel's opening motion
        return testkit::PanelOf<T>(name);
    }
    /// Taps the control named `name` under `root` where it is drawn; false when it has no place.
    bool TapOn(eng::Transform& root, const std::string& name);
    /// The texts drawn under `root`, joined by '|'.
    static std::string Drawn(eng::Transform& root);
    /// Keeps a screenshot under SNOOZE_TEST_SHOTS (when set) as <name>.png.
    void Shot(const std::string& name);

private:
    testkit::Phone phone_;
    eng::GameObject* root_ = nullptr;
};

/// A folder of this test's own for the profile, with the profile file's place in it.
class ProfileFolder : public testkit::ProfileFolder {
public:
    ProfileFolder() : testkit::ProfileFolder("snooze-rewards") {}
    std::filesystem::path File() const;
};

}  // namespace rewards_test

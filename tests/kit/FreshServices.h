#pragma once
// What an earlier test of the same program left in the game's services goes: bus listeners,
// timed actions, loaded assets and the ones a test made in memory, pictures' sharp copies, a test's own building kinds,
// the profile, its claim and the progress beside it, the selections and the prop notes. A test that starts the game
// calls it before its phone plays (ctest runs a test alone, a shuffled run of a whole program does not); the panel
// manager is reset once the new scene has handed its canvas over (`UiManager::Ins().ResetForTests()`).
#include "engine/assets/AssetStore.h"
#include "engine/render/PictureRasters.h"
#include "game/builds/BuildKinds.h"
#include "game/core/MessageManager.h"
#include "game/core/MyTools.h"
#include "game/core/ResManager.h"
#include "game/core/TimeManager.h"
#include "game/profile/ProfileSlot.h"
#include "game/profile/Progress.h"
#include "game/world/DataCenter.h"

namespace testkit {

inline void FreshServices() {
    MessageManager::Ins().ResetForTests();
    TimeManager::Ins().ResetForTests();
    ResManager::Ins().resdic.clear();
    eng::AssetStore::Get().ForgetProvided();
    eng::PictureRasters::Get().Clear();
    BuildKinds::ResetToShipped();
    CurrentPlayerData().reset();
    CurrentProgress() = Progress{};
    MyTools::Ins().path.clear();
    MyTools::Ins().profileLock.reset();
    DataCenter& dc = DataCenter::Ins();
    dc.pre_PropData.reset();
    dc.joinClothPanel = 0;
    dc.SelectRoleIndex = 1;
    dc.list_Head.clear();
    dc.isShowMoShi = false;
    dc.isShowSystem = false;  // a match ended with its settings open, without the way back that clears it
    dc.mainMusicInit = 0;
    dc.SelectPattern.clear();
}

}  // namespace testkit

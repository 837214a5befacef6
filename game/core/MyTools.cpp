#include "game/core/MyTools.h"

#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileSlot.h"

eng::Routine MyTools::SaveToPPath() {
    auto file = profile_file::ProfilePath(eng::DataFolders::Persistent());
    path = file.string();
    eng::Log::Info(path);
    // The file is a few kilobytes: it is read in one go on the main thread.
    CurrentPlayerData() = profile_file::Load(file);
    co_return;
}

void MyTools::SaveRoleData() {
    if (path.empty()) path = profile_file::ProfilePath(eng::DataFolders::Persistent()).string();
    profile_file::Save(path, CurrentPlayerData().get());
}

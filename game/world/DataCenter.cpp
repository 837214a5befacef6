#include "game/world/DataCenter.h"

#include "engine/platform/Log.h"
#include "game/core/ResManager.h"
#include "game/core/StringCon.h"

void DataCenter::InitAudioDic() {
    audioDic = {};
    for (const char* name : StringCon::Musics) audioDic[name] = ResManager::Ins().MyLoad<parts::AudioClip>(name, ResFile::Music);
}

std::shared_ptr<parts::AudioClip> DataCenter::FindAudio(const std::string& name) const {
    auto it = audioDic.find(name);
    if (it == audioDic.end()) {
        eng::Log::Error("Warning is Name");
        return nullptr;
    }
    return it->second;
}

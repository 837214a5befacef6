/*
 * Fills the clip list through ResManager in the order of the data; a missing or non-array list
 * adds nothing, and entries that are not strings are skipped.
 */
#include "game/core/MusicManagers.h"

#include <nlohmann/json.hpp>

#include "game/core/ResManager.h"

// Null until Start has run; OnDestroy clears it only if it still points at the object being
// destroyed, so a newer instance keeps its place.
MusicManagers* MusicManagers::ins = nullptr;

void MusicManagers::Load(const nlohmann::json& data, const eng::TemplateContext&) {
    auto it = data.find("audiosList");
    if (it == data.end() || !it->is_array()) return;
    for (const auto& name : *it)
        if (name.is_string())
            audiosList.push_back(ResManager::Ins().MyLoad<eng::AudioClip>(name.get<std::string>(), ResFile::Music));
}

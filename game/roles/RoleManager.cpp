#include "game/roles/RoleManager.h"

#include "game/core/MessageManager.h"

void RoleManager::InitRole() {
    MessageManager::Ins().AddMessageListen(LocalMsg::CloseSound, this, &RoleManager::OnCloseSound);
}

void RoleManager::AddMusic(parts::AudioSource* auio) {
    if (!auio) return;
    if (isClose) auio->volume = 0;
    sources_list.emplace_back(auio);
}

void RoleManager::RemoveMusic(parts::AudioSource* auio) {
    for (auto it = sources_list.begin(); it != sources_list.end(); ++it) {
        if (it->get() == auio) {
            sources_list.erase(it);
            return;
        }
    }
}

void RoleManager::OnCloseSound(bool obj) {
    isClose = obj;
    followMusic = !obj;
    for (size_t i = sources_list.size(); i-- > 0;) {
        parts::AudioSource* source = sources_list[i].get();
        if (!source) continue;  // its object is gone
        source->volume = obj ? 0.f : 0.5f;
    }
}

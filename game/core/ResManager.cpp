#include "game/core/ResManager.h"

#include "engine/scene/Scene.h"

std::string ResManager::FullPath(std::string_view path, ResFile resFile) {
    if (resFile == ResFile::Temp) return std::string(path);
    std::string full(ResFileFolder(resFile));
    full += '/';
    full += path;
    return full;
}

namespace {
void DestroyChildren(eng::GameObject& anchor) {
    // The count is taken once; each destruction takes effect at once, so the first child
    // is always the next one.
    int count = anchor.transform().childCount();
    for (int i = 0; i < count; ++i) {
        eng::Transform* first = anchor.transform().GetChild(0);
        if (!first) break;
        anchor.scene().DestroyImmediate(&first->gameObject());
    }
}
}  // namespace

void ResManager::ClearRes() {
    if (_bloodPoint) DestroyChildren(*_bloodPoint);
    if (_onePoint) DestroyChildren(*_onePoint);
}

void ResManager::UnLoadRes() {
    auto& store = eng::AssetStore::Get();
    for (const auto& [path, res] : resdic) store.Unload(path);
    resdic.clear();
}

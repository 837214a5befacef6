/*
 * Builds asset paths, lists the pictures a template needs, and clears per-match objects and cached
 * assets. PicturesOf reads documents straight from the store and leaves resdic alone, so UnLoadRes
 * hands back only what came in through Load. ClearRes works on the scene and does not touch the
 * cache.
 */
#include "game/core/ResManager.h"

#include <algorithm>

#include "engine/scene/Scene.h"

std::string ResManager::FullPath(std::string_view path, ResFile resFile) {
    // Joining an empty folder would put a slash in front of the name, so Temp returns early.
    if (resFile == ResFile::Temp) return std::string(path);
    std::string full(ResFileFolder(resFile));
    full += '/';
    full += path;
    return full;
}

namespace {
// Walks the document depth first; the one out list is passed through every level, so duplicates
// are caught across nested nodes and animation sets.
void CollectPictures(const nlohmann::json& node, std::vector<std::string>& out) {
    auto add = [&out](const std::string& picture) {
        if (!picture.empty() && std::find(out.begin(), out.end(), picture) == out.end()) out.push_back(picture);
    };
    if (node.is_array()) {
        for (const auto& item : node) CollectPictures(item, out);
        return;
    }
    if (!node.is_object()) return;
    for (const auto& [key, value] : node.items()) {
        // Keys count at any depth. A "sprite" or "frames" value of another type falls through to
        // the last branch and is searched like other data.
        if (key == "sprite" && value.is_string()) add(value.get<std::string>());
        else if (key == "frames" && value.is_array()) {
            for (const auto& frame : value)
                if (frame.is_string()) add(frame.get<std::string>());
        } else if (key == "controller" && value.is_string()) {
            // The string is used as a full store path. A set must not lead back to itself, as the
            // recursion ends only when the data does.
            const std::string set = value.get<std::string>();
            auto& store = eng::AssetStore::Get();
            if (store.Exists<eng::JsonAsset>(set))
                if (auto doc = store.Load<eng::JsonAsset>(set)) CollectPictures(doc->json, out);
        } else CollectPictures(value, out);
    }
}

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

std::vector<std::string> ResManager::PicturesOf(std::string_view path) {
    std::vector<std::string> pictures;
    auto& store = eng::AssetStore::Get();
    const std::string full(path);
    if (!store.Exists<eng::JsonAsset>(full)) return pictures;
    if (auto doc = store.Load<eng::JsonAsset>(full)) CollectPictures(doc->json, pictures);
    return pictures;
}

void ResManager::ClearRes() {
    if (_bloodPoint) DestroyChildren(*_bloodPoint);
    if (_onePoint) DestroyChildren(*_onePoint);
}

// The keys are needed for Unload, so the map is cleared last. Assets still held through a
// shared_ptr elsewhere outlive their cache entry.
void ResManager::UnLoadRes() {
    auto& store = eng::AssetStore::Get();
    for (const auto& [path, res] : resdic) store.Unload(path);
    resdic.clear();
}

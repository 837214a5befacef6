#pragma once
// ResManager: loads assets from the packaged store by category and name, once per path, and
// keeps them for the run. Also owns the two scene anchors of per-match interface objects.
//
//   auto crack = ResManager::Ins().MyLoad<eng::SpriteAsset>("Breach3", ResFile::Img);
//   auto panel = ResManager::Ins().MyLoad<TemplateAsset>("LoadPanel", ResFile::UIPanel);
//
// A path that is not in the store logs "加载路径错误！！" (every time: misses are not cached).
// Once a path is cached as one kind, asking it as another kind gives nothing, silently.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ResFile.h"
#include "game/core/Singleton.h"

/// Object templates (panels, prefabs, maps) are JSON documents in the store.
using TemplateAsset = eng::JsonAsset;

class ResManager : public Singleton<ResManager> {
public:
    struct CachedRes {
        std::type_index type;
        std::shared_ptr<void> asset;
    };
    /// The cache, by full path.
    std::unordered_map<std::string, CachedRes> resdic;
    /// Parent of all health bars (scene anchor, set by GameMain).
    eng::Ref<eng::GameObject> _bloodPoint;
    /// Parent of the on-screen joystick (scene anchor, set by GameMain).
    eng::Ref<eng::GameObject> _onePoint;
    /// The spare player marker (set by GameMain).
    eng::Ref<eng::GameObject> _spareRole;

    /// The full path of a name in a category: "Img/Breach3"; Temp uses the name as it is.
    static std::string FullPath(std::string_view path, ResFile resFile);

    /// Every picture the template at the full path `path` names: its sprites and the frames of
    /// its animation sets, each once. Empty (and nothing logged) when it is missing.
    static std::vector<std::string> PicturesOf(std::string_view path);

    /// Load<T>(FullPath(path, resFile)).
    template <class T>
    std::shared_ptr<T> MyLoad(std::string_view path, ResFile resFile) {
        return Load<T>(FullPath(path, resFile));
    }

    /// The asset of kind T at the full path `path`, through the cache; nullptr when missing.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        if (auto it = resdic.find(path); it != resdic.end()) {
            if (it->second.type != std::type_index(typeid(T))) return nullptr;
            return std::static_pointer_cast<T>(it->second.asset);
        }
        std::shared_ptr<T> asset = LoadFromStore<T>(path);
        if (!asset) {
            eng::Log::Error("加载路径错误！！");  // "wrong load path!!"
            return nullptr;
        }
        resdic.emplace(path, CachedRes{std::type_index(typeid(T)), asset});
        return asset;
    }

    /// Destroys, at once, every child of _bloodPoint and then of _onePoint.
    void ClearRes();
    /// Hands every cached asset back to the store and empties the cache.
    void UnLoadRes();

private:
    template <class T>
    std::shared_ptr<T> LoadFromStore(const std::string& path) {
        auto& store = eng::AssetStore::Get();
        // Ask only for files that exist, so a miss never reaches the store's own error lines.
        if (!store.Exists<T>(path)) return nullptr;
        return store.Load<T>(path);
    }
};

#pragma once
// The asset store: one root folder (the shipped data folder), assets named by a relative
// path without extension ("Img/Door0"), loaded by kind through registered loaders and
// cached by path for the run. A path that escapes the root (absolute, "..", a NUL, a
// backslash) is refused with a log line. Assets made in memory (`Provide`) answer before the
// disk; nothing is written under the root for them.
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

/// A text file (kind for .txt, .csv, .json, .md files).
struct TextAsset {
    std::string text;
};
/// A parsed JSON document (templates, animation sets, Tiled maps).
struct JsonAsset {
    nlohmann::json json;
};

class AssetStore {
public:
    using LoaderFn = std::function<std::shared_ptr<void>(const std::filesystem::path& file)>;

    /// The store every part of the game uses.
    static AssetStore& Get();

    AssetStore();
    ~AssetStore();

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root();

    /// Teaches the store a kind: the file endings tried, in order, for a path without one.
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions,
                        std::function<std::shared_ptr<T>(const std::filesystem::path&)> load) {
        RegisterLoaderRaw(
            std::type_index(typeid(T)), std::move(extensions),
            [load = std::move(load)](const std::filesystem::path& f) -> std::shared_ptr<void> { return load(f); });
    }

    /// The asset at `path` as kind T: from the cache, else loaded and cached. nullptr when
    /// missing, refused, unloadable, or cached already as another kind.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadRaw(std::type_index(typeid(T)), path));
    }
    /// True when `path` names an existing file of kind T (does not load it).
    template <class T>
    bool Exists(std::string_view path) {
        return IsProvided(std::type_index(typeid(T)), path) ||
               ResolveFile(std::type_index(typeid(T)), path).has_value();
    }

    /// Makes `path` load `asset` as kind T ahead of any file, until `ForgetProvided` (a cache
    /// clear keeps it). Used by tests for data that is not shipped, such as a template.
    template <class T>
    void Provide(std::string path, std::shared_ptr<T> asset) {
        ProvideRaw(std::type_index(typeid(T)), std::move(path), std::move(asset));
    }
    void ForgetProvided();

    void Unload(std::string_view path);
    /// Drops every cached asset of kind T.
    template <class T>
    void UnloadKind() {
        UnloadKindRaw(std::type_index(typeid(T)));
    }
    void ClearCache();
    /// How many times the store went to the disk (cache misses that found a loader).
    size_t diskAccessCount() const { return diskAccesses_; }

    /// Checks a relative path; std::nullopt (and a log line) when it would escape the root,
    /// by its own parts or through a link that leads out of the data folder.
    static std::optional<std::filesystem::path> ConfinedPath(const std::filesystem::path& root, std::string_view rel);

    /// Reads a whole file (path with its ending) under the root, uncached.
    std::optional<std::string> ReadText(std::string_view relPathWithExtension);
    /// Reads a file on the worker thread; `done` runs on the main thread (at the start of a
    /// frame) with the text, or std::nullopt when it could not be read.
    void ReadTextAsync(std::string_view relPathWithExtension, std::function<void(std::optional<std::string>)> done);

private:
    struct Loader {
        std::vector<std::string> extensions;
        LoaderFn load;
    };
    struct Cached {
        std::type_index type;
        std::shared_ptr<void> asset;
    };
    void RegisterLoaderRaw(std::type_index type, std::vector<std::string> extensions, LoaderFn load);
    void UnloadKindRaw(std::type_index type);
    void ProvideRaw(std::type_index type, std::string path, std::shared_ptr<void> asset);
    bool IsProvided(std::type_index type, std::string_view path) const;
    std::shared_ptr<void> LoadRaw(std::type_index type, std::string_view path);
    std::optional<std::filesystem::path> ResolveFile(std::type_index type, std::string_view path);
    /// Every file of the kind's endings that `path` names, in the kind's order (a link out of the
    /// data folder left out, with a log line).
    std::vector<std::filesystem::path> Candidates(std::type_index type, std::string_view path);
    void WorkerLoop();

    std::filesystem::path root_;
    bool rootSet_ = false;
    std::unordered_map<std::type_index, Loader> loaders_;
    std::unordered_map<std::string, Cached> cache_;
    std::unordered_map<std::string, Cached> provided_;
    size_t diskAccesses_ = 0;

    std::mutex jobsMutex_;
    std::condition_variable jobsCv_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng

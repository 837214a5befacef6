/*
 * Turns relative asset names into files under one root folder, loads them with the loader
 * registered for the C++ type asked for, and keeps the results by name. A load asks the provided
 * assets first, then the cache, then the disk, where each name must pass ConfinedPath before its
 * endings are tried. Plain text reads use the same path check but skip the cache. Asynchronous
 * reads queue jobs for one worker thread, which posts each result back to the main thread. Mutexes
 * cover only the job queue and the remembered resolved root; the loader, cache and provided maps
 * have no lock, so calls that touch them must not overlap.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/JsonRead.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Threads.h"
#include "engine/platform/WholeFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// The data folder with its links resolved, for the last root asked about: every asset looked up
// checks against it, and resolving it again each time was most of an asset lookup's cost. Forgotten
// when the store's root changes (AssetStore::SetRoot).
struct ResolvedRoot {
    std::mutex mutex;
    std::string root;
    fs::path real;
    bool found = false;
};
ResolvedRoot& LastRoot() {
    static ResolvedRoot last;
    return last;
}
void ForgetResolvedRoot() {
    std::lock_guard lock(LastRoot().mutex);
    // An empty root string means nothing is remembered, so the next ResolveRoot asks the file
    // system again.
    LastRoot().root.clear();
}
// `root` with every link resolved; false when it cannot be.
bool ResolveRoot(const fs::path& root, fs::path& real) {
    ResolvedRoot& last = LastRoot();
    std::lock_guard lock(last.mutex);
    // Roots are compared by spelling. The lock is held through the resolving so that root, real
    // and found always belong together.
    if (last.root.empty() || last.root != root.native()) {
        std::error_code ec;
        last.real = fs::weakly_canonical(root, ec);
        last.found = !ec;
        last.root = root.native();
        if (!last.found) last.root.clear();  // a folder made later is resolved then
    }
    real = last.real;
    return last.found;
}

// True when `file`, with every link on its way resolved, is still inside `root`.
bool InsideAfterLinks(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    fs::path realRoot;
    if (!ResolveRoot(root, realRoot)) return true;  // no such root: nothing can be read through it anyway
    // The weak form accepts a path whose last parts do not exist, which matters because names
    // arrive here before their ending is added.
    const fs::path real = fs::weakly_canonical(file, ec);
    if (ec) return false;
    // Compares whole path parts, not characters: with root /srv/data, the file /srv/database/x
    // differs at the third part and is outside, while /srv/data/Img/a passes because the root runs
    // out first.
    auto [r, f] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    // A root ending in a slash has an empty last part, which no file part matches; stopping there
    // still counts as inside.
    return r == realRoot.end() || (std::next(r) == realRoot.end() && r->empty());
}

}  // namespace

AssetStore& AssetStore::Get() {
    static AssetStore store;
    return store;
}

AssetStore::AssetStore() {
    RegisterLoader<TextAsset>({".txt", ".csv", ".json", ".md", ""},
                              [](const fs::path& f) -> std::shared_ptr<TextAsset> {
                                  auto text = eng::ReadWholeFile(f);
                                  if (!text) return nullptr;
                                  return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
                              });
    // Text and JSON both accept .json, but a cache entry holds one kind, so a name loaded as one
    // is refused as the other until it is unloaded.
    RegisterLoader<JsonAsset>({".json", ".tmj"}, [](const fs::path& f) -> std::shared_ptr<JsonAsset> {
        auto text = eng::ReadWholeFile(f);
        if (!text) return nullptr;
        std::string why;
        auto doc = json_read::ParseBounded(*text, &why);
        // The parse reports failure through a discarded value, not an exception; returning null
        // lets LoadRaw try the next ending.
        if (doc.is_discarded()) {
            Log::Error("asset {} is refused: {}", f.string(), why);
            return nullptr;
        }
        return std::make_shared<JsonAsset>(JsonAsset{std::move(doc)});
    });
}

AssetStore::~AssetStore() {
    {
        std::lock_guard lock(jobsMutex_);
        // Set under the lock so that the worker cannot test the flag, miss the notify and then
        // sleep for good.
        stopping_ = true;
    }
    jobsCv_.notify_all();
    // The worker finishes the jobs still queued before it returns, so this can wait for several
    // file reads. It is not joinable if no asynchronous read ever started it.
    if (worker_.joinable()) worker_.join();
}

void AssetStore::SetRoot(fs::path root) {
    ForgetResolvedRoot();
    root_ = std::move(root);
    rootSet_ = true;
    // Cache keys are relative names, so entries from the old root would answer for the new one.
    // Provided assets stay.
    cache_.clear();
}

const fs::path& AssetStore::Root() {
    if (!rootSet_) {
        root_ = DataFolders::Shipped();
        rootSet_ = true;
    }
    return root_;
}

void AssetStore::RegisterLoaderRaw(std::type_index type, std::vector<std::string> extensions, LoaderFn load) {
    loaders_.insert_or_assign(type, Loader{std::move(extensions), std::move(load)});
}

std::optional<fs::path> AssetStore::ConfinedPath(const fs::path& root, std::string_view rel) {
    auto refuse = [&](const char* why) -> std::optional<fs::path> {
        // Shown whole, with control bytes (a NUL above all) written out rather than ending the line.
        std::string shown;
        // Read as unsigned so that UTF-8 bytes from 0x80 up are not negative and taken for control
        // bytes; a line feed is shown as \x0a.
        for (unsigned char c : rel) {
            if (c < 0x20 || c == 0x7f) shown += fmt::format("\\x{:02x}", c);
            else shown += static_cast<char>(c);
        }
        Log::Error("asset path refused ({}): '{}'", why, shown);
        return std::nullopt;
    };
    if (rel.empty()) return refuse("empty");
    if (rel.find('\0') != std::string_view::npos) return refuse("NUL byte");
    if (rel.find('\\') != std::string_view::npos) return refuse("backslash");
    fs::path p{std::string(rel)};
    // The leading slash is tested separately because on Windows a path such as /x has no drive and
    // does not count as absolute.
    if (p.is_absolute() || rel.front() == '/') return refuse("absolute");
    for (const auto& part : p)
        if (part == "..") return refuse("leaves the data folder");
    // The checks above see only the text; this one asks the file system, and comes last so that it
    // works on a name already free of ".." parts.
    if (!InsideAfterLinks(root, root / p)) return refuse("a link leads out of the data folder");
    return root / p;
}

// Endings are added, not swapped. For JSON, "Maps/a" tries a.json, then a.tmj; "Maps/a.json" tries
// itself first, then a.json.json and a.json.tmj.
std::vector<fs::path> AssetStore::Candidates(std::type_index type, std::string_view path) {
    std::vector<fs::path> found;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) return found;
    auto base = ConfinedPath(Root(), path);
    if (!base) return found;
    std::error_code ec;
    const std::string ext = base->extension().string();
    auto consider = [&](const fs::path& candidate) {
        if (!fs::is_regular_file(candidate, ec)) return;
        // ConfinedPath checked the name without the added ending, and the file with the ending may
        // itself be a link.
        if (!InsideAfterLinks(Root(), candidate)) {
            Log::Error("asset path refused (a link leads out of the data folder): '{}'", candidate.string());
            return;
        }
        found.push_back(candidate);
    };
    for (const auto& e : loader->second.extensions) {
        // A path may also carry its own ending, if the kind accepts it.
        if (!ext.empty() && e == ext) consider(*base);
        if (e.empty()) continue;
        fs::path candidate = *base;
        candidate += e;
        consider(candidate);
    }
    return found;
}

std::optional<fs::path> AssetStore::ResolveFile(std::type_index type, std::string_view path) {
    auto found = Candidates(type, path);
    if (found.empty()) return std::nullopt;
    // Says only that a file is there; LoadRaw may still pass over it if its loader fails.
    return found.front();
}

std::shared_ptr<void> AssetStore::LoadRaw(std::type_index type, std::string_view path) {
    std::string key(path);
    if (auto it = provided_.find(key); it != provided_.end()) {
        // Load casts the untyped pointer without a check, so this comparison and the one for the
        // cache are what keep the cast valid. A mismatch ends the lookup instead of going on to
        // the disk.
        if (it->second.type == type) return it->second.asset;
        Log::Error("asset '{}' is provided as another kind", key);
        return nullptr;
    }
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (it->second.type != type) {
            Log::Error("asset '{}' is cached as another kind", key);
            return nullptr;
        }
        return it->second.asset;
    }
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        Log::Error("no loader for the kind asked for '{}'", key);
        return nullptr;
    }
    // A damaged file of one ending does not hide a good one of another (Click.ogg, Click.wav).
    for (const fs::path& file : Candidates(type, path)) {
        // Counts each attempt, so a damaged file followed by a good one adds two.
        ++diskAccesses_;
        auto asset = loader->second.load(file);
        if (!asset) {
            Log::Error("asset '{}' could not be loaded from {}", key, file.string());
            continue;
        }
        // The key is the name as asked, so "a" and "a.json" are separate entries. Failures are not
        // stored, and a later call searches the disk again.
        cache_.emplace(std::move(key), Cached{type, asset});
        return asset;
    }
    return nullptr;
}

// Drops only the store's own reference; whoever still holds the asset keeps it alive.
void AssetStore::Unload(std::string_view path) { cache_.erase(std::string(path)); }
void AssetStore::ClearCache() { cache_.clear(); }

void AssetStore::ProvideRaw(std::type_index type, std::string path, std::shared_ptr<void> asset) {
    provided_.insert_or_assign(std::move(path), Cached{type, std::move(asset)});
}
void AssetStore::ForgetProvided() { provided_.clear(); }
bool AssetStore::IsProvided(std::type_index type, std::string_view path) const {
    auto it = provided_.find(std::string(path));
    return it != provided_.end() && it->second.type == type;
}
void AssetStore::UnloadKindRaw(std::type_index type) {
    // Provided assets of this kind are left in place and still answer first.
    std::erase_if(cache_, [type](const auto& entry) { return entry.second.type == type; });
}

std::optional<std::string> AssetStore::ReadText(std::string_view rel) {
    auto file = ConfinedPath(Root(), rel);
    if (!file) return std::nullopt;
    return eng::ReadWholeFile(*file);
}

void AssetStore::ReadTextAsync(std::string_view rel, std::function<void(std::optional<std::string>)> done) {
    auto file = ConfinedPath(Root(), rel);
    if (!file) {
        // A refusal is posted too, so the caller gets its answer by the same route as for a read
        // file.
        MainThread::Post([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    if constexpr (!kHasThreads) {  // read now; `done` still runs at the start of a frame
        MainThread::Post(
            [done = std::move(done), text = eng::ReadWholeFile(*file)]() mutable { done(std::move(text)); });
        return;
    }
    {
        std::lock_guard lock(jobsMutex_);
        // The checked path is copied into the job, so a later SetRoot does not redirect a read
        // already queued.
        jobs_.push_back([f = *file, done = std::move(done)]() mutable {
            auto text = eng::ReadWholeFile(f);
            MainThread::Post([done = std::move(done), text = std::move(text)]() mutable { done(std::move(text)); });
        });
        // Started by the first job, under the lock, so two callers cannot both create the thread.
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
    }
    jobsCv_.notify_one();
}

void AssetStore::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsCv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_ && jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the lock released, so others can queue reads meanwhile. With a single worker,
        // jobs run in the order they were queued.
        job();
    }
}

}  // namespace eng

/*
 * Turns relative names into files under one root and hands out shared assets. A load looks in the
 * cache, then finds the loader for the kind, resolves the name to a file, runs the loader and
 * caches the result. Text reads skip the cache; the asynchronous ones go through a job queue to a
 * single worker thread, which posts each result back to the main thread. The mutex covers the
 * queue and the stop flag, not the cache, loaders or root.
 */
#include "engine/assets/AssetStore.h"

#include <fstream>
#include <sstream>

#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Threads.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// An empty file gives an empty string: copying nothing sets failbit on `ss`, which is not checked.
// Only a file that won't open or a read error gives nullopt.
std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}
}  // namespace

AssetStore& AssetStore::Get() {
    static AssetStore store;
    return store;
}

AssetStore::AssetStore() {
    RegisterLoader<TextAsset>({".txt", ".csv", ".json", ".md", ""},
                              [](const fs::path& f) -> std::shared_ptr<TextAsset> {
                                  auto text = ReadWholeFile(f);
                                  if (!text) return nullptr;
                                  return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
                              });
    RegisterLoader<JsonAsset>({".json", ".tmj"}, [](const fs::path& f) -> std::shared_ptr<JsonAsset> {
        auto text = ReadWholeFile(f);
        if (!text) return nullptr;
        // The `false` turns exceptions off, so bad JSON comes back as a discarded value.
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) {
            Log::Error("asset {} is not valid JSON", f.string());
            return nullptr;
        }
        return std::make_shared<JsonAsset>(JsonAsset{std::move(doc)});
    });
}

// Jobs still queued are run before the join returns, because WorkerLoop leaves only when the queue
// is empty. Setting the flag under the lock keeps the worker from missing it between its check and
// its sleep.
AssetStore::~AssetStore() {
    {
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
    }
    jobsCv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AssetStore::SetRoot(fs::path root) {
    root_ = std::move(root);
    rootSet_ = true;
    // Cache keys are relative to the root, so old entries would answer for files of the new one.
    // Assets already handed out live on through their shared pointers.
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
    // Joining an absolute path with operator/ would replace the root. The test for a leading slash
    // is separate because Windows does not count "/x" as absolute.
    if (p.is_absolute() || rel.front() == '/') return refuse("absolute");
    // Compares whole path parts, so "a/../b" is refused while "a..b" is allowed.
    for (const auto& part : p)
        if (part == "..") return refuse("leaves the data folder");
    return root / p;
}

// For a JsonAsset, "m" tries m.json, then m.tmj. "m.tmj" tries m.tmj.json first, and matches as it
// stands when the loop reaches ".tmj".
std::optional<fs::path> AssetStore::ResolveFile(std::type_index type, std::string_view path) {
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) return std::nullopt;
    auto base = ConfinedPath(Root(), path);
    if (!base) return std::nullopt;
    std::error_code ec;
    std::string ext = base->extension().string();
    for (const auto& e : loader->second.extensions) {
        // A path may also carry its own ending, if the kind accepts it.
        if (!ext.empty() && e == ext && fs::is_regular_file(*base, ec)) return base;
        if (e.empty()) continue;
        fs::path candidate = *base;
        candidate += e;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::shared_ptr<void> AssetStore::LoadRaw(std::type_index type, std::string_view path) {
    std::string key(path);
    // The key is the path as the caller wrote it, so "m" and "m.json" get separate entries even
    // when both resolve to one file.
    if (auto it = cache_.find(key); it != cache_.end()) {
        // The stored pointer is a void pointer that Load casts without a check, so handing it out
        // as another kind would be undefined behaviour.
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
    auto file = ResolveFile(type, path);
    if (!file) return nullptr;
    ++diskAccesses_;
    auto asset = loader->second.load(*file);
    // Failures are not cached: the next request for this path goes to the disk again.
    if (!asset) {
        Log::Error("asset '{}' could not be loaded from {}", key, file->string());
        return nullptr;
    }
    cache_.emplace(std::move(key), Cached{type, asset});
    return asset;
}

void AssetStore::Unload(std::string_view path) { cache_.erase(std::string(path)); }
void AssetStore::ClearCache() { cache_.clear(); }

std::optional<std::string> AssetStore::ReadText(std::string_view rel) {
    auto file = ConfinedPath(Root(), rel);
    if (!file) return std::nullopt;
    return ReadWholeFile(*file);
}

void AssetStore::ReadTextAsync(std::string_view rel, std::function<void(std::optional<std::string>)> done) {
    auto file = ConfinedPath(Root(), rel);
    if (!file) {
        // A refusal is posted too, so `done` does not run inside this call.
        MainThread::Post([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    if constexpr (!kHasThreads) {  // read now; `done` still runs at the start of a frame
        MainThread::Post([done = std::move(done), text = ReadWholeFile(*file)]() mutable { done(std::move(text)); });
        return;
    }
    {
        std::lock_guard lock(jobsMutex_);
        jobs_.push_back([f = *file, done = std::move(done)]() mutable {
            auto text = ReadWholeFile(f);
            MainThread::Post([done = std::move(done), text = std::move(text)]() mutable { done(std::move(text)); });
        });
        // The worker starts with the first job, under the lock. It waits for that same lock before
        // it looks at the queue.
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
        // Runs with the lock released, so a slow read doesn't block callers that are adding jobs.
        job();
    }
}

}  // namespace eng

#include "game/profile/ProfileFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/profile/ProfileJson.h"

namespace fs = std::filesystem;

namespace profile_file {

fs::path ProfilePath(const fs::path& persistentFolder) { return persistentFolder / "MyData" / "UserData.json"; }

std::string ProfileExcerpt(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size() && out.size() < kLogExcerptBytes) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Whole UTF-8 characters only (the profile holds Chinese names); control bytes shown as '?'.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
        if (i + len > text.size()) len = 1;
        if (c < 0x20 || c == 0x7f || (len == 1 && c >= 0x80)) out += '?';
        else out.append(text.substr(i, len));
        i += len;
    }
    if (i < text.size()) out += fmt::format("... ({} bytes in all)", text.size());
    return out;
}

namespace {

std::shared_ptr<PlayerData> NewPlayer(const fs::path& path) {
    auto data = std::make_shared<PlayerData>();
    data->Init();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        eng::Log::Error("无法创建存档目录: {} ({})",
                        path.parent_path().string(),  // "cannot create the save folder: {} ({})"
                        ec.message());                // "cannot create the save folder: {} ({})"
    eng::Log::Info("新建玩家完成");                   // "new player created"
    return data;
}

}  // namespace

void MoveAside(const fs::path& path) {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path target = path;
    target += std::string(".broken-") + stamp;
    for (int n = 1; fs::exists(target); ++n) {
        target = path;
        target += std::string(".broken-") + stamp + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec)
        eng::Log::Error("无法保留旧的玩家数据 {}: {}", path.string(),    // "cannot keep the old player data {}: {}"
                        ec.message());                                   // "cannot keep the old player data {}: {}"
    else eng::Log::Warning("旧的玩家数据已保留为 {}", target.string());  // "the old player data was kept as {}"
}

std::shared_ptr<PlayerData> Load(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return NewPlayer(path);
    std::string why;
    auto text = ReadWholeFile(path, &why);
    if (!text) {
        eng::Log::Error("玩家数据无法读取: {} ({})", path.string(), why);  // "player data cannot be read: {} ({})"
        MoveAside(path);
        return NewPlayer(path);
    }
    // The start of the profile once, never the whole of it: the log stays small whatever the file holds.
    eng::Log::Info("Data内容:{}", ProfileExcerpt(*text));  // "data content: {}"
    auto read = profile_json::Read(*text);
    if (read.status == profile_json::ReadResult::Status::Ok) {
        eng::Log::Info("玩家数据存在---");  // "player data exists---"
        return read.data;
    }
    if (read.status == profile_json::ReadResult::Status::Null) {
        eng::Log::Info("玩家数据存在---");  // "player data exists---"
        eng::Log::Error("Json为空");        // "the JSON is empty"
    } else {
        eng::Log::Error("玩家数据格式错误: {}", read.error);  // "player data format error: {}"
    }
    MoveAside(path);
    return NewPlayer(path);
}

namespace {

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may accept fewer bytes than asked: if it takes 4096 of 5000, the loop goes on with
        // the remaining 904. A call interrupted by a signal is repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Syncing the folder makes the rename itself durable, not just the file's contents. It is best
// effort: failures are not reported.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace {
constexpr const char* kTempMark = ".tmp-";  // UserData.json.tmp-XXXXXX
}  // namespace

ProfileLock::ProfileLock(const fs::path& profile) : profile_(profile) {
    std::error_code ec;
    fs::create_directories(profile.parent_path(), ec);
    fs::path lockPath = profile;
    lockPath += ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        eng::Log::Error("无法打开存档锁 {} ({})，本次游戏不保存",
                        lockPath.string(),      // "cannot open the save lock {} ({}), this game does not save"
                        std::strerror(errno));  // "cannot open the save lock {} ({}), this game does not save"
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        busy_ = errno == EWOULDBLOCK;
        if (busy_)
            eng::Log::Warning("另一个游戏正在使用存档 {}，本次游戏不保存",  // "another game is using the save {}, this
                                                                            // game does not save"
                              profile.string());  // "another game is using the save {}, this game does not save"
        else
            eng::Log::Error("无法锁定存档 {} ({})，本次游戏不保存",
                            lockPath.string(),      // "cannot lock the save {} ({}), this game does not save"
                            std::strerror(errno));  // "cannot lock the save {} ({}), this game does not save"
        ::close(fd_);
        fd_ = -1;
    }
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

// A save in progress uses the same prefix, so running this during one would delete its file.
void RemoveStaleTemporaries(const fs::path& profile) {
    const std::string prefix = profile.filename().string() + kTempMark;
    std::error_code ec;
    for (fs::directory_iterator it(profile.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::error_code gone;
        fs::remove(it->path(), gone);
        if (!gone) eng::Log::Info("removed an unfinished save: {}", name);
    }
}

bool Save(const fs::path& path, const PlayerData* data) {
    if (!data) {
        eng::Log::Error("没有玩家数据可保存");  // "no player data to save"
        return false;
    }
    return WriteWhole(path, profile_json::Write(*data), "玩家数据");
}

bool WriteWhole(const fs::path& path, const std::string& text, const char* what) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // A name of this save's own, created exclusively (O_EXCL: an existing file or link of
    // that name is refused, not followed): two saves at once never write into one file.
    std::string pattern = path.string() + kTempMark + "XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    const fs::path temp = pattern;
    if (fd < 0) {
        eng::Log::Error("保存{}失败: {} ({})", what, temp.string(),  // "saving {} failed: {} ({})"
                        std::strerror(errno));                       // "saving {} failed: {} ({})"
        return false;
    }
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        eng::Log::Error("保存{}失败: {} ({})", what, temp.string(), std::strerror(err));  // "saving {} failed: {} ({})"
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        eng::Log::Error("保存{}失败: {} ({})", what, path.string(), ec.message());  // "saving {} failed: {} ({})"
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

}  // namespace profile_file

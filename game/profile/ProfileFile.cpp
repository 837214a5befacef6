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

#include "engine/platform/Log.h"
#include "game/profile/ProfileJson.h"

namespace fs = std::filesystem;

namespace profile_file {

fs::path ProfilePath(const fs::path& persistentFolder) { return persistentFolder / "MyData" / "UserData.json"; }

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

namespace {

std::shared_ptr<PlayerData> NewPlayer(const fs::path& path) {
    auto data = std::make_shared<PlayerData>();
    data->Init();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) eng::Log::Error("无法创建存档目录: {} ({})", path.parent_path().string(), ec.message());
    eng::Log::Info("新建玩家完成");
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
    if (ec) eng::Log::Error("无法保留旧的玩家数据 {}: {}", path.string(), ec.message());
    else eng::Log::Warning("旧的玩家数据已保留为 {}", target.string());
}

std::shared_ptr<PlayerData> Load(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return NewPlayer(path);
    auto text = ReadWholeFile(path);
    if (!text) {
        eng::Log::Error("玩家数据无法读取: {}", path.string());
        MoveAside(path);
        return NewPlayer(path);
    }
    eng::Log::Info("Data内容:" + *text);
    eng::Log::Info("<color=#ff7f00>Json配置文件内容：</color>" + *text);
    auto read = profile_json::Read(*text);
    if (read.status == profile_json::ReadResult::Status::Ok) {
        eng::Log::Info("玩家数据存在---");
        return read.data;
    }
    if (read.status == profile_json::ReadResult::Status::Null) {
        eng::Log::Info("玩家数据存在---");
        eng::Log::Error("Json为空");
    } else {
        eng::Log::Error("玩家数据格式错误: {}", read.error);
    }
    MoveAside(path);
    return NewPlayer(path);
}

namespace {

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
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
        eng::Log::Error("无法打开存档锁 {} ({})，本次游戏不保存", lockPath.string(), std::strerror(errno));
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        busy_ = errno == EWOULDBLOCK;
        if (busy_) eng::Log::Warning("另一个游戏正在使用存档 {}，本次游戏不保存", profile.string());
        else eng::Log::Error("无法锁定存档 {} ({})，本次游戏不保存", lockPath.string(), std::strerror(errno));
        ::close(fd_);
        fd_ = -1;
    }
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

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
        eng::Log::Error("没有玩家数据可保存");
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
        eng::Log::Error("保存{}失败: {} ({})", what, temp.string(), std::strerror(errno));
        return false;
    }
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        eng::Log::Error("保存{}失败: {} ({})", what, temp.string(), std::strerror(err));
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        eng::Log::Error("保存{}失败: {} ({})", what, path.string(), ec.message());
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

}  // namespace profile_file

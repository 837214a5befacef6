#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace eng {

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    static const bool once = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)once;
#endif
}

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    IgnoreFileSizeSignal();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = n < 0 ? std::strerror(errno) : "the file took no more bytes";
            ::close(fd);
            return why;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return std::strerror(errno);
    return {};
}

}  // namespace eng

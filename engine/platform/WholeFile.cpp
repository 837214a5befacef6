/*
 * Moves whole files through raw POSIX descriptors, turning each failed call into a reason for the
 * caller. Reading checks the file's type and size before the first byte and its length again after
 * each block; writing loops until every byte is taken. Each path out closes the descriptor it
 * opened.
 */
#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* why, std::uintmax_t maxBytes) {
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Opened without blocking and looked at before any byte is read: a FIFO or a device named
    // where a file belongs would wait forever or never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes));
    }
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    // Reads to the end of the file, not for st_size bytes: the size is only a snapshot, and files
    // under /proc report 0.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept first, since close may overwrite errno.
            const int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > maxBytes) {  // grew while read
            ::close(fd);
            return fail("more than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    return text;
}

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    // The static's initialiser runs once, even when several threads get here together.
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
        // Zero counts as failure too: `left` would not shrink and the loop could spin forever.
        if (n <= 0) {
            const std::string why = n < 0 ? std::strerror(errno) : "the file took no more bytes";
            ::close(fd);
            return why;
        }
        // A write may be short: if 60 of 100 bytes are taken, the next round offers the other 40.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) return std::strerror(errno);
    return {};
}

}  // namespace eng

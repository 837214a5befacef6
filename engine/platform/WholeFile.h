#pragma once
// Reading and writing a whole file at once with every error seen: a full disk, a file-size
// limit or a device that takes no bytes is the caller's failure, never a silent short file, and
// a FIFO or a device named where a file belongs is refused before it can block a read.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Reads a whole regular file as bytes, at most `maxBytes`; nullopt when it cannot be opened or
/// read, is not a regular file (a FIFO or a device is refused before any byte is read) or is
/// larger, with the reason in `why` ("No such file or directory", "not a regular file",
/// "70000 bytes, more than 65536").
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* why = nullptr,
                                         std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

/// Writes `bytes` to `path` (created or emptied first) and checks every write and the close:
/// "" when all of it reached the file, else the reason ("No space left on device").
/// SIGXFSZ is ignored from the first call on, so a file-size limit fails the write instead of
/// ending the program.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

/// SIGXFSZ ignored for the rest of the run (a write past `ulimit -f` then fails with EFBIG).
void IgnoreFileSizeSignal();

}  // namespace eng

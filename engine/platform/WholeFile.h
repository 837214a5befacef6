#pragma once
// Writing a whole file at once with every error seen: a full disk, a file-size limit or a
// device that takes no bytes is the caller's failure, never a silent short file.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

/// Writes `bytes` to `path` (created or emptied first) and checks every write and the close:
/// "" when all of it reached the file, else the reason ("No space left on device").
/// SIGXFSZ is ignored from the first call on, so a file-size limit fails the write instead of
/// ending the program.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

/// SIGXFSZ ignored for the rest of the run (a write past `ulimit -f` then fails with EFBIG).
void IgnoreFileSizeSignal();

}  // namespace eng

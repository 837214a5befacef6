// The profile reader and writer: whatever the reader accepts, the writer writes, and the
// reader takes that text back to the very same profile (writing it again gives the same text).
#include <cstdlib>

#include "FuzzKit.h"
#include "game/profile/ProfileJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SetUpOnce();
    fuzzkit::NextInput();
    const auto first = profile_json::Read(fuzzkit::Text(data, size));
    if (first.status != profile_json::ReadResult::Status::Ok) return 0;
    if (!first.data) std::abort();
    const std::string written = profile_json::Write(*first.data);
    const auto again = profile_json::Read(written);
    if (again.status != profile_json::ReadResult::Status::Ok || !again.data) std::abort();
    if (profile_json::Write(*again.data) != written) std::abort();
    return 0;
}

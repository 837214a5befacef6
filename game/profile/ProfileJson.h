#pragma once
// The profile file's text: one JSON object of 17 keys, in property order, without white space,
// every character outside printable ASCII written as an upper-case \uXXXX escape (UTF-16 units).
#include <memory>
#include <string>
#include <string_view>

#include "game/profile/PlayerData.h"

namespace profile_json {

/// The exact text the game writes to the profile file.
std::string Write(const PlayerData& data);

/// `text` with the file's string escaping, quotes included.
std::string Quote(std::string_view utf8);

struct ReadResult {
    enum class Status { Ok, Null, Invalid };
    Status status = Status::Invalid;
    std::shared_ptr<PlayerData> data;  ///< set when Ok
    std::string error;                 ///< why the text was refused (Null, Invalid)
};

/// Reads a profile. Each key sets the property of the same name; missing keys keep the
/// constructed value. Refused: text that is not JSON, the literal null, anything but an object,
/// an unknown key, or a value of the wrong kind.
ReadResult Read(std::string_view text);

}  // namespace profile_json

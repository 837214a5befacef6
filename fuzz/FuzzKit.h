#pragma once
// What every fuzz target shares: a quiet log, the shipped asset folder, and the input as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzkit {

/// Once per process: the log off the console (and its capture cleared per input), the asset
/// store on the shipped data, the engine and game components registered.
void SetUpOnce();
/// Called per input: forgets the log lines of the previous one, so memory stays flat.
void NextInput();
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzzkit

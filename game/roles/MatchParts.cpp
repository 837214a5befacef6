/*
 * Keeps held and just-pressed flags for the keys in one static state that Set fills and EndFrame
 * and Reset clear.
 */
#include "game/roles/MatchParts.h"

#include <array>

namespace matchstandin {

namespace {
struct KeyState {
    std::array<bool, 8> held{}, down{};
};
KeyState& State() {
    static KeyState s;
    return s;
}
size_t Index(Key k) { return static_cast<size_t>(k); }
}  // namespace

bool Keys::GetKey(Key k) { return State().held[Index(k)]; }
bool Keys::GetKeyDown(Key k) { return State().down[Index(k)]; }
void Keys::Set(Key k, bool held) {
    // Repeating Set on a held key is no new press. The flag lasts until EndFrame, even if the key
    // is released earlier.
    if (held && !State().held[Index(k)]) State().down[Index(k)] = true;
    State().held[Index(k)] = held;
}
void Keys::EndFrame() { State().down = {}; }
void Keys::Reset() { State() = {}; }

}  // namespace matchstandin

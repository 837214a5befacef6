#pragma once
// The pre-game props' way onto the message bus (SendPropMessage, declared with the prop slots in
// game/profile/Pre_PropData.h, is defined here: the profile code knows nothing of the bus).
#include <functional>

namespace prop_bus {
/// Hears every prop that takes effect: the slot of the message sent and its number (the sandbox
/// prints "prop <slot> <number>").
extern std::function<void(int slot, int number)> sent;
}  // namespace prop_bus

// The one place the prop slots reach the message bus.
#include "engine/platform/Log.h"
#include "game/profile/Pre_PropData.h"

// BUS HOOK: until the message bus is in, a prop message is only logged. When MessageManager
// exists this becomes MessageManager::Ins().Broadcast(<LocalMsg of msg>, value) with
//   DoorBloodAdd -> LocalMsg::DoorBloodAdd, DoorIsFiring -> LocalMsg::DoorIsFiring,
//   MonsterNotic -> LocalMsg::MonsterNotic, AtkToMore -> LocalMsg::AtkToMore,
//   MoreMoney -> LocalMsg::MoreMoney, CreatRandomBuild -> LocalMsg::CreatRandomBuild,
//   None -> LocalMsg::None (never sent: slot 5 sends the slot it chose).
void SendPropMessage(PropMsg msg, int value) {
    eng::Log::Info("pre-game prop {} {}", static_cast<int>(msg), value);
}

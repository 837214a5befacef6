// The one place the prop slots reach the message bus.
#include "engine/platform/Log.h"
#include "game/profile/Pre_PropData.h"

// TODO(props): a prop message is only logged until the pre-game props reach the bus (the profile
// code does not see game/core; the hand-off belongs to whoever opens the match). It becomes
// MessageManager::Ins().BroadCast(<LocalMsg of msg>, value) with
//   DoorBloodAdd -> LocalMsg::DoorBloodAdd, DoorIsFiring -> LocalMsg::DoorIsFiring,
//   MonsterNotic -> LocalMsg::MonsterNotic, AtkToMore -> LocalMsg::AtkToMore,
//   MoreMoney -> LocalMsg::MoreMoney, CreatRandomBuild -> LocalMsg::CreatRandomBuild,
//   None -> LocalMsg::None (never sent: slot 5 sends the slot it chose).
void SendPropMessage(PropMsg msg, int value) {
    eng::Log::Info("pre-game prop {} {}", static_cast<int>(msg), value);
}

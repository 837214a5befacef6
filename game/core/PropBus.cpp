// The one place the prop slots reach the message bus.
#include "game/core/PropBus.h"

#include "engine/platform/Log.h"
#include "game/core/LocalMsg.h"
#include "game/core/MessageManager.h"
#include "game/profile/Pre_PropData.h"

std::function<void(int, int)> prop_bus::sent;

namespace {
// The slot whose message each prop sends (the box, slot 5, sends the message of the slot it chose).
int SlotOf(PropMsg msg) { return static_cast<int>(msg); }

LocalMsg BusIdOf(PropMsg msg) {
    switch (msg) {
        case PropMsg::DoorBloodAdd: return LocalMsg::DoorBloodAdd;
        case PropMsg::DoorIsFiring: return LocalMsg::DoorIsFiring;
        case PropMsg::MonsterNotic: return LocalMsg::MonsterNotic;
        case PropMsg::AtkToMore: return LocalMsg::AtkToMore;
        case PropMsg::MoreMoney: return LocalMsg::MoreMoney;
        case PropMsg::CreatRandomBuild: return LocalMsg::CreatRandomBuild;
        case PropMsg::None: break;
    }
    return LocalMsg::None;
}
}  // namespace

void SendPropMessage(PropMsg msg, int value) {
    const LocalMsg id = BusIdOf(msg);
    if (id == LocalMsg::None) {
        eng::Log::Error("pre-game prop without a message: {}", static_cast<int>(msg));
        return;
    }
    eng::Log::Info("pre-game prop {} {}", static_cast<int>(msg), value);
    if (prop_bus::sent) prop_bus::sent(SlotOf(msg), value);
    // Chosen at run time, so checked at run time against the table: each of these carries an int.
    MessageManager::Ins().BroadCast(BusId<std::tuple<int>>::Checked(id), value);
}

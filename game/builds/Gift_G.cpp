/*
 * A tap destroys the parcel and then broadcasts the offer request; TimedDestroy waits in a routine
 * before destroying its object.
 */
#include "game/builds/Gift_G.h"

#include "engine/scene/Scene.h"
#include "game/core/MessageManager.h"

void Gift_G::OnPointerDown(const eng::PointerEvent&) {
    eng::Destroy(&gameObject());
    MessageManager::Ins().BroadCast(LocalMsg::ShowGiftVideo, MsgNone{});
}

void TimedDestroy::Start() { StartRoutine(Run()); }

eng::Routine TimedDestroy::Run() {
    co_await eng::Wait{seconds};
    eng::Destroy(&gameObject());
}

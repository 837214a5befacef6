/*
 * Passes outgoing messages to one replaceable observer and incoming ones to DataCenter, the latter
 * only while the listening flag is set; the flag has no effect on sends.
 */
#include "game/world/WorldBus.h"

#include "game/world/DataCenter.h"

namespace WorldBus {
namespace {
// Built on first use, so a Send during static initialisation elsewhere finds it constructed.
Observer& TheObserver() {
    static Observer o;
    return o;
}
bool listening = false;
}  // namespace

void Send(WorldMsg msg, int value, bool hasPayload) {
    // The observer sees 0 both for no payload and for a payload of 0.
    if (auto& o = TheObserver()) o(msg, hasPayload ? value : 0);
}

void ListenMatch() { listening = true; }
void UnlistenMatch() { listening = false; }
bool MatchListening() { return listening; }

void Deliver(WorldMsg msg, int value) {
    if (!listening) return;
    auto& dc = DataCenter::Ins();
    switch (msg) {
        case WorldMsg::MoreMoney: dc.OnAddMoney(value); break;
        case WorldMsg::CreatRandomBuild: dc.CreatRandomBuild(value); break;
        case WorldMsg::OnShowSelect: dc.OnShowSelect(nullptr); break;
        default: break;
    }
}

void SetObserver(Observer observer) { TheObserver() = std::move(observer); }
}  // namespace WorldBus

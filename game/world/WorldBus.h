#pragma once
// The match state's only contact with the message bus. Every message DataCenter sends or
// listens to passes through here, so that DataCenter itself reads as the game's rules.
//
// BUS HOOK: until MessageManager is in, sends go to an optional observer (tests, tools) and
// listening is a flag that the bus-side code can consult. When MessageManager lands, the
// bodies in WorldBus.cpp become MessageManager::Ins().BroadCast / AddMessageListen /
// RemoveMessageListen with the LocalMsg of the same number.
#include <functional>

/// The bus ids the match state uses, numbered as on the bus.
enum class WorldMsg : int {
    ChangeMoney = 4,
    ChangePower = 5,
    BuildToWeather = 10,
    OnShowSelect = 14,
    CreatRandomBuild = 18,
    MoreMoney = 21,
    RefreshMainPanel = 24,
};

namespace WorldBus {
/// One message with an int payload (`hasPayload` false: the payload-less form).
void Send(WorldMsg msg, int value, bool hasPayload = true);
/// Registers / removes DataCenter's three listeners (MoreMoney, CreatRandomBuild, OnShowSelect).
void ListenMatch();
void UnlistenMatch();
/// True between ListenMatch and UnlistenMatch.
bool MatchListening();
/// Delivers a message to DataCenter's listeners as the bus would (only while listening).
void Deliver(WorldMsg msg, int value);

using Observer = std::function<void(WorldMsg, int)>;
/// Sees every Send (tests and tools). Pass nullptr to stop.
void SetObserver(Observer observer);
}  // namespace WorldBus

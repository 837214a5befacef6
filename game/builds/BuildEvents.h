#pragma once
// What happened to the buildings, for whoever follows a match in text (the sandbox's event
// lines): "build", "upgrade", "sell", "repair", "tile-broken", with the kind ("turret",
// "generator", "bed", "door", "tile"), the level after the change (-1 when none) and the
// object it happened to (its room is found from it). Nobody listens in a normal game.
#include <functional>
#include <string_view>

namespace eng {
class GameObject;
}

namespace BuildEvents {

using Sink = std::function<void(std::string_view verb, std::string_view kind, int level, eng::GameObject* at)>;

/// nullptr: nobody listens.
void SetSink(Sink sink);
void Report(std::string_view verb, std::string_view kind, int level, eng::GameObject* at);

}  // namespace BuildEvents

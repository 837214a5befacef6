/*
 * Keeps one replaceable sink that Report calls directly with each building event; an empty sink
 * makes Report do nothing.
 */
#include "game/builds/BuildEvents.h"

#include <utility>

namespace BuildEvents {
namespace {
Sink& Current() {
    static Sink sink;
    return sink;
}
}  // namespace

void SetSink(Sink sink) { Current() = std::move(sink); }

void Report(std::string_view verb, std::string_view kind, int level, eng::GameObject* at) {
    if (const Sink& s = Current()) s(verb, kind, level, at);
}

}  // namespace BuildEvents

/*
 * Holds one clock record for the whole program, which BeginFrame advances and the static getters
 * read.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace eng {
namespace {
struct Clock {
    float dt = 0, unscaledDt = 0, scale = 1;
    double time = 0, unscaledTime = 0;
    long frames = 0;
    bool inFixed = false;
} g_clock;
}  // namespace

// The fixed step is returned as it is, without the time scale.
float Time::DeltaTime() { return g_clock.inFixed ? FixedDeltaTime() : g_clock.dt; }
float Time::UnscaledDeltaTime() { return g_clock.unscaledDt; }
double Time::TimeSinceStart() { return g_clock.time; }
double Time::UnscaledTime() { return g_clock.unscaledTime; }
float Time::TimeScale() { return g_clock.scale; }
void Time::SetTimeScale(float scale) { g_clock.scale = std::max(0.f, scale); }
long Time::FrameCount() { return g_clock.frames; }
bool Time::InFixedStep() { return g_clock.inFixed; }
void Time::Reset() { g_clock = Clock{}; }
void Time::SetInFixedStep(bool on) { g_clock.inFixed = on; }

void Time::BeginFrame(float unscaledDt) {
    g_clock.unscaledDt = unscaledDt;
    // The scale is applied here, so SetTimeScale takes effect from the next BeginFrame: 0.02 at
    // scale 0.5 adds 0.01.
    g_clock.dt = unscaledDt * g_clock.scale;
    g_clock.time += g_clock.dt;
    g_clock.unscaledTime += unscaledDt;
    ++g_clock.frames;
}

}  // namespace eng

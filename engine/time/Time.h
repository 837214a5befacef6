#pragma once
// The frame clock. Scaled time stops at time scale 0 while frames still run.
namespace eng {

class Time {
public:
    /// Scaled seconds of this frame (inside a fixed step: the fixed step).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Scaled seconds since the scene clock started.
    static double TimeSinceStart();
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values count as 0
    static float FixedDeltaTime() { return 0.02f; }
    static long FrameCount();
    static bool InFixedStep();

    /// Driven by the scene; tests reset it.
    static void Reset();
    static void BeginFrame(float unscaledDt);
    static void SetInFixedStep(bool on);
};

}  // namespace eng

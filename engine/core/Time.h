#pragma once
// Game time (scaled) and real time (unscaled), advanced by the frame loop.

namespace engine {

class Time {
public:
    static float deltaTime() { return static_cast<float>(delta_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float fixedDeltaTime() { return static_cast<float>(fixedDelta_); }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static long frameCount() { return frameCount_; }
    // Seconds since start-up on the real clock (the manual clock in tests), unaffected by the time scale.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // The longest frame the loop accounts for, in seconds.
    static constexpr double maximumDeltaTime = 1.0 / 3.0;

    // Frame loop internals.
    static void BeginFrame(double unscaledDelta);
    static bool TakeFixedStep();
    static void EndFixedSteps();
    static void UseManualClock(bool manual);
    static bool manualClock() { return manual_; }
    static void Reset();

private:
    static inline double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0;
    static inline double fixedDelta_ = 0.02, fixedTime_ = 0, fixedAccumulator_ = 0;
    static inline double timeScale_ = 1.0, frameDelta_ = 0;
    static inline long frameCount_ = 0;
    static inline bool manual_ = false;
};

}  // namespace engine

#pragma once
// Game time (scaled) and real time (unscaled) of the current runtime, advanced by the frame loop.

namespace engine {

class Runtime;

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long frameCount();
    // Seconds since start-up on the real clock (the manual clock in tests), unaffected by the time scale.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // The longest frame the loop accounts for, in seconds.
    static constexpr double maximumDeltaTime = 1.0 / 3.0;

    // Frame loop internals.
    static void BeginFrame(double unscaledDelta);
    static bool TakeFixedStep();
    static void EndFixedSteps();
    // Whether frames advance a manual clock (tests) in place of the real one.
    static bool manualClock();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine

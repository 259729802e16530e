/*
 * Advances the runtime's clock frame by frame and splits game time into fixed steps. A frame calls
 * BeginFrame, then TakeFixedStep until it returns false, then EndFixedSteps. Sums are kept as
 * doubles and narrowed to float on reading, so rounding doesn't build up in them.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct Clock : Facility {
    explicit Clock(bool manualClock) : manual(manualClock) {}
    double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0;
    double fixedDelta = 0.02, fixedTime = 0, fixedAccumulator = 0;
    // frameDelta keeps the frame's scaled length while fixed steps put their own length in delta.
    double timeScale = 1.0, frameDelta = 0;
    long frameCount = 0;
    bool manual;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

Clock& C() {
    return Runtime::Current().Get<Clock>();
}
}  // namespace

void Time::AddTo(Runtime& runtime) {
    runtime.Add<Clock>(runtime.options().manualClock);
}

float Time::deltaTime() {
    return static_cast<float>(C().delta);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(C().unscaledDelta);
}
float Time::time() {
    return static_cast<float>(C().time);
}
double Time::timeAsDouble() {
    return C().time;
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return C().unscaledTime;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(C().fixedDelta);
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::timeScale() {
    return static_cast<float>(C().timeScale);
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, at which frames add no game time while unscaled time goes on.
    C().timeScale = scale < 0 ? 0 : scale;
}
long Time::frameCount() {
    return C().frameCount;
}
bool Time::manualClock() {
    return C().manual;
}

double Time::realtimeSinceStartupAsDouble() {
    Clock& c = C();
    // With a manual clock this moves only when BeginFrame is called.
    if (c.manual) return c.unscaledTime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - c.start).count();
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

void Time::BeginFrame(double unscaledDelta) {
    Clock& c = C();
    // A 2 s stall counts as 1/3 s, which holds the fixed steps after it to 17 at a time scale of
    // 1.
    unscaledDelta = std::clamp(unscaledDelta, 0.0, maximumDeltaTime);
    ++c.frameCount;
    c.unscaledDelta = unscaledDelta;
    c.unscaledTime += unscaledDelta;
    c.frameDelta = unscaledDelta * c.timeScale;
    c.delta = c.frameDelta;
    c.time += c.frameDelta;
    c.fixedAccumulator += c.frameDelta;
}

bool Time::TakeFixedStep() {
    Clock& c = C();
    // A little tolerance so that a frame of exactly 0.02 s gives one step.
    if (c.fixedAccumulator + 1e-9 < c.fixedDelta) return false;
    // The remainder stays for later frames: 0.05 s gives two steps and leaves 0.01.
    c.fixedAccumulator -= c.fixedDelta;
    c.fixedTime += c.fixedDelta;
    // Code run within the step reads the step's length as deltaTime, until EndFixedSteps puts the
    // frame's back.
    c.delta = c.fixedDelta;
    return true;
}

void Time::EndFixedSteps() {
    C().delta = C().frameDelta;
}

}  // namespace engine

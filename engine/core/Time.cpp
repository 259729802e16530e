#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
std::chrono::steady_clock::time_point& StartPoint() {
    static auto start = std::chrono::steady_clock::now();
    return start;
}
}  // namespace

double Time::realtimeSinceStartupAsDouble() {
    if (manual_) return unscaledTime_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - StartPoint()).count();
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}

void Time::BeginFrame(double unscaledDelta) {
    unscaledDelta = std::clamp(unscaledDelta, 0.0, maximumDeltaTime);
    ++frameCount_;
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    frameDelta_ = unscaledDelta * timeScale_;
    delta_ = frameDelta_;
    time_ += frameDelta_;
    fixedAccumulator_ += frameDelta_;
}

bool Time::TakeFixedStep() {
    // A little tolerance so that a frame of exactly 0.02 s gives one step.
    if (fixedAccumulator_ + 1e-9 < fixedDelta_) return false;
    fixedAccumulator_ -= fixedDelta_;
    fixedTime_ += fixedDelta_;
    delta_ = fixedDelta_;
    return true;
}

void Time::EndFixedSteps() {
    delta_ = frameDelta_;
}

void Time::UseManualClock(bool manual) {
    manual_ = manual;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = time_ = unscaledTime_ = 0;
    fixedTime_ = fixedAccumulator_ = frameDelta_ = 0;
    timeScale_ = 1.0;
    frameCount_ = 0;
    StartPoint() = std::chrono::steady_clock::now();
}

}  // namespace engine

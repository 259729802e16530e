#pragma once
// Tweens move a value from where it is to an end value over a time, eased and optionally looped.
//
// Rules every tween follows:
// - Default ease kDefaultEase (OutQuad); default time base kDefaultUpdateType (Scaled: game time,
//   standing still while the time scale is 0). SetUpdate(UpdateType::Unscaled) runs on real time.
// - A tween starts moving in the frame after it was made; it takes its start value from its getter
//   when its delay is over. Tweens are updated once per frame after LateUpdate
//   (LoopPhase::LateFrame).
// - A tween with a target (the widget, transform or object it animates) dies with it: once the
//   target is destroyed the tween is killed without its callbacks.
// - A finished tween is killed; a handle to it then reads inactive. Handles are cheap copies.
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {
class Runtime;
}

namespace engine::tween {

enum class UpdateType { Scaled, Unscaled };
inline constexpr UpdateType kDefaultUpdateType = UpdateType::Scaled;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every second loop runs back from the end value to the start value
};

namespace detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float delay = 0;
    float duration = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    EaseFunction ease;
    UpdateType updateType = kDefaultUpdateType;
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> onComplete;
    std::function<void()> onStepComplete;

    // State.
    bool killed = false;
    bool complete = false;
    bool started = false;
    bool nested = false;  // played by a sequence instead of the frame update
    long createdFrame = 0;
    double position = 0;  // time played, delay included
    int completedLoops = 0;
    int currentLoop = -1;

    bool TargetAlive() const { return !hasTarget || static_cast<bool>(target); }
    // Loops played: forever (-1) only for a tween the frame update plays.
    int EffectiveLoops() const { return loops < 0 && nested ? 1 : (loops == 0 ? 1 : loops); }
    // Delay plus every loop; infinite for a tween that loops forever.
    double FullDuration() const;
    // Plays to a time (delay included), running the callbacks passed on the way forward.
    void Goto(double newPosition);
    void Complete();
    void Kill(bool completeFirst);

protected:
    virtual void Startup() {}
    virtual void Apply(float easedShare) = 0;
    virtual void OnLoopBegin(int /*loopIndex*/, bool /*backward*/) {}

private:
    float Ease(float share) const;
};

// Adds a new tween to those the frame update plays.
void Register(const std::shared_ptr<TweenCore>& core);

}  // namespace detail

// The running tweens of the current runtime.
class Tweens {
public:
    // Plays every running tween by a frame; the loop's late-frame step.
    static void Update();
    static void AddTo(Runtime& runtime);
};

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // Whether the handle refers to a tween that is still alive (neither killed nor finished).
    bool IsActive() const { return core_ && !core_->killed; }
    explicit operator bool() const { return IsActive(); }
    bool IsComplete() const { return core_ && core_->complete; }
    // One loop's time, or the time of every loop and the delay (infinite when looping forever).
    float Duration(bool includeLoops = true) const;
    // Time played, delay included.
    float Elapsed() const { return core_ ? static_cast<float>(core_->position) : 0.0f; }
    int CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetEase(EaseFunction ease);
    Tween& SetDelay(float seconds);
    // loops -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(UpdateType type);
    // isIndependentUpdate true runs the tween on real time.
    Tween& SetUpdate(bool isIndependentUpdate);
    Tween& SetTarget(Object& target);
    Tween& OnComplete(std::function<void()> action);
    // After every loop (the last one included).
    Tween& OnStepComplete(std::function<void()> action);

    // Stops the tween; with complete, it first jumps to its end and runs its callbacks.
    void Kill(bool complete = false);
    // Jumps to the end (a tween looping forever: to the end of the loop it is in), runs the
    // callbacks and kills the tween.
    void Complete();
    // Forgets the tween without stopping it.
    void Reset() { core_.reset(); }

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }
    friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine::tween

/*
 * Keeps the running tweens of a runtime and plays them once per update. Register adds a core to
 * the list, UpdateAll advances it by the frame's time through Goto, and killed cores are dropped
 * at the end of the update. Goto turns a position into a loop and a share, applies the eased value
 * and then runs callbacks. Callbacks may kill the tween, so Goto checks killed after the calls
 * that can run them. Tween handles share the core and do nothing when empty.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

namespace detail {
namespace {
struct TweenList : Facility {
    ~TweenList() override {
        // Handles may outlive the list; this makes them read inactive.
        for (auto& c : running) c->killed = true;
    }
    std::vector<std::shared_ptr<TweenCore>> running;
};

std::vector<std::shared_ptr<TweenCore>>& Running() {
    return Runtime::Current().Get<TweenList>().running;
}

void UpdateAll() {
    const long frame = Time::frameCount();
    // A copy, because callbacks may register tweens and so grow the list during the loop.
    auto snapshot = Running();
    for (auto& core : snapshot) {
        if (core->killed || core->nested || core->createdFrame == frame) continue;
        if (!core->TargetAlive()) {
            core->killed = true;
            continue;
        }
        const double dt =
            core->updateType == UpdateType::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        try {
            // An exception ends the tween that threw it, and the rest still play in this frame.
            core->Goto(core->position + dt);
        } catch (const std::exception& e) {
            Log::Exception(std::string("Tween: ") + e.what());
            core->killed = true;
        }
        if (core->complete) core->killed = true;
    }
    // Nested cores can go too, since the sequence holds its own reference to them.
    std::erase_if(Running(), [](const auto& c) { return c->killed || c->nested; });
}

}  // namespace

std::vector<std::shared_ptr<TweenCore>> RunningTweens() {
    return Running();
}

void Register(const std::shared_ptr<TweenCore>& core) {
    core->createdFrame = Time::frameCount();
    Running().push_back(core);
}

float TweenCore::Ease(float share) const {
    return ease ? ease(share) : Evaluate(kDefaultEase, share);
}

double TweenCore::FullDuration() const {
    if (loops < 0 && !nested) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops make 6.5.
    return delay + static_cast<double>(duration) * EffectiveLoops();
}

void TweenCore::Goto(double newPosition) {
    if (killed) return;
    // Compared before position is overwritten below.
    const bool forward = newPosition >= position;
    position = newPosition;
    // Going back into the delay after the start does not return here: t becomes 0 below and the
    // start value is shown again.
    if (newPosition < delay && !(started && !forward)) return;
    if (!started) {
        started = true;
        // Runs once in the tween's life, so later loops reuse the same start value.
        Startup();
        if (killed) return;
    }
    const double t = std::max(0.0, newPosition - delay);
    const int total = EffectiveLoops();
    bool finished;
    int loopIndex;
    double shownShare;  // of the loop, before easing
    if (duration <= 0) {
        // A zero-length tween finishes at once; one that loops forever has a total of -1 and never
        // finishes, but keeps applying its end value.
        finished = total >= 0;
        loopIndex = std::max(0, total - 1);
        shownShare = 1;
    } else {
        finished = total >= 0 && t >= static_cast<double>(duration) * total;
        // With duration 2 and 3 loops, t = 5 is loop 2 at share 0.5. At t = 6 the division would
        // give a fourth loop, so the finished case stays in loop 2 at share 1.
        loopIndex = finished ? total - 1 : static_cast<int>(std::floor(t / duration));
        const double local = finished ? duration : t - static_cast<double>(loopIndex) * duration;
        shownShare = local / duration;
    }
    const bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    // Flipped before easing, so the way back retraces the same curve; a Yoyo of 2 loops ends at
    // its start value.
    if (backward) shownShare = 1 - shownShare;
    if (loopIndex != currentLoop) {
        currentLoop = loopIndex;
        OnLoopBegin(loopIndex, backward);
        if (killed) return;
    }
    const float share = Ease(static_cast<float>(shownShare));
    Apply(share);
    if (killed) return;
    const int done = finished ? total : loopIndex;
    // Rewinding lowers the counters without callbacks, so playing forward again runs them again.
    if (!forward) {
        completedLoops = done;
        complete = finished;
        return;
    }
    // A long frame may pass several loops; the step callback runs for each of them, though the
    // value was applied once.
    while (completedLoops < done) {
        ++completedLoops;
        if (onStepComplete) onStepComplete();
        if (killed) return;
    }
    if (finished && !complete) {
        // Set before the callback, so calling Complete from inside it does nothing.
        complete = true;
        if (onComplete) onComplete();
    } else if (!finished) {
        complete = false;
    }
}

void TweenCore::Complete() {
    if (killed || complete) return;
    // Makes an endless tween finite so that it has an end to jump to: in loop 4 it becomes 5
    // loops, before its start 1.
    if (loops < 0 && !nested) loops = std::max(0, currentLoop) + 1;
    Goto(FullDuration());
    killed = true;
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) Complete();
    killed = true;
}

}  // namespace detail

void Tweens::Update() {
    detail::UpdateAll();
}

void Tweens::AddTo(Runtime& runtime) {
    runtime.Add<detail::TweenList>();
}

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return core_->duration;
    return static_cast<float>(core_->FullDuration());
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = [ease](float t) { return Evaluate(ease, t); };
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (core_) core_->ease = [curve](float t) { return curve.Evaluate(t); };
    return *this;
}

Tween& Tween::SetEase(EaseFunction ease) {
    if (core_) core_->ease = std::move(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Any negative count means forever, and 0 becomes 1.
        core_->loops = loops < 0 ? -1 : std::max(1, loops);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    if (core_) core_->updateType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool isIndependentUpdate) {
    return SetUpdate(isIndependentUpdate ? UpdateType::Unscaled : UpdateType::Scaled);
}

Tween& Tween::SetTarget(Object& target) {
    if (core_) {
        core_->target = Ref<Object>(&target);
        // Kept apart from the reference, so that a destroyed target differs from never having had
        // one.
        core_->hasTarget = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (core_) core_->onComplete = std::move(action);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> action) {
    if (core_) core_->onStepComplete = std::move(action);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}

void Tween::Complete() {
    if (core_) core_->Complete();
}

}  // namespace engine::tween

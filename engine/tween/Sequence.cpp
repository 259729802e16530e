/*
 * Plays tweens and callbacks on one timeline as if they were a single tween. The building calls
 * hand items to Place, which stores them in the shared core and stretches its duration to cover
 * them. When the core is moved by Goto, its Apply turns the eased share into a time and brings the
 * items to it. A placed tween is marked nested, so the frame update leaves its playing to the
 * sequence.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {
class SequenceCore : public detail::TweenCore {
public:
    struct Item {
        double at = 0;
        std::shared_ptr<detail::TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    double lastStart = 0;

    SequenceCore() {
        // Left empty, the ease would fall back to kDefaultEase and bend the timeline, so items
        // would start off their places.
        ease = [](float t) { return t; };
    }

    void Place(double at, const std::shared_ptr<detail::TweenCore>& tween, std::function<void()> callback) {
        // Must come before FullDuration is read: nested, a forever-looping tween counts as one
        // loop, otherwise its end would be infinite.
        if (tween) tween->nested = true;
        lastStart = at;
        const double end = at + (tween ? tween->FullDuration() : 0.0);
        duration = static_cast<float>(std::max<double>(duration, end));
        items.push_back({at, tween, std::move(callback), false});
    }

protected:
    void OnLoopBegin(int, bool) override {
        // Lets the callbacks run again in the new loop; Goto calls this before Apply.
        for (auto& item : items) item.fired = false;
    }

    void Apply(float easedShare) override {
        const double now = static_cast<double>(easedShare) * duration;
        const bool backward = loopType == LoopType::Yoyo && currentLoop % 2 == 1;
        // Tweens going back first, latest first, so that a rewound earlier tween has the last word.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            auto& t = it->tween;
            if (!t || t->killed || !t->started) continue;
            const double local = std::clamp(now - it->at, 0.0, t->FullDuration());
            if (local < t->position) t->Goto(local);
            if (killed) return;
        }
        for (auto& item : items) {
            auto& t = item.tween;
            if (!t || t->killed) continue;
            // A tween whose place lies ahead stays unstarted, so its start value is read when its
            // turn comes.
            if (now < item.at && !t->started) continue;
            // A tween at 2 that lasts 1 gets 0.5 at time 2.5, and 1 from time 3 on.
            const double local = std::clamp(now - item.at, 0.0, t->FullDuration());
            // The test of started lets a zero-length tween play once, though its local time never
            // exceeds its position of 0.
            if (local >= t->position && (local > t->position || !t->started)) t->Goto(local);
            if (killed) return;
        }
        for (auto& item : items) {
            if (!item.callback || item.fired) continue;
            const bool passed = backward ? now <= item.at : now >= item.at;
            if (!passed) continue;
            // Set before the call, so a callback that moves the sequence again does not run twice.
            item.fired = true;
            item.callback();
            if (killed) return;
        }
    }
};

SequenceCore* Core(const std::shared_ptr<detail::TweenCore>& core) {
    return static_cast<SequenceCore*>(core.get());
}
}  // namespace

Sequence Sequence::Create() {
    Sequence s;
    s.core_ = std::make_shared<SequenceCore>();
    detail::Register(s.core_);
    return s;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (core_ && tween.core()) Core(core_)->Place(core_->duration, tween.core(), nullptr);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core_ && tween.core()) Core(core_)->Place(Core(core_)->lastStart, tween.core(), nullptr);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (core_ && tween.core()) Core(core_)->Place(std::max(0.0f, atSeconds), tween.core(), nullptr);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core_) {
        // A Join after the interval starts where the gap begins: with 2 seconds so far and an
        // interval of 1, Join lands at 2 and Append at 3.
        Core(core_)->lastStart = core_->duration;
        core_->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (core_) Core(core_)->Place(core_->duration, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (core_) {
        auto* c = Core(core_);
        // Place moves lastStart; putting it back keeps a following Join aligned with the item
        // before this callback.
        const double keep = c->lastStart;
        c->Place(std::max(0.0f, atSeconds), nullptr, std::move(callback));
        c->lastStart = keep;
    }
    return *this;
}

}  // namespace engine::tween

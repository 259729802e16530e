#pragma once
// Making tweens: on any getter and setter, on widgets and on transforms; delayed calls; killing.
// Every tween made here plays at once (from the next frame) with the default ease and time base
// (see Tween.h); the ones on a widget or transform have it as their target and die with it.
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace engine::tween {

namespace detail {
inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Mix(Vector2 a, Vector2 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}
inline Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
inline Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// A value carried from its value at the start to an end value.
template <typename T>
class ValueCore : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};

protected:
    void Startup() override {
        if (TargetAlive()) start = getter();
    }
    void Apply(float share) override {
        if (TargetAlive()) setter(Mix(start, end, share));
    }
};

template <typename T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                Object* target) {
    auto core = std::make_shared<ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->end = end;
    core->duration = duration < 0 ? 0 : duration;
    if (target) {
        core->target = Ref<Object>(target);
        core->hasTarget = true;
    }
    Register(core);
    return Tween(core);
}

// The tweens the frame update plays now.
std::vector<std::shared_ptr<TweenCore>> RunningTweens();
}  // namespace detail

// Any value with a getter and a setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

// Widgets.
Tween Fade(ui::CanvasGroup& group, float endAlpha, float duration);
// The alpha of an Image's or Text's colour.
Tween Fade(ui::Graphic& graphic, float endAlpha, float duration);
Tween ColorTo(ui::Graphic& graphic, Color end, float duration);
Tween FillAmount(ui::Image& image, float end, float duration);
Tween AnchorPos(ui::RectTransform& rect, Vector2 end, float duration);
Tween AnchorPosX(ui::RectTransform& rect, float end, float duration);
Tween AnchorPosY(ui::RectTransform& rect, float end, float duration);

// Transforms: world or local position (all axes or one), rotation the shortest way round to Euler
// angles in degrees, scale.
Tween Move(Transform& transform, Vector3 end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
Tween LocalMove(Transform& transform, Vector3 end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);
Tween Rotate(Transform& transform, Vector3 endEuler, float duration);
Tween LocalRotate(Transform& transform, Vector3 endEuler, float duration);
Tween Scale(Transform& transform, Vector3 end, float duration);
Tween Scale(Transform& transform, float end, float duration);

// Runs an action after a delay (game time, or real time with ignoreTimeScale).
Tween DelayedCall(float delay, std::function<void()> action, bool ignoreTimeScale = false);

// Kills the playing tweens whose target is the object (not the tweens inside sequences); with
// complete they first jump to their end. Returns how many were killed.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object& target);
// How many tweens the frame update plays.
int PlayingCount();

}  // namespace engine::tween

/*
 * Builds ready-made tweens on values, widgets and transforms, and finds running ones to kill or
 * count them. Most makers pass a getter, a setter and a target to MakeValue, which registers the
 * core; the getter is read when the delay is over, not when the tween is made. Rotation has its
 * own core, because it turns along an arc instead of mixing components. The killing and counting
 * functions work on a copy of the running list and skip killed and nested tweens.
 */
#include "engine/tween/Tweens.h"

#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::tween {

namespace {
// Turns a transform from the rotation it has at the start to a fixed end with Slerp; local chooses
// which rotation is both read and written, so the two stay in the same space.
class RotateCore : public detail::TweenCore {
public:
    Transform* transform = nullptr;
    bool local = false;
    Quaternion start, end;

protected:
    void Startup() override {
        if (TargetAlive()) start = local ? transform->localRotation() : transform->rotation();
    }
    void Apply(float share) override {
        // The frame update checks the target too, but a sequence or Complete reaches this through
        // Goto without that check, and the raw pointer must not be used once the transform is
        // gone.
        if (!TargetAlive()) return;
        Quaternion q = Quaternion::Slerp(start, end, share);
        if (local)
            transform->SetLocalRotation(q);
        else
            transform->SetRotation(q);
    }
};

Tween MakeRotate(Transform& t, Vector3 endEuler, float duration, bool local) {
    auto core = std::make_shared<RotateCore>();
    core->transform = &t;
    core->local = local;
    core->end = Quaternion::Euler(endEuler);
    // A negative duration becomes 0, which puts the end rotation in place on the first update
    // after the delay.
    core->duration = duration < 0 ? 0 : duration;
    core->target = Ref<Object>(&t);
    core->hasTarget = true;
    detail::Register(core);
    return Tween(core);
}

using detail::MakeValue;

// One axis of a vector property.
template <typename Get, typename Set>
Tween Axis(Transform& t, int axis, float end, float duration, Get get, Set set) {
    return MakeValue<float>(
        [&t, axis, get] {
            Vector3 v = get(t);
            return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
        },
        [&t, axis, get, set](float value) {
            // The whole vector is read afresh on each write and one component replaced, so MoveX
            // and MoveY can run on the same transform without undoing each other.
            Vector3 v = get(t);
            (axis == 0 ? v.x : (axis == 1 ? v.y : v.z)) = value;
            set(t, v);
        },
        end, duration, &t);
}

// These four are plain functions so that Axis can take them as its get and set arguments.
Vector3 WorldPos(const Transform& t) {
    return t.position();
}
void SetWorldPos(Transform& t, Vector3 v) {
    t.SetPosition(v);
}
Vector3 LocalPos(const Transform& t) {
    return t.localPosition();
}
void SetLocalPos(Transform& t, Vector3 v) {
    t.SetLocalPosition(v);
}
}  // namespace

// The To makers set no target, so nothing ends the tween when what its functions refer to goes
// away. That must outlive the tween, unless SetTarget ties the tween to an object or the caller
// kills it first.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), end, duration, nullptr);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return MakeValue<Vector2>(std::move(getter), std::move(setter), end, duration, nullptr);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), end, duration, nullptr);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeValue<Color>(std::move(getter), std::move(setter), end, duration, nullptr);
}

Tween Fade(ui::CanvasGroup& group, float endAlpha, float duration) {
    // The lambdas hold a plain reference; passing the group as target is what stops them from
    // being called after it is destroyed.
    return MakeValue<float>([&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); },
                            endAlpha, duration, &group);
}

Tween Fade(ui::Graphic& graphic, float endAlpha, float duration) {
    return MakeValue<float>([&graphic] { return graphic.color().a; },
                            [&graphic](float a) {
                                // The colour is read again at each step, so changes made to red,
                                // green and blue during the fade are kept.
                                Color c = graphic.color();
                                c.a = a;
                                graphic.SetColor(c);
                            },
                            endAlpha, duration, &graphic);
}

Tween ColorTo(ui::Graphic& graphic, Color end, float duration) {
    // Writes alpha as well, so with a Fade on the same graphic the one played later in the frame
    // wins.
    return MakeValue<Color>([&graphic] { return graphic.color(); },
                            [&graphic](Color c) { graphic.SetColor(c); }, end, duration, &graphic);
}

Tween FillAmount(ui::Image& image, float end, float duration) {
    return MakeValue<float>([&image] { return image.fillAmount(); },
                            [&image](float v) { image.SetFillAmount(v); }, end, duration, &image);
}

Tween AnchorPos(ui::RectTransform& rect, Vector2 end, float duration) {
    return MakeValue<Vector2>([&rect] { return rect.anchoredPosition(); },
                              [&rect](Vector2 v) { rect.SetAnchoredPosition(v); }, end, duration, &rect);
}

Tween AnchorPosX(ui::RectTransform& rect, float end, float duration) {
    return MakeValue<float>([&rect] { return rect.anchoredPosition().x; },
                            [&rect](float x) {
                                // Takes the current y at each step, which lets an AnchorPosY tween
                                // run alongside.
                                rect.SetAnchoredPosition({x, rect.anchoredPosition().y});
                            },
                            end, duration, &rect);
}

Tween AnchorPosY(ui::RectTransform& rect, float end, float duration) {
    return MakeValue<float>([&rect] { return rect.anchoredPosition().y; },
                            [&rect](float y) {
                                rect.SetAnchoredPosition({rect.anchoredPosition().x, y});
                            },
                            end, duration, &rect);
}

Tween Move(Transform& t, Vector3 end, float duration) {
    // Sets all three axes, so it overrides or is overridden by a single-axis tween on the same
    // transform.
    return MakeValue<Vector3>([&t] { return t.position(); }, [&t](Vector3 v) { t.SetPosition(v); }, end,
                              duration, &t);
}
Tween MoveX(Transform& t, float end, float duration) {
    return Axis(t, 0, end, duration, WorldPos, SetWorldPos);
}
Tween MoveY(Transform& t, float end, float duration) {
    return Axis(t, 1, end, duration, WorldPos, SetWorldPos);
}
Tween MoveZ(Transform& t, float end, float duration) {
    return Axis(t, 2, end, duration, WorldPos, SetWorldPos);
}

Tween LocalMove(Transform& t, Vector3 end, float duration) {
    return MakeValue<Vector3>([&t] { return t.localPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); },
                              end, duration, &t);
}
Tween LocalMoveX(Transform& t, float end, float duration) {
    return Axis(t, 0, end, duration, LocalPos, SetLocalPos);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
    return Axis(t, 1, end, duration, LocalPos, SetLocalPos);
}
Tween LocalMoveZ(Transform& t, float end, float duration) {
    return Axis(t, 2, end, duration, LocalPos, SetLocalPos);
}

Tween Rotate(Transform& t, Vector3 endEuler, float duration) {
    return MakeRotate(t, endEuler, duration, false);
}
Tween LocalRotate(Transform& t, Vector3 endEuler, float duration) {
    return MakeRotate(t, endEuler, duration, true);
}

Tween Scale(Transform& t, Vector3 end, float duration) {
    return MakeValue<Vector3>([&t] { return t.localScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, end,
                              duration, &t);
}
Tween Scale(Transform& t, float end, float duration) {
    // The same end on all axes; axes that start unequal still move from their own values and meet
    // at the end.
    return Scale(t, Vector3{end, end, end}, duration);
}

Tween DelayedCall(float delay, std::function<void()> action, bool ignoreTimeScale) {
    // An empty tween of zero length: it finishes as soon as its delay has passed, and finishing
    // runs the action. With a delay of 2 the action runs in the first update that brings the
    // position to 2 or more; with 0 it still waits for the next frame.
    Tween t = MakeValue<float>([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f, nullptr);
    // Setting these after registration is in time, because a tween is not played in the frame it
    // was made in. Completing the tween early also runs the action, while a plain kill drops it.
    t.SetDelay(delay).SetUpdate(ignoreTimeScale).OnComplete(std::move(action));
    return t;
}

int Kill(const Object& target, bool complete) {
    int n = 0;
    // Completing runs callbacks that may make new tweens; they join the real list, not this copy,
    // so they are neither visited nor killed here.
    for (auto& core : detail::RunningTweens()) {
        // Killed and newly nested tweens stay in the list until the next update ends, so they must
        // be passed over here. The killed test also leaves out of the count those that an earlier
        // callback in this loop has killed.
        if (core->killed || core->nested || !core->hasTarget || core->target.get() != &target) continue;
        core->Kill(complete);
        ++n;
    }
    return n;
}

int KillAll(bool complete) {
    int n = 0;
    for (auto& core : detail::RunningTweens()) {
        if (core->killed || core->nested) continue;
        // For a sequence this ends the whole timeline; with complete, its tweens and callbacks are
        // first played to the end.
        core->Kill(complete);
        ++n;
    }
    return n;
}

bool IsTweening(const Object& target) {
    // A tween still waiting out its delay counts as well, as does one made in this frame.
    for (auto& core : detail::RunningTweens())
        if (!core->killed && !core->nested && core->hasTarget && core->target.get() == &target) return true;
    return false;
}

int PlayingCount() {
    int n = 0;
    // A sequence counts as one, however many tweens it holds.
    for (auto& core : detail::RunningTweens())
        if (!core->killed && !core->nested) ++n;
    return n;
}

}  // namespace engine::tween

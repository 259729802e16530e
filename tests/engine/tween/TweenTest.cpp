/*
 * Tests tweens and sequences by stepping a TestWorld with chosen frame lengths and reading the
 * animated value at known times. Plain floats are driven through a getter and a setter, while
 * other cases animate components and transforms, which also serve as the targets that tweens are
 * killed by or die with. A tween moves when the world steps, so each expected number follows from
 * the elapsed time, the ease and the loops. Cases that need simple fractions set a Linear ease,
 * since the default is a curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
namespace tw = engine::tween;

namespace {
struct Value {
    float v = 0;
    // The tween calls these lambdas on each update, and they hold this, so a Value must outlive
    // its tweens and stay at one address.
    tw::Tween To(float end, float duration) {
        return tw::To([this] { return v; }, [this](float x) { v = x; }, end, duration);
    }
};
}  // namespace

TEST(Tween, MovesFromTheNextFrameAndEndsExactlyOnTime) {
    engine::testing::TestWorld world;
    Value x;
    int completed = 0;
    auto t = x.To(10, 1).SetEase(tw::Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(x.v, 0);
    world.Step(0.25f);
    EXPECT_NEAR(x.v, 2.5f, 1e-4);
    world.Step(0.25f);
    world.Step(0.25f);
    // The frames add up to 1.05 s, past the end of the tween. The value must stop at 10 and not
    // run on to 10.5.
    world.Step(0.3f);
    EXPECT_FLOAT_EQ(x.v, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // A further frame must not raise the completion a second time.
    world.Step(0.25f);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, DefaultsAreOutQuadOnGameTime) {
    engine::testing::TestWorld world;
    Value x;
    // The returned handle is dropped, and the tween plays on without it.
    x.To(1, 1);
    world.RunFor(0.5f, 0.25f);
    EXPECT_NEAR(x.v, 0.75f, 1e-4);  // 1 - (1 - 0.5)^2
    Time::SetTimeScale(0);
    world.Step(0.25f);
    EXPECT_NEAR(x.v, 0.75f, 1e-4);
}

TEST(Tween, UnscaledTweensRunWhileTimeStandsStill) {
    engine::testing::TestWorld world;
    Time::SetTimeScale(0);
    Value x;
    bool done = false;
    // SetUpdate(true) puts the tween on unscaled time, so a time scale of 0 does not hold it back.
    x.To(1, 0.4f).SetUpdate(true).OnComplete([&] { done = true; });
    world.RunFor(0.5f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x.v, 1);
}

TEST(Tween, EasesComeFromTheStandardCurves) {
    struct Case {
        tw::Ease ease;
        float t;
        float expected;
    };
    // The last two cases pin the ends of InExpo. The bare formula 2^(10(t - 1)) gives about 0.001
    // at t = 0, far outside the tolerance, so the start has to be exactly 0.
    for (auto c :
         {Case{tw::Ease::Linear, 0.3f, 0.3f}, Case{tw::Ease::InSine, 0.5f, 1 - std::cos(0.25f * 3.14159265f)},
          Case{tw::Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
          Case{tw::Ease::InOutSine, 0.25f, 0.1464466f}, Case{tw::Ease::InQuad, 0.5f, 0.25f},
          Case{tw::Ease::InOutQuad, 0.25f, 0.125f}, Case{tw::Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
          Case{tw::Ease::OutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
          Case{tw::Ease::InOutExpo, 0.75f, 1 - 0.5f * std::pow(2.0f, -5.0f)},
          Case{tw::Ease::InExpo, 0.0f, 0.0f}, Case{tw::Ease::InExpo, 1.0f, 1.0f}}) {
        EXPECT_NEAR(tw::Evaluate(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(Tween, AuthoredCurveShapesTheTween) {
    engine::testing::TestWorld world;
    // The curve is 0 at both ends and 1 in the middle, so it replaces the ease entirely: x reaches
    // 10 at half time and is on its way back after that.
    tw::AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    Value x;
    x.To(10, 1).SetEase(curve);
    world.RunFor(0.5f, 0.25f);
    EXPECT_NEAR(x.v, 10, 1e-4);
    world.Step(0.25f);
    EXPECT_NEAR(x.v, 5, 1e-4);  // smooth step down halfway between the keys
}

TEST(Tween, DelayWaitsAndTakesTheStartValueWhenItEnds) {
    engine::testing::TestWorld world;
    Value x;
    x.To(10, 1).SetEase(tw::Ease::Linear).SetDelay(0.5f);
    world.Step(0.25f);
    x.v = 4;  // changed during the delay: the tween starts from here
    world.Step(0.25f);
    world.RunFor(0.5f, 0.25f);
    // The delay ends at 0.5 s and half of the tween follows: 4 + (10 - 4) * 0.5 = 7. A start value
    // taken at creation would give 5.
    EXPECT_NEAR(x.v, 7, 1e-4);
}

TEST(Tween, LoopsRestartOrYoyoAndReportEachStep) {
    engine::testing::TestWorld world;
    Value restart, yoyo;
    int steps = 0, completes = 0;
    restart.To(1, 1).SetEase(tw::Ease::Linear).SetLoops(2, tw::LoopType::Restart);
    yoyo.To(1, 1)
        .SetEase(tw::Ease::Linear)
        .SetLoops(3, tw::LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    world.Step(0.25f);
    world.RunFor(1.0f, 0.25f);  // 1.25
    // At 1.25 s both are a quarter into their second loop. Restart has jumped back to the start
    // and reads 0.25, while Yoyo is running backwards and reads 1 - 0.25 = 0.75.
    EXPECT_NEAR(restart.v, 0.25f, 1e-4);
    EXPECT_NEAR(yoyo.v, 0.75f, 1e-4);
    EXPECT_EQ(steps, 1);
    world.RunFor(1.0f, 0.25f);  // 2.25
    // Two loops ended at 2 s, and the value rests at the end instead of starting a third.
    EXPECT_FLOAT_EQ(restart.v, 1);
    EXPECT_NEAR(yoyo.v, 0.25f, 1e-4);
    world.RunFor(1.0f, 0.25f);  // 3.25: done
    EXPECT_FLOAT_EQ(yoyo.v, 1);
    // The final loop counts as a step too, so three loops give three step notices and one
    // completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST(Tween, InfiniteLoopsNeverCompleteUntilCompletedByHand) {
    engine::testing::TestWorld world;
    Value x;
    int completes = 0;
    auto t = x.To(1, 0.5f).SetEase(tw::Ease::Linear).SetLoops(-1, tw::LoopType::Yoyo).OnComplete([&] {
        ++completes;
    });
    world.RunFor(10.2f, 0.1f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
    // The duration covers all loops, so endless looping makes it infinite.
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.Complete();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, KillStopsWithOrWithoutCompleting) {
    engine::testing::TestWorld world;
    Value a, b;
    int completes = 0;
    auto ta = a.To(10, 1).OnComplete([&] { ++completes; });
    auto tb = b.To(10, 1).OnComplete([&] { ++completes; });
    world.Step(0.1f);
    // A plain Kill leaves the value where it is and raises nothing. Kill(true) first moves it to
    // its end and raises OnComplete, so the single completion counted below comes from b.
    ta.Kill();
    tb.Kill(true);
    EXPECT_LT(a.v, 10);
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_EQ(completes, 1);
    const float frozen = a.v;
    world.RunFor(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(a.v, frozen);
    EXPECT_EQ(tw::PlayingCount(), 0);
}

TEST(Tween, KillByTargetOnlyTouchesThatTargetsTweens) {
    engine::testing::TestWorld world;
    GameObject& go = world.scene().CreateObject("Panel");
    auto& group = go.AddComponent<ui::CanvasGroup>();
    auto& image = go.AddComponent<ui::Image>();
    // Two fades of the same group may run side by side, and Kill returns how many it ended. The
    // image sits on the same object but is a target of its own, so its fade goes on.
    tw::Fade(group, 0, 1);
    tw::Fade(group, 0, 2);
    tw::Fade(image, 0, 1);
    EXPECT_TRUE(tw::IsTweening(group));
    EXPECT_EQ(tw::Kill(group, true), 2);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    EXPECT_FALSE(tw::IsTweening(group));
    EXPECT_TRUE(tw::IsTweening(image));
}

TEST(Tween, DiesWithItsTargetWithoutCallbacks) {
    engine::testing::TestWorld world;
    GameObject& go = world.scene().CreateObject("Panel");
    auto& group = go.AddComponent<ui::CanvasGroup>();
    bool completed = false;
    auto t = tw::Fade(group, 0, 1).OnComplete([&] { completed = true; });
    auto seq = tw::Sequence::Create();
    // SetTarget ties the whole sequence to the object, while the fade inside it targets the image.
    seq.Append(tw::Fade(go.AddComponent<ui::Image>(), 0, 1)).SetTarget(go);
    world.Step(0.1f);
    Destroy(go);
    world.Step(0.1f);  // destroyed at the end of this frame
    // Runs well past the one second duration, so a tween that had survived would have completed by
    // now.
    world.RunFor(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(completed);
}

TEST(Tween, MovesRotatesAndScalesTransforms) {
    engine::testing::TestWorld world;
    GameObject& parent = world.scene().CreateObject("Parent");
    // The offset parent makes world and local positions differ: MoveX aims at x = 20 in the world,
    // which is a local x of 10.
    parent.transform().SetPosition({10, 0, 0});
    GameObject& child = parent.CreateChild("Child");
    // Three tweens share one transform. Each must write just its own part, or the moves along x
    // and y would overwrite each other.
    tw::MoveX(child.transform(), 20, 1).SetEase(tw::Ease::Linear);
    tw::LocalMoveY(child.transform(), 4, 1).SetEase(tw::Ease::Linear);
    tw::Scale(child.transform(), 2, 1).SetEase(tw::Ease::Linear);
    world.RunFor(0.5f, 0.25f);
    EXPECT_NEAR(child.transform().localPosition().y, 2, 1e-4);
    world.RunFor(0.5f, 0.25f);
    EXPECT_NEAR(child.transform().position().x, 20, 1e-3);
    EXPECT_EQ(child.transform().localScale(), (Vector3{2, 2, 2}));
}

TEST(Tween, RotatesTheShortestWayRound) {
    engine::testing::TestWorld world;
    Transform& t = world.scene().CreateObject("Wheel").transform();
    t.SetEulerAngles({0, 0, 350});
    // From 350 to 10 is a turn of 20 degrees forward, so the halfway point is 360, the same as 0.
    // Interpolating the plain numbers would turn the wheel backwards through 180.
    tw::Rotate(t, {0, 0, 10}, 1).SetEase(tw::Ease::Linear);
    world.RunFor(0.5f, 0.25f);
    float z = t.eulerAngles().z;
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 0, 0.05f);  // through 0, not 180
    world.RunFor(0.5f, 0.25f);
    EXPECT_NEAR(t.eulerAngles().z, 10, 0.05f);
}

TEST(Sequence, PlacesTweensIntervalsAndCallbacksOnOneTimeline) {
    engine::testing::TestWorld world;
    GameObject& go = world.scene().CreateObject("Notice");
    auto& rect = go.AddComponent<ui::RectTransform>();
    auto& group = go.AddComponent<ui::CanvasGroup>();
    rect.SetAnchoredPosition({0, 0});
    group.SetAlpha(0);
    std::vector<std::string> calls;
    auto seq = tw::Sequence::Create();
    // Timeline: the first move runs from 0 to 0.5 and the joined fade from 0 to 1. The interval is
    // added after the longer of the two, from 1 to 2, the callback falls at 2 and the second move
    // runs from 2 to 3. InsertCallback takes an absolute time, so "early" fires at 0.25 although
    // it is added last.
    seq.Append(tw::AnchorPosY(rect, 10, 0.5f).SetEase(tw::Ease::Linear))
        .Join(tw::Fade(group, 1, 1).SetEase(tw::Ease::Linear))
        .AppendInterval(1)
        .AppendCallback([&] { calls.push_back("middle"); })
        .Append(tw::AnchorPosY(rect, 20, 1).SetEase(tw::Ease::Linear))
        .InsertCallback(0.25f, [&] { calls.push_back("early"); });
    seq.OnComplete([&] { calls.push_back("end"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 3);

    world.Step(0.25f);
    EXPECT_NEAR(rect.anchoredPosition().y, 5, 1e-4);
    EXPECT_NEAR(group.alpha(), 0.25f, 1e-4);
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    world.RunFor(0.75f, 0.25f);  // 1.0
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 10);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    world.RunFor(1.0f, 0.25f);  // 2.0: the interval is over
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "middle"}));
    world.RunFor(0.5f, 0.25f);  // 2.5
    // The second move starts from the 10 left by the first, so halfway to 20 is 15.
    EXPECT_NEAR(rect.anchoredPosition().y, 15, 1e-3);
    world.RunFor(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "middle", "end"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST(Sequence, YoyoPlaysBackThroughItsTweensAndRestartRewindsThem) {
    engine::testing::TestWorld world;
    Value x;
    auto yoyo = tw::Sequence::Create();
    // Both tweens drive the same value. The second must take its start when its turn comes, at 10,
    // so that 1.2 s gives 10 + 10 * 0.2 = 12.
    yoyo.Append(x.To(10, 1).SetEase(tw::Ease::Linear)).Append(x.To(20, 1).SetEase(tw::Ease::Linear));
    yoyo.SetLoops(2, tw::LoopType::Yoyo);
    world.Step(0.3f);
    world.Step(0.3f);
    world.Step(0.3f);
    world.Step(0.3f);  // 1.2
    EXPECT_NEAR(x.v, 12, 1e-3);
    // On the way back the position is 4 minus the elapsed time: 2.2 s gives 1.8, inside the second
    // tween, and 3.2 s gives 0.8, inside the first.
    world.RunFor(1.0f, 0.25f);  // 2.2: back at 1.8
    EXPECT_NEAR(x.v, 18, 1e-3);
    world.RunFor(1.0f, 0.25f);  // 3.2: back at 0.8
    EXPECT_NEAR(x.v, 8, 1e-3);
    // Passes the end at 4 s, where the value has to be back at its original 0.
    world.RunFor(1.0f, 0.25f);
    EXPECT_FLOAT_EQ(x.v, 0);

    Value y;
    auto restart = tw::Sequence::Create();
    restart.Append(y.To(10, 1).SetEase(tw::Ease::Linear)).Append(y.To(20, 1).SetEase(tw::Ease::Linear));
    // Without a loop type the sequence restarts, as the check at the end shows.
    restart.SetLoops(2);
    world.RunFor(1.0f, 0.25f);
    world.RunFor(1.0f, 0.25f);
    world.RunFor(0.5f, 0.25f);  // second loop at 0.5
    // At 2.5 s the first tween is halfway through again. It must start from its original 0, not
    // from the 20 the first loop ended on.
    EXPECT_NEAR(y.v, 5, 1e-3);
}

TEST(Tween, DelayedCallRunsOnceAfterItsDelay) {
    engine::testing::TestWorld world;
    int runs = 0;
    tw::DelayedCall(1, [&] { ++runs; });
    // 0.9 s stays short of the delay; the later 0.5 s passes it with frames to spare, so a
    // repeated call would be counted.
    world.RunFor(0.9f, 0.1f);
    EXPECT_EQ(runs, 0);
    world.RunFor(0.5f, 0.1f);
    EXPECT_EQ(runs, 1);
}

TEST(Tween, CallbackMayStartANewTweenOnTheSameValue) {
    engine::testing::TestWorld world;
    Value x;
    // The new tween is added while the finished one is still being handled, so the running update
    // has to cope with a list that grows.
    x.To(1, 0.5f).SetEase(tw::Ease::Linear).OnComplete([&] { x.To(0, 0.5f).SetEase(tw::Ease::Linear); });
    world.RunFor(0.5f, 0.25f);
    // The new tween does not move in the frame that starts it, so x is still at 1. The next 0.25 s
    // is half its duration and brings x to 0.5.
    EXPECT_FLOAT_EQ(x.v, 1);
    world.Step(0.25f);
    EXPECT_NEAR(x.v, 0.5f, 1e-4);
}

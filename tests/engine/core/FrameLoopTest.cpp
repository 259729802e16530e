/*
 * Checks which component callbacks the frame loop calls, and in what order, as objects come, go
 * and are switched off. The components write their names into a list through the shared pointer
 * calls, and the tests compare that list with the expected order after stepping the world. The
 * fixture sets the pointer before a test body and clears it afterwards, so these components may
 * log only in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {
std::vector<std::string>* calls = nullptr;

struct Quiet : Component {};
struct Ticker : Component {
    std::string label = "t";
    void Update() override { calls->push_back(label + ".Update"); }
};
// Overrides through its base only.
struct DerivedTicker : Ticker {};
// Overrides in private, below a base that overrides nothing.
class LateTicker : public Quiet {
    // A private override is still reached by a virtual call, so finding callbacks must not depend
    // on access.
    void LateUpdate() override { calls->push_back("late.LateUpdate"); }
};
struct Physical : Component {
    void FixedUpdate() override { calls->push_back("physical.FixedUpdate"); }
};

struct FrameLoop : ::testing::Test {
    engine::testing::TestWorld world;
    std::vector<std::string> lines;
    void SetUp() override { calls = &lines; }
    void TearDown() override { calls = nullptr; }
    template <typename T>
    T& Add(const std::string& name) {
        // Each component gets an object of its own, so a test can destroy or deactivate one
        // without touching the others.
        return world.scene().CreateObject(name).AddComponent<T>();
    }
};
}  // namespace

TEST_F(FrameLoop, ACallbackRunsOnlyOnTheClassesThatOverrideIt) {
    auto& quiet = Add<Quiet>("Quiet");
    auto& ticker = Add<Ticker>("Ticker");
    auto& derived = Add<DerivedTicker>("Derived");
    auto& late = Add<LateTicker>("Late");
    auto& physical = Add<Physical>("Physical");
    EXPECT_EQ(quiet.callbacks(), kNoCallbacks);
    EXPECT_EQ(quiet.transform().callbacks(), kNoCallbacks);
    EXPECT_EQ(ticker.callbacks(), kUpdateCallback);
    EXPECT_EQ(derived.callbacks(), kUpdateCallback);
    EXPECT_EQ(late.callbacks(), kLateUpdateCallback);
    EXPECT_EQ(physical.callbacks(), kFixedUpdateCallback);

    ticker.label = "a";
    derived.label = "b";
    // The physical component is created last but logs first: fixed updates come before updates,
    // and late updates after them. The step of 0.02 brings exactly one fixed update.
    world.Step(0.02f);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"physical.FixedUpdate", "a.Update", "b.Update", "late.LateUpdate"}));
}

TEST_F(FrameLoop, UpdatesKeepCreationOrderThroughDestroyAndDisable) {
    auto& a = Add<Ticker>("A");
    auto& b = Add<Ticker>("B");
    auto& c = Add<Ticker>("C");
    a.label = "a";
    b.label = "b";
    c.label = "c";
    world.Step();
    Destroy(&a.gameObject());
    c.SetEnabled(false);
    auto& d = Add<Ticker>("D");
    d.label = "d";
    world.Step();  // a goes at the end of this frame, d starts
    // Drops what the first two steps logged, so the comparison covers just the two that follow.
    lines.clear();
    world.Step();
    c.SetEnabled(true);
    b.gameObject().SetActive(false);
    world.Step();
    // The first pair is the step with c disabled, the second the one with b inactive. Enabled
    // again, c runs before d, so it kept its place by creation and did not join at the end.
    EXPECT_EQ(lines, (std::vector<std::string>{"b.Update", "d.Update", "c.Update", "d.Update"}));
}

namespace {
// Destroys another object, at once, from its Start.
struct Destroyer : Component {
    // Must be set before the first step, as Start passes it on unchecked.
    GameObject* target = nullptr;
    void Start() override {
        calls->push_back("destroyer.Start");
        DestroyImmediate(target);
    }
};
struct Starter : Component {
    std::string label = "s";
    void Start() override { calls->push_back(label + ".Start"); }
};
}  // namespace

TEST_F(FrameLoop, AStartThatDestroysAComponentStillWaitingForItsStartSkipsIt) {
    auto& destroyer = Add<Destroyer>("Destroyer");
    auto& doomed = Add<Starter>("Doomed");
    doomed.label = "doomed";
    auto& after = Add<Starter>("After");
    after.label = "after";
    destroyer.target = &doomed.gameObject();
    world.Step();
    // Doomed was already waiting between the two others. After still starts, so dropping an entry
    // in the middle of the pass must not skip the one behind it.
    EXPECT_EQ(lines, (std::vector<std::string>{"destroyer.Start", "after.Start"}));
}

TEST_F(FrameLoop, ComponentsMadeAndDestroyedBeforeTheirStartAreTakenOffItsList) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 50; ++i) {
        auto& s = Add<Starter>("Made");
        s.label = "made" + std::to_string(i);
        made.push_back(&s.gameObject());
    }
    // Every other one goes before the frame, in no particular order.
    for (int i = 48; i >= 0; i -= 2) DestroyImmediate(made[static_cast<size_t>(i)]);
    world.Step();
    std::vector<std::string> expected;
    for (int i = 1; i < 50; i += 2) expected.push_back("made" + std::to_string(i) + ".Start");
    EXPECT_EQ(lines, expected);
}

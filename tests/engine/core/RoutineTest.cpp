/*
 * Checks when routines start, wait, resume and end. The fixture supplies a Host component as
 * owner; tests start coroutines on it, move the world by frames or seconds, and read flags or
 * counters the coroutines write through references. A routine's first stretch runs inside
 * StartRoutine, and later stretches run while the world steps. Stopping, deactivating or
 * destroying the owner ends its routines, which the returned handle reports through isDone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/testing/TestWorld.h"

using namespace engine;

namespace {
struct Host : Component {};

struct Routines : ::testing::Test {
    engine::testing::TestWorld world;
    Host* host = nullptr;
    void SetUp() override { host = &world.scene().CreateObject("Host").AddComponent<Host>(); }
};

// The coroutine keeps a reference to the caller's flag across its wait, so the flag has to outlive
// the routine.
Routine WaitGame(float s, bool& done) {
    co_await WaitForSeconds{s};
    done = true;
}
Routine WaitReal(float s, bool& done) {
    co_await WaitForSecondsRealtime{s};
    done = true;
}
}  // namespace

TEST_F(Routines, TheFirstStepRunsInsideStartAndTheNextInTheNextFrame) {
    int steps = 0;
    // State comes in as a parameter, since a coroutine keeps its parameters in its frame but
    // reaches lambda captures through the lambda object, which must then live as long as the
    // routine.
    auto body = [](int& n) -> Routine {
        ++n;
        co_await NextFrame{};
        ++n;
    };
    auto handle = host->StartRoutine(body(steps));
    EXPECT_EQ(steps, 1);
    world.Step();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(handle.isDone());
}

namespace {
// Starts its routine in its first Update, inside a frame.
struct LateStarter : Component {
    int steps = 0;
    bool started = false;
    Routine Count() {
        ++steps;
        co_await NextFrame{};
        ++steps;
    }
    void Update() override {
        // exchange returns the old value, so the routine starts in the first Update and in no
        // later one.
        if (!std::exchange(started, true)) StartRoutine(Count());
    }
};
}  // namespace

TEST_F(Routines, ARoutineStartedInsideAFrameWaitsForTheNextFramesPass) {
    auto& starter = world.scene().CreateObject("Starter").AddComponent<LateStarter>();
    world.Step();
    EXPECT_EQ(starter.steps, 1) << "the pass after Update in the frame it started in must not resume it";
    world.Step();
    EXPECT_EQ(starter.steps, 2);
}

TEST_F(Routines, GameTimeWaitsHoldAtTimeScaleZeroButRealTimeWaitsEnd) {
    bool game = false, real = false;
    // At scale 0 the 1.5 s run gives no game time, so the game wait has its full second left when
    // the scale returns to 1. The 1.1 s run then covers it.
    Time::SetTimeScale(0);
    host->StartRoutine(WaitGame(1.0f, game));
    host->StartRoutine(WaitReal(1.0f, real));
    world.RunFor(1.5f);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    world.RunFor(1.1f);
    EXPECT_TRUE(game);
}

TEST_F(Routines, CustomWaitsArePolledUntilTheySayFalseAndNeverAgain) {
    struct CountingWait {
        int polls = 0;
        int limit = 3;
        // With limit 3 the polls give 1 < 3 true, 2 < 3 true, 3 < 3 false. The run lasts well
        // beyond that, so a count still at 3 shows polling stopped.
        bool keepWaiting() { return ++polls < limit; }
    } wait;
    bool done = false;
    auto body = [](CountingWait& w, bool& d) -> Routine {
        co_await w;
        d = true;
    };
    host->StartRoutine(body(wait, done));
    world.RunFor(0.5f);
    EXPECT_TRUE(done);
    EXPECT_EQ(wait.polls, 3);
}

TEST_F(Routines, ARoutineWaitsForAChildRoutineAndAnAsyncOperation) {
    std::vector<int> order;
    auto child = [](std::vector<int>& o) -> Routine {
        o.push_back(1);
        co_await WaitForSeconds{0.1f};
        o.push_back(2);
    };
    auto op = std::make_shared<AsyncOperation>();
    auto parent = [&](std::vector<int>& o) -> Routine {
        // The parent resumes after the child has finished, hence 1, 2, 3. It then stays at the
        // operation until Complete is called and a further frame runs.
        co_await child(o);
        o.push_back(3);
        co_await op;
        o.push_back(4);
    };
    host->StartRoutine(parent(order));
    world.RunFor(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    op->Complete();
    world.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Routines, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    bool done = false;
    auto h = host->StartRoutine(WaitGame(0.2f, done));
    // Ends the routine at once, without a step. Switching the owner back on does not revive it, as
    // the 0.5 s run past its 0.2 s wait shows.
    host->gameObject().SetActive(false);
    EXPECT_TRUE(h.isDone());
    host->gameObject().SetActive(true);
    world.RunFor(0.5f);
    EXPECT_FALSE(done);

    auto h2 = host->StartRoutine(WaitGame(0.2f, done));
    Destroy(&host->gameObject());
    world.RunFor(0.5f);
    EXPECT_FALSE(done);
    EXPECT_TRUE(h2.isDone());
}

TEST_F(Routines, AnEscapingExceptionEndsThatRoutineOnlyAndIsLogged) {
    LogCapture log;
    bool other = false;
    auto failing = []() -> Routine {
        // Waits first, so the exception escapes while the world runs the routine and not out of
        // StartRoutine into the test.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    host->StartRoutine(failing());
    host->StartRoutine(WaitGame(0.1f, other));
    world.RunFor(0.3f);
    EXPECT_TRUE(other);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
}

TEST_F(Routines, WaitUntilAndStopRoutineAndEndOfFrame) {
    bool flag = false, reached = false;
    auto body = [](bool& f, bool& r) -> Routine {
        co_await WaitUntil{[&f] { return f; }};
        r = true;
    };
    auto h = host->StartRoutine(body(flag, reached));
    world.RunFor(0.2f);
    EXPECT_FALSE(reached);
    flag = true;
    world.Step();
    EXPECT_TRUE(reached);

    bool stopped = false;
    auto h2 = host->StartRoutine(WaitGame(0.1f, stopped));
    host->StopRoutine(h2);
    world.RunFor(0.3f);
    EXPECT_FALSE(stopped);

    long frameAtEnd = -1;
    auto end = [](long& f) -> Routine {
        co_await EndOfFrame{};
        f = Time::frameCount();
    };
    world.Step();
    long before = Time::frameCount();
    // Started between frames, so its end of frame is that of the next Step, whose number is one
    // above the count read before.
    host->StartRoutine(end(frameAtEnd));
    world.Step();
    EXPECT_EQ(frameAtEnd, before + 1);
}

TEST_F(Routines, StoppingAnOwnersRoutinesLeavesEveryOtherOwnersRunning) {
    auto& other = world.scene().CreateObject("Other").AddComponent<Host>();
    // Many short routines ended on the host before its live one; the other owner runs one too.
    bool done = false;
    for (int i = 0; i < 40; ++i) {
        bool shortDone = false;
        host->StartRoutine(WaitGame(0.01f, shortDone));
        world.RunFor(0.05f);
        // Must hold before the iteration ends: the routine writes to shortDone by reference, and
        // that variable dies with the loop body.
        ASSERT_TRUE(shortDone);
    }
    auto live = host->StartRoutine(WaitGame(0.5f, done));
    bool otherDone = false;
    auto others = other.StartRoutine(WaitGame(0.2f, otherDone));
    host->StopAllRoutines();
    EXPECT_TRUE(live.isDone());
    EXPECT_FALSE(others.isDone());
    // Runs past both waits, 0.5 s and 0.2 s, so a stopped routine that was still alive would show
    // itself by setting done.
    world.RunFor(0.6f);
    EXPECT_FALSE(done);
    EXPECT_TRUE(otherDone);
}

TEST_F(Routines, ARoutineThatSwitchesItsOwnerOffEndsAfterItsStep) {
    int steps = 0;
    // The lambda is a temporary that dies with this statement while its coroutine lives on, so
    // host and steps are passed as arguments instead of captured.
    auto h = host->StartRoutine([](Host* self, int& n) -> Routine {
        ++n;
        co_await NextFrame{};
        ++n;
        self->gameObject().SetActive(false);
        ++n;  // the step goes on to its next wait
        co_await NextFrame{};
        ++n;
    }(host, steps));
    world.Step();
    // Start brings steps to 1 and the first Step to 3, including the increment after the
    // switch-off. This second Step must not reach the fourth.
    world.Step();
    EXPECT_TRUE(h.isDone());
    EXPECT_EQ(steps, 3);
    host->gameObject().SetActive(true);
    world.RunFor(0.1f);
    EXPECT_EQ(steps, 3);
}

/*
 * Checks Event and its value-returning form FuncEvent: handlers belong to an owner, run in the
 * order they were added and drop out when the owner dies. The tests change the event from inside
 * its own handlers, by removing, adding, clearing, throwing or destroying an owner, then invoke
 * again to see that the list is still sound. Counters with different step sizes show which
 * handlers ran.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Event.h"
#include "engine/testing/TestWorld.h"

using engine::Event;
using engine::FuncEvent;
using engine::Object;

TEST(Event, HandlersRunInOrderAndLeaveByOwner) {
    Event<int> e;
    std::vector<int> seen;
    Object a, b;
    e.Add(a, [&](int v) { seen.push_back(v); });
    e.Add(b, [&](int v) { seen.push_back(v * 10); });
    e.Invoke(1);
    EXPECT_TRUE(e.Remove(a));
    EXPECT_FALSE(e.Remove(a));
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(Event, AHandlerMayRemoveAnotherOrAddOneWhileItRuns) {
    Event<> e;
    Object a, b, c;
    int bRuns = 0, cRuns = 0;
    e.Add(a, [&] {
        e.Remove(b);
        e.Add(c, [&] { ++cRuns; });
    });
    e.Add(b, [&] { ++bRuns; });
    e.Invoke();
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(cRuns, 0);  // added during the run: from the next run on
    // The first handler runs again and adds a second one for c, which also waits for a later run;
    // so cRuns is 1, not 2.
    e.Invoke();
    EXPECT_EQ(cRuns, 1);
}

TEST(Event, AHandlerWhoseOwnerIsGoneIsSkippedWithoutARemove) {
    engine::testing::TestWorld world;
    Event<> e;
    int calls = 0;
    auto& listener = world.scene().CreateObject("Listener");
    e.Add(listener, [&] { ++calls; });
    Object other;
    bool destroyed = false;
    e.Add(other, [&] {
        // A handler that destroys the listener: the rest of this run skips it.
        if (destroyed) return;
        destroyed = true;
        engine::DestroyImmediate(&listener);
    });
    e.Add(other, [&] { calls += 100; });
    e.Invoke();
    // The listener ran once before it was destroyed, and the last handler added 100: 1 + 100. Each
    // later run adds only 100, which gives 201 and 301.
    EXPECT_EQ(calls, 101);
    EXPECT_EQ(e.size(), 2u);
    e.Invoke();
    EXPECT_EQ(calls, 201);
    {
        Object passing;
        e.Add(passing, [&] { calls += 1000; });
        EXPECT_EQ(e.size(), 3u);
    }
    // A new object may take the old one's address: its Remove touches nothing of the old handler's.
    EXPECT_EQ(e.size(), 2u);
    Object newcomer;
    EXPECT_FALSE(e.Contains(newcomer));
    e.Invoke();
    EXPECT_EQ(calls, 301);
}

TEST(Event, AFuncEventReturnsTheLastLiveHandlersResult) {
    FuncEvent<int(int)> f;
    // With no handler to answer, the result is an empty optional, so callers must check before
    // value().
    EXPECT_FALSE(f.Invoke(1).has_value());
    Object a;
    f.Add(a, [](int v) { return v + 1; });
    {
        Object b;
        f.Add(b, [](int v) { return v * 2; });
        // The last handler decides: 5 * 2 = 10, not 5 + 1. When b leaves its scope the answer
        // falls back to a's 6.
        EXPECT_EQ(f.Invoke(5).value(), 10);
    }
    EXPECT_EQ(f.Invoke(5).value(), 6);
}

TEST(Event, HandlersLeaveOneByOneInAnyOrderAndTheRestKeepTheirOrder) {
    Event<int> e;
    std::vector<Object> owners(50);
    std::vector<int> seen;
    for (int i = 0; i < 50; ++i)
        e.Add(owners[static_cast<size_t>(i)], [&seen, i](int) { seen.push_back(i); });
    // The first pass removes 0, 3 up to 48 and the second 49, 46 down to 1. That is 17 each
    // without overlap, leaving the 16 numbers 2, 5 up to 47 in their old order.
    for (int i = 0; i < 50; i += 3) EXPECT_TRUE(e.Remove(owners[static_cast<size_t>(i)]));
    for (int i = 49; i >= 0; i -= 3) e.Remove(owners[static_cast<size_t>(i)]);
    e.Invoke(0);
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i)
        if (i % 3 != 0 && (49 - i) % 3 != 0) expected.push_back(i);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(e.size(), expected.size());
    EXPECT_TRUE(e.Contains(owners[2]));
    EXPECT_FALSE(e.Contains(owners[0]));
}

TEST(Event, AThrowingHandlerOrAClearInsideARunLeavesTheEventUsable) {
    Event<> e;
    Object a, b;
    int runs = 0;
    e.Add(a, [&] { throw std::runtime_error("boom"); });
    e.Add(b, [&] { ++runs; });
    // The exception reaches the caller and ends the run before b's turn, so runs is still 0.
    EXPECT_THROW(e.Invoke(), std::runtime_error);
    e.Remove(a);
    // Added again, a now stands behind b, so b counts once before a counts and clears: 2 in all.
    e.Add(a, [&] {
        ++runs;
        e.Clear();
    });
    e.Invoke();  // b, then a clears: nothing else runs
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(e.empty());
    e.Add(b, [&] { runs += 10; });
    e.Invoke();
    EXPECT_EQ(runs, 12);
}

TEST(Event, ACopyHasTheLiveHandlersAndGoesItsOwnWay) {
    Event<> e;
    Object a, b;
    int runs = 0;
    e.Add(a, [&] { ++runs; });
    // The copy takes a's handler as it is now. Later changes stay apart: e ends up with none,
    // while the copy runs 1 + 10 = 11.
    Event<> copy = e;
    copy.Add(b, [&] { runs += 10; });
    e.Remove(a);
    e.Invoke();
    copy.Invoke();
    EXPECT_EQ(runs, 11);
}

#include <gtest/gtest.h>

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
    e.Add(other, [&] {
        // A handler that destroys the listener: the rest of this run skips it.
        engine::DestroyImmediate(&listener);
    });
    e.Add(other, [&] { calls += 100; });
    e.Invoke();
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
    EXPECT_FALSE(f.Invoke(1).has_value());
    Object a;
    f.Add(a, [](int v) { return v + 1; });
    {
        Object b;
        f.Add(b, [](int v) { return v * 2; });
        EXPECT_EQ(f.Invoke(5).value(), 10);
    }
    EXPECT_EQ(f.Invoke(5).value(), 6);
}

#include <gtest/gtest.h>

#include "engine/core/Event.h"

using engine::Event;
using engine::FuncEvent;

TEST(Event, HandlersRunInOrderAndLeaveByOwner) {
    Event<int> e;
    std::vector<int> seen;
    int a = 0, b = 0;
    e.Add(&a, [&](int v) { seen.push_back(v); });
    e.Add(&b, [&](int v) { seen.push_back(v * 10); });
    e.Invoke(1);
    e.Remove(&a);
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(Event, AHandlerMayRemoveAnotherOrAddOneWhileItRuns) {
    Event<> e;
    int a = 0, b = 0, c = 0;
    int bRuns = 0, cRuns = 0;
    e.Add(&a, [&] {
        e.Remove(&b);
        e.Add(&c, [&] { ++cRuns; });
    });
    e.Add(&b, [&] { ++bRuns; });
    e.Invoke();
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(cRuns, 0);  // added during the run: from the next run on
    e.Invoke();
    EXPECT_EQ(cRuns, 1);
}

TEST(Event, AFuncEventReturnsTheLastHandlersResult) {
    FuncEvent<int(int)> f;
    EXPECT_FALSE(f.Invoke(1).has_value());
    int a = 0, b = 0;
    f.Add(&a, [](int v) { return v + 1; });
    f.Add(&b, [](int v) { return v * 2; });
    EXPECT_EQ(f.Invoke(5).value(), 10);
}

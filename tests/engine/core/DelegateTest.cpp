/*
 * Checks the delegate's handler list: order of calls, removal by owner, changes during a run and
 * owners that die. Handlers are added with an owner object and leave by naming it or when it is
 * destroyed. Most tests count runs or collect strings, then invoke again to see what the last
 * change left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

using engine::Delegate;

TEST(Delegate, AHandlerAddedTwiceRunsTwiceAndOneRemovalTakesOneAway) {
    Delegate<int> list;
    std::vector<std::string> seen;
    engine::Object a, b;
    list.Add(&a, [&](int v) { seen.push_back("a" + std::to_string(v)); });
    list.Add(&b, [&](int v) { seen.push_back("b" + std::to_string(v)); });
    list.Add(&a, [&](int v) { seen.push_back("a" + std::to_string(v)); });
    list.Invoke(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a1"}));

    // One removal takes the owner's latest handler, not its first: the next run gives a2 before
    // b2, so the entry ahead of b survived.
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(list.Count(&a), 1u);
    seen.clear();
    list.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "b2"}));

    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Remove(&a));
    seen.clear();
    list.Invoke(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"b3"}));
}

TEST(Delegate, InvokingAnEmptyListDoesNothing) {
    Delegate<const std::string&> list;
    EXPECT_FALSE(list);
    EXPECT_NO_THROW(list.Invoke("tag"));
    engine::Object a;
    list.Add(&a, [](const std::string&) {});
    list.Remove(&a);
    EXPECT_TRUE(list.empty());
    // Calling the delegate like a function is another way to invoke it, and a list emptied by
    // removal must take it as calmly as a new one.
    EXPECT_NO_THROW(list("tag"));
}

TEST(Delegate, AHandlerMayRemoveItselfOrOthersWhileTheListRuns) {
    Delegate<> list;
    engine::Object self, later, last, added;
    int selfRuns = 0, laterRuns = 0, lastRuns = 0, addedRuns = 0;
    // The handler changes the list that is calling it, in three ways: it drops itself, drops one
    // still to come and adds a new one. Last must keep its turn despite the two removals ahead of
    // it.
    list.Add(&self, [&] {
        ++selfRuns;
        list.Remove(&self);
        list.Remove(&later);
        list.Add(&added, [&] { ++addedRuns; });
    });
    list.Add(&later, [&] { ++laterRuns; });
    list.Add(&last, [&] { ++lastRuns; });
    list.Invoke();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(laterRuns, 0);  // removed before its turn
    EXPECT_EQ(lastRuns, 1);   // the run goes on after a removal
    EXPECT_EQ(addedRuns, 0);  // added during the run: from the next run on
    list.Invoke();
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(lastRuns, 2);
    EXPECT_EQ(addedRuns, 1);
}

TEST(Delegate, AHandlerOfADestroyedOwnerIsSkippedAndDropped) {
    Delegate<> list;
    auto gone = std::make_unique<engine::Object>();
    engine::Object stays;
    int goneRuns = 0, staysRuns = 0;
    list.Add(gone.get(), [&] { ++goneRuns; });
    list.Add(stays, [&] { ++staysRuns; });
    gone.reset();
    // The dead owner's handler is left out of the size even before a run.
    EXPECT_EQ(list.size(), 1u);
    list.Invoke();
    EXPECT_EQ(goneRuns, 0);
    EXPECT_EQ(staysRuns, 1);
    // A new object, perhaps at the old one's address, has nothing in the list.
    auto newcomer = std::make_unique<engine::Object>();
    // Matching by address alone could find the old handler here, so false shows that identity is
    // more than the pointer.
    EXPECT_FALSE(list.Remove(newcomer.get()));
    EXPECT_EQ(list.Count(&stays), 1u);
    // Handlers are tied to an owner's life, so a null owner is refused with an exception.
    EXPECT_THROW(list.Add(nullptr, [] {}), std::invalid_argument);
}

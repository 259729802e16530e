#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"

using namespace engine;

// A child destroyed in this frame is gone from its parent's child queries at once, though it is
// torn down only at the end of the frame: a spawn right after a removal never finds the dying one.
TEST(DestroyedChildren, LeaveTheirParentsCountAndIndexesAtOnce) {
    engine::testing::TestWorld world;
    auto& parent = world.scene().CreateObject("Parent");
    auto& first = parent.CreateChild("First");
    auto& second = parent.CreateChild("Second");
    auto& third = parent.CreateChild("Third");
    Destroy(&first);
    EXPECT_EQ(parent.transform().childCount(), 2);
    EXPECT_EQ(parent.transform().GetChild(0), &second.transform());
    EXPECT_EQ(parent.transform().GetChild(1), &third.transform());
    EXPECT_THROW(parent.transform().GetChild(2), std::out_of_range);
    // Destroying it twice counts it once; the whole hierarchy still holds it until the frame ends.
    Destroy(&first);
    EXPECT_EQ(parent.transform().childCount(), 2);
    EXPECT_EQ(parent.transform().children().size(), 3u);
    auto& fourth = parent.CreateChild("Fourth");
    EXPECT_EQ(parent.transform().GetChild(2), &fourth.transform());
    world.Step();
    EXPECT_EQ(parent.transform().childCount(), 3);
    EXPECT_EQ(parent.transform().children().size(), 3u);
    EXPECT_EQ(parent.transform().GetChild(0), &second.transform());
}

TEST(DestroyedChildren, MovedToAnotherParentTheyCountThereAsDyingAndTheParentCanGoFirst) {
    engine::testing::TestWorld world;
    auto& a = world.scene().CreateObject("A");
    auto& b = world.scene().CreateObject("B");
    auto& child = a.CreateChild("Child");
    Destroy(&child);
    child.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().childCount(), 0);
    EXPECT_EQ(b.transform().childCount(), 0);
    // The parent destroyed in the same frame takes the dying child with it.
    Ref<GameObject> ref(child);
    Destroy(&b);
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a.transform().childCount(), 0);
    auto& again = a.CreateChild("Again");
    EXPECT_EQ(a.transform().GetChild(0), &again.transform());
}

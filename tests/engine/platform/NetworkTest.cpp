/*
 * Checks that reachability defaults to the local network on a desktop, and that the
 * networkReachable setting, read again on each query, can switch it off.
 */
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/platform/Network.h"
#include "engine/testing/TestWorld.h"

TEST(Network, ADesktopIsReachableUnlessTheSettingsSayItIsOffline) {
    engine::testing::TestWorld world;
    EXPECT_EQ(engine::Network::internetReachability(),
              engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Settings::Set("networkReachable", "false");
    EXPECT_EQ(engine::Network::internetReachability(), engine::NetworkReachability::NotReachable);
}

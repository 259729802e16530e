/*
 * Covers the life of InGameManager in a scene: waking as the shared instance, returning to the
 * start-up scene, and linking with InGamePartner components. The hub looks for partners when the
 * world steps, so they are created and given their place before that step.
 * Initializer::Initialized tells the hub whether the start-up scene was passed, and tests that
 * want it to stay in the scene set it to true first.
 */
#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/InGamePartner.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"

TEST(InGameManager, WakesAsTheGameSceneHub) {
    engine::testing::TestWorld world;
    Initializer::Initialized = true;
    auto& hub = world.scene().CreateObject("InGameManager").AddComponent<InGameManager>();
    EXPECT_EQ(InGameManager::Instance(), &hub);
    EXPECT_EQ(SceneDeterminer::SceneType(), SceneType::Game);
    EXPECT_FALSE(hub.localVehicleBehaviour);
}

TEST(InGameManager, GoesBackToTheStartUpSceneWhenTheGameDidNotPassThroughIt) {
    engine::testing::TestWorld world;
    bool startupBuilt = false;
    engine::SceneManager::Register("Startup", GameScenes::Startup,
                                   [&](engine::Scene&) { startupBuilt = true; });
    // Initializer::Initialized is not set here, unlike in the other tests, so the step leads to
    // the scene registered under GameScenes::Startup.
    world.scene().CreateObject("InGameManager").AddComponent<InGameManager>();
    world.Step();
    EXPECT_TRUE(startupBuilt);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), GameScenes::Startup);
}

namespace {
// A partner that notes its subscriptions.
class CountingPartner : public engine::Component, public InGamePartner {
public:
    // Can be changed after creation, but only a change made before the hub looks for partners
    // affects the subscription.
    Place place = Place::ParkingInterface;
    int subscribed = 0, unsubscribed = 0;
    Place PartnerPlace() const override { return place; }
    void SubscribeInGameManager(InGameManager& hub) override {
        ++subscribed;
        // The handler is keyed by this, which lets UnsubscribeInGameManager remove exactly this
        // partner's entry.
        hub.showParkingInterface.Add(this, [] {});
    }
    void UnsubscribeInGameManager(InGameManager& hub) override {
        ++unsubscribed;
        hub.showParkingInterface.Remove(this);
    }
};
}  // namespace

TEST(InGameManager, SubscribesThePartnersPresentOncePerPlaceAndUnsubscribesOnlyThoseWhenDestroyed) {
    engine::testing::TestWorld world;
    Initializer::Initialized = true;
    auto& first = world.scene().CreateObject("Interface").AddComponent<CountingPartner>();
    auto& second = world.scene().CreateObject("Another interface").AddComponent<CountingPartner>();
    auto& other = world.scene().CreateObject("Test drive").AddComponent<CountingPartner>();
    other.place = InGamePartner::Place::TestDriveInterface;
    auto& hubObject = world.scene().CreateObject("InGameManager");
    auto& hub = hubObject.AddComponent<InGameManager>();
    world.Step();
    EXPECT_EQ(first.subscribed, 1);
    EXPECT_EQ(second.subscribed, 0) << "one partner per place";
    EXPECT_EQ(other.subscribed, 1);
    EXPECT_TRUE(hub.isSubscribedParkingInterface);
    EXPECT_TRUE(hub.isSubscribedTestDriveInterface);
    EXPECT_FALSE(hub.isSubscribedParkingManager);
    // CountingPartner adds its handler to showParkingInterface whatever its place, so first and
    // other make two; second was passed over.
    EXPECT_EQ(hub.showParkingInterface.size(), 2u);

    // A partner gone before the hub is not called again.
    engine::Destroy(&other.gameObject());
    // Completes the destruction of other while the hub still lives, so the hub later meets a
    // partner that is gone.
    world.Step();
    engine::Destroy(&hubObject);
    world.Step();
    EXPECT_EQ(first.unsubscribed, 1);
    // second never subscribed, so it must not be unsubscribed either, although it is still alive
    // and has the same place as first.
    EXPECT_EQ(second.unsubscribed, 0);
}

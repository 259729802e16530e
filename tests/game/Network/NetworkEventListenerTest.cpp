// The network event hub: listener lists that a pass reads again at every step, reset wholesale.
#include <gtest/gtest.h>

#include "Network/NetworkEventListener.h"
#include "engine/core/Engine.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/testing/TestWorld.h"

namespace {
using Event = NetworkEventListener::CustomEvent<>;

// A null listener may be added and is passed over when the event runs. Adding the same listener
// twice makes it run twice.
TEST(NetworkEventListenerCustomEvent, RunsItsListenersInOrderSkippingNullsAndKeepingDuplicates) {
    Event event;
    event.Invoke();  // nothing to run
    std::vector<std::string> ran;
    auto a = [&] { ran.push_back("a"); };
    event.AddListener(a);
    event.AddListener(nullptr);
    event.AddListener(a);
    event.AddListener([&] { ran.push_back("b"); });
    event.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a", "b"}));
}

// A pass keeps only its index and asks the list for its current size and entry each time, so
// changes made by a listener take effect at once.
TEST(NetworkEventListenerCustomEvent, APassReadsTheCurrentListAtEveryStep) {
    Event event;
    std::vector<std::string> ran;
    // Appended during the pass: runs in the same pass.
    event.AddListener([&] {
        ran.push_back("first");
        event.AddListener([&] { ran.push_back("appended"); });
    });
    // The list grows from one entry to two while index 0 runs, so the pass goes on to index 1 and
    // runs the new one.
    event.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "appended"}));

    // Reset and refilled during the pass: the pass goes on in the new list at the next index, so the
    // new listener at position 0 waits for the next pass.
    Event reset;
    ran.clear();
    reset.AddListener([&] {
        ran.push_back("resets");
        reset.RemoveAllListeners();
        reset.AddListener([&] { ran.push_back("new"); });
    });
    reset.AddListener([&] { ran.push_back("old second"); });
    // After index 0 the list holds one new entry, so index 1 is already past its end. "old second"
    // went with the reset and never runs.
    reset.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"resets"}));
    // The first listener removed itself with the others, so this pass runs "new" alone.
    reset.Invoke();
    EXPECT_EQ(ran, (std::vector<std::string>{"resets", "new"}));
}

TEST(NetworkEventListenerCustomEvent, AThrowingListenerEndsThePass) {
    NetworkEventListener::CustomEvent<int> event;
    int sum = 0;
    event.AddListener([&](int v) { sum += v; });
    event.AddListener([](int) { throw std::runtime_error("listener"); });
    event.AddListener([&](int v) { sum += 100 * v; });
    // The exception reaches the caller of Invoke. The sum is 2 from the first listener; had the
    // third one run, it would be 202.
    EXPECT_THROW(event.Invoke(2), std::runtime_error);
    EXPECT_EQ(sum, 2);
}

// Puts the hub into a world as a component but does not step it, so each test decides when the hub
// starts.
class NetworkEventHub : public ::testing::Test {
protected:
    NetworkEventHub()
        : hub(world.scene().CreateObject("NetworkEventListener").AddComponent<NetworkEventListener>()) {}
    engine::testing::TestWorld world;
    // Declared after the world because its initializer creates the object in the world's scene.
    NetworkEventListener& hub;
};

TEST_F(NetworkEventHub, HasItsListsOnlyOnceItStartsAndDropsCallbacksBefore) {
    // The lists are null until the first step. Callbacks and resets that come earlier must be
    // harmless, and code that adds listeners has to wait for the start.
    EXPECT_EQ(hub.onCreatedRoomEvent, nullptr);
    hub.OnCreatedRoom();  // dropped
    hub.ResetAllEvents();
    world.Step();
    ASSERT_NE(hub.onCreatedRoomEvent, nullptr);
    ASSERT_NE(hub.onPlayerLeftRoomEvent, nullptr);
    EXPECT_EQ(NetworkEventListener::Instance(), &hub);
}

TEST_F(NetworkEventHub, AListenerThatResetsEveryListEndsThePassOfCreatedRoom) {
    world.Step();
    int after = 0;
    std::int16_t failure = 0;
    // The reset empties the list that is being run, so the pass ends before the second listener
    // and after stays 0. It covers the other lists too, which is why the failure code never
    // arrives.
    hub.onCreatedRoomEvent->AddListener([&] { hub.ResetAllEvents(); });
    hub.onCreatedRoomEvent->AddListener([&] { ++after; });
    hub.onCreateRoomFailedEvent->AddListener([&](std::int16_t code, const std::string&) { failure = code; });
    hub.OnCreatedRoom();
    EXPECT_EQ(after, 0);
    hub.OnCreateRoomFailed(32766, "exists");
    EXPECT_EQ(failure, 0);  // that list was reset too
}

TEST_F(NetworkEventHub, ServiceCallbacksReachTheListsAndADisconnectClearsThePlayersProperties) {
    world.Step();
    std::vector<engine::realtime::DisconnectCause> causes;
    engine::realtime::Realtime::SetLocalPlayerProperties({{"PlayerData", "{}"}});
    // No listener is attached yet, so the clearing of the properties is the hub's own work.
    hub.OnDisconnected(engine::realtime::DisconnectCause::ServerTimeout);
    EXPECT_TRUE(engine::realtime::Realtime::LocalPlayer()->customProperties().empty());

    // Added only after the first disconnect, so ServerTimeout is not among the recorded causes.
    hub.onDisconnectedEvent->AddListener([&](engine::realtime::DisconnectCause c) { causes.push_back(c); });
    engine::realtime::Realtime::SetLocalPlayerProperties({{"PlayerData", "{}"}});
    // Through the service, as it reports a connect that found no region.
    ASSERT_FALSE(engine::realtime::Realtime::ConnectToRegion("nowhere"));
    // The callback is called by hand, but with the cause that the service recorded for the failed
    // connect.
    hub.OnDisconnected(engine::realtime::Realtime::Client().disconnectCause());
    EXPECT_EQ(causes, (std::vector{engine::realtime::DisconnectCause::InvalidRegion}));
    EXPECT_TRUE(engine::realtime::Realtime::LocalPlayer()->customProperties().empty());
}

}  // namespace

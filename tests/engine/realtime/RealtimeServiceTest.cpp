// The game's side of the room service: networked objects built from templates, their streams and
// calls, and the incoming queue paused over a scene change, with other players as plain clients.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/testing/TestWorld.h"
#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;
using engine::realtime::Realtime;
namespace ert = engine::realtime;

// A car that streams its speed and position and answers "Chat".
class ProbeCar : public ert::NetworkBehaviour, public ert::NetworkObservable {
public:
    // Notes the view's id and ownership at the moment of waking, so a test can tell whether they
    // were set before Awake ran or only afterwards. The handler is registered here too, so it is
    // in place before a call can arrive.
    void Awake() override {
        const ert::NetworkView* view = networkView();
        viewAtWake = view->viewID();
        mineAtWake = view->isMine();
        networkView()->RegisterRpc("Chat", [this](const ert::Values& args, const ert::MessageInfo& info) {
            heard.push_back(info.sender->nickName() + ": " +
                            protocol::rooms::TextOf(args.at(0)).value_or("?"));
        });
    }
    // One method serves both directions: the owner's instance writes, a copy reads. Values carry
    // no names, so reading must take them in the order they were written. The copy stops after the
    // speed and leaves the position unread.
    void OnSerializeNetworkState(ert::NetworkStream& stream, const ert::MessageInfo&) override {
        if (stream.isWriting()) {
            stream.SendNext(speed);
            stream.SendNext(transform().position());
        } else {
            const ert::Value received = stream.ReceiveNext();
            // Any other type leaves the speed as it was, so a malformed stream cannot throw here.
            if (const auto* value = std::get_if<float>(&received)) speed = *value;
        }
    }
    std::uint32_t viewAtWake = 0;
    bool mineAtWake = false;
    float speed = 0;
    std::vector<std::string> heard;
};

class RealtimeService : public ::testing::Test {
protected:
    // Points the service at the loopback servers, then registers the template and scenes, loads
    // the first scene and sets the credentials. This has to be done before a test connects, as the
    // region list and credentials are needed from then on.
    RealtimeService() : serving(regions) {
        engine::Settings::Set(ert::kRegionsSetting, regions.Setting());
        engine::Templates::Register("Cars/TestCar", [](engine::Scene& scene) -> engine::GameObject& {
            auto& car = scene.CreateObject("TestCar");
            auto& view = car.AddComponent<ert::NetworkView>();
            // Only observed components take part in the stream, so without this ProbeCar would
            // never be asked to write or read its state.
            view.AddObserved(car.AddComponent<ProbeCar>());
            return car;
        });
        engine::SceneManager::Register("First", 0, [](engine::Scene&) {});
        engine::SceneManager::Register("Second", 1, [](engine::Scene&) {});
        world.LoadScene("First");
        Realtime::SetAppId(kAppId);
        Realtime::SetGameVersion(kGameVersion);
        Realtime::SetNickName("Me");
    }

    // Takes the service's own client into a new room as its first member, hence actor 1 with view
    // ids from 1001. Connecting and creating only start the work; the world's frames carry it to
    // the end.
    void EnterRoom() {
        ASSERT_TRUE(Realtime::ConnectToRegion("eu"));
        ASSERT_TRUE(world.RunUntil([] { return Realtime::IsConnectedAndReady(); }, 5));
        ASSERT_TRUE(Realtime::CreateRoom("Room", {}));
        ASSERT_TRUE(world.RunUntil([] { return Realtime::InRoom(); }, 5));
    }
    // Adds a plain client that joins the same room, so EnterRoom must have run. World frames drive
    // the servers and this client as well. It uses EXPECT because GoogleTest's ASSERT macros
    // return without a value, which a function returning a reference does not allow.
    TestClient& Joiner(const std::string& name) {
        TestClient& other = serving.AddClient(name);
        other.client.ConnectToRegion("eu");
        EXPECT_TRUE(world.RunUntil([&] { return other.client.isConnectedAndReady(); }, 5));
        other.client.JoinRoom("Room");
        EXPECT_TRUE(world.RunUntil([&] { return other.client.inRoom(); }, 5));
        return other;
    }
    static std::vector<ProbeCar*> Cars() { return engine::FindObjectsOfType<ProbeCar>(); }
    // Searches the scene afresh on each call and gives null when no car has that id, so tests can
    // poll it while they wait for a copy to appear or vanish.
    static ProbeCar* CarOfView(std::uint32_t id) {
        for (ProbeCar* car : Cars())
            if (car->networkView()->viewID() == id) return car;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse: the world comes first because the
    // constructor's settings and scenes live in it, and serving needs the regions it was given.
    engine::testing::TestWorld world;
    LocalRegions regions;
    LoopServing serving;
};

TEST_F(RealtimeService, AnObjectKnowsItsViewWhenItWakesAndEveryMemberMakesItsCopy) {
    EnterRoom();
    // The object is returned at once, already awake and with its id, without waiting for the
    // server. The others learn of it from the message sent alongside.
    engine::GameObject* mine =
        Realtime::Instantiate("Cars/TestCar", {1, 0, 2}, engine::Quaternion::identity());
    ASSERT_NE(mine, nullptr);
    const ProbeCar* car = mine->GetComponent<ProbeCar>();
    EXPECT_EQ(car->viewAtWake, 1001u);
    EXPECT_TRUE(car->mineAtWake);

    TestClient& bob = Joiner("Bob");
    world.RunFor(0.1f);
    ASSERT_EQ(bob.instantiations.size(), 1u);
    EXPECT_EQ(bob.instantiations[0].path, "Cars/TestCar");
    EXPECT_EQ(bob.instantiations[0].position.z, 2);

    // Bob is the second member, so 2001 is the first id in his range. The copy is built here from
    // the registered template and wakes knowing that it belongs to someone else.
    ASSERT_TRUE(bob.client.SendInstantiate(2001, "Cars/TestCar", {5, 0, 5}, {0, 0, 0, 1}, 0));
    ASSERT_TRUE(world.RunUntil([] { return CarOfView(2001) != nullptr; }, 2));
    const ProbeCar* copy = CarOfView(2001);
    EXPECT_EQ(copy->viewAtWake, 2001u);
    EXPECT_FALSE(copy->mineAtWake);
    EXPECT_EQ(copy->networkView()->Owner()->nickName(), "Bob");
    EXPECT_EQ(copy->transform().position().x, 5);

    bob.client.LeaveRoom();
    ASSERT_TRUE(world.RunUntil([] { return CarOfView(2001) == nullptr; }, 2));
    // Bob's departure removes only his copy; the object this client owns remains.
    EXPECT_EQ(Cars().size(), 1u);
}

TEST_F(RealtimeService, OwnedViewsStreamAtTheSerializationRateAndCopiesReadWhatTheOwnerWrote) {
    EnterRoom();
    auto* mine =
        Realtime::Instantiate("Cars/TestCar", {}, engine::Quaternion::identity())->GetComponent<ProbeCar>();
    mine->speed = 42;
    TestClient& bob = Joiner("Bob");
    const std::size_t before = bob.streams.size();
    world.RunFor(2.0f);
    const auto sent = bob.streams.size() - before;
    // Twenty streams in two seconds is ten a second, give or take one at either end of the
    // interval, whatever the frame rate.
    EXPECT_GE(sent, 19u);
    EXPECT_LE(sent, 21u);
    // The speed comes first because OnSerializeNetworkState writes it first.
    EXPECT_EQ(bob.streams.back().values.at(0), ert::Value(42.0f));

    ASSERT_TRUE(bob.client.SendInstantiate(2001, "Cars/TestCar", {}, {0, 0, 0, 1}, 0));
    world.RunFor(0.1f);
    ASSERT_TRUE(bob.client.SendStream(2001, {7.5f, protocol::rooms::Float3{}}));
    // 7.5 is exact in a float, so plain equality works. The id is looked up twice because the copy
    // may not exist yet.
    ASSERT_TRUE(world.RunUntil([] { return CarOfView(2001) && CarOfView(2001)->speed == 7.5f; }, 1));
}

TEST_F(RealtimeService, CallsReachTheHandlersOfTheViewWithTheirSender) {
    EnterRoom();
    auto* mine =
        Realtime::Instantiate("Cars/TestCar", {}, engine::Quaternion::identity())->GetComponent<ProbeCar>();
    TestClient& bob = Joiner("Bob");
    ASSERT_TRUE(mine->networkView()->RPC("Chat", ert::RpcTarget::All, {std::string("hello")}));
    ASSERT_TRUE(world.RunUntil([&] { return !mine->heard.empty() && !bob.calls.empty(); }, 1));
    // All includes the caller, so the handler runs here as well, once, with this client as the
    // sender.
    EXPECT_EQ(mine->heard, (std::vector<std::string>{"Me: hello"}));
    EXPECT_EQ(bob.calls[0].args, (ert::Values{std::string("hello")}));

    ASSERT_TRUE(bob.client.SendInstantiate(2001, "Cars/TestCar", {}, {0, 0, 0, 1}, 0));
    // Sent right behind the instantiation, without a wait. It still finds its handler, because
    // messages keep their order and Awake registers "Chat" when the copy is made.
    ASSERT_TRUE(bob.client.SendRpc(2001, ert::RpcTarget::Others, "Chat", {std::string("hi back")}));
    ASSERT_TRUE(world.RunUntil([] { return CarOfView(2001) && !CarOfView(2001)->heard.empty(); }, 1));
    EXPECT_EQ(CarOfView(2001)->heard, (std::vector<std::string>{"Bob: hi back"}));
    // A copy's view is not this client's to call on.
    engine::LogCapture log;
    // The client refuses this itself with false and a log line, whereas the plain clients leave
    // that check to the server.
    EXPECT_FALSE(CarOfView(2001)->networkView()->RPC("Chat", ert::RpcTarget::All, {}));
    EXPECT_TRUE(log.Contains("is not this client's"));
}

TEST_F(RealtimeService, ObjectsMadeWhileTheQueueIsPausedForASceneLoadAppearInTheNewScene) {
    EnterRoom();
    TestClient& bob = Joiner("Bob");
    // The pause must come before the scene change. Bob's objects would otherwise be made in the
    // scene about to be unloaded and disappear with it.
    Realtime::SetMessageQueueRunning(false);
    engine::SceneManager::LoadScene("Second");
    ASSERT_TRUE(bob.client.SendInstantiate(2001, "Cars/TestCar", {}, {0, 0, 0, 1}, 0));
    ASSERT_TRUE(bob.client.SendInstantiate(2002, "Cars/TestCar", {}, {0, 0, 0, 1}, 0));
    // A full second gives both instantiations time to arrive and the new scene time to load, so
    // the absence of cars is due to the pause alone.
    world.RunFor(1.0f);
    EXPECT_TRUE(Cars().empty());
    Realtime::SetMessageQueueRunning(true);
    ASSERT_TRUE(world.RunUntil([] { return Cars().size() == 2; }, 1));
    for (ProbeCar* car : Cars()) EXPECT_EQ(car->gameObject().scene().name(), "Second");
}

TEST_F(RealtimeService, OnlyTemplatesTheFilterAllowsAreMadeForOthers) {
    // The filter sees the template's path before an object is built for another player. Cars/Tank
    // is registered below all the same, so its absence later comes from the filter and not from a
    // missing template.
    Realtime::Service().SetInstantiationFilter(
        [](const std::string& path) { return path == "Cars/TestCar"; });
    engine::Templates::Register("Cars/Tank", [](engine::Scene& scene) -> engine::GameObject& {
        auto& tank = scene.CreateObject("Tank");
        tank.AddComponent<ert::NetworkView>();
        return tank;
    });
    EnterRoom();
    TestClient& bob = Joiner("Bob");
    engine::LogCapture log;
    ASSERT_TRUE(bob.client.SendInstantiate(2001, "Cars/Tank", {}, {0, 0, 0, 1}, 0));
    ASSERT_TRUE(bob.client.SendInstantiate(2002, "Nowhere/Thing", {}, {0, 0, 0, 1}, 0));
    ASSERT_TRUE(bob.client.SendInstantiate(2003, "Cars/TestCar", {}, {0, 0, 0, 1}, 0));
    // Messages are handled in order, so once 2003 exists the two before it have been dealt with.
    // Only then does a count of one view show that they were turned down.
    ASSERT_TRUE(world.RunUntil([] { return CarOfView(2003) != nullptr; }, 1));
    EXPECT_EQ(Realtime::Service().Views().size(), 1u);
    EXPECT_TRUE(log.Contains("made Cars/Tank, which this client does not make"));
}

TEST_F(RealtimeService, LeavingTheRoomOrDisconnectingTakesTheRoomsObjectsAway) {
    EnterRoom();
    TestClient& bob = Joiner("Bob");
    Realtime::Instantiate("Cars/TestCar", {}, engine::Quaternion::identity());
    ASSERT_TRUE(bob.client.SendInstantiate(2001, "Cars/TestCar", {}, {0, 0, 0, 1}, 0));
    ASSERT_TRUE(world.RunUntil([] { return Cars().size() == 2; }, 1));
    // The wait above ensures that one object of each kind exists, this client's own and Bob's
    // copy. Both must go, though Bob himself stays in the room.
    ASSERT_TRUE(Realtime::LeaveRoom());
    ASSERT_TRUE(world.RunUntil([] { return Cars().empty(); }, 1));
    EXPECT_TRUE(Realtime::Service().Views().empty());
    // Outside a room there is no actor number to build a view id from, so the call gives null and
    // callers must check for it.
    EXPECT_EQ(Realtime::Instantiate("Cars/TestCar", {}, engine::Quaternion::identity()), nullptr);
}

}  // namespace

// A multiplayer room played through the running game: boot to the menu, create a room, open its map
// and meet another player (a plain client of the room service) who makes a car, publishes its data,
// streams its state and chats; then leave for the menu.
#include <gtest/gtest.h>

#include "Car/CarBehaviour.h"
#include "Car/CarDatabase.h"
#include "Core/SceneDeterminer.h"
#include "Core/SceneLoader.h"
#include "Game/MiniMapManager.h"
#include "Network/GameNetworkManager.h"
#include "Network/MultiplayerText.h"
#include "Network/PlayerNetwork.h"
#include "Scenes/GameScenes.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/Game/MultiplayerInterface.h"
#include "UI/Windows/EnterRoomPasswordPopup.h"
#include "UI/Windows/LobbyRoomBehaviour.h"
#include "UI/Windows/MultiplayerModeScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "rooms/RoomsHarness.h"

namespace {
using namespace rooms::testing;
using engine::Vector3;
using engine::realtime::Realtime;
namespace pr = protocol::rooms;
using Message = MultiplayerInterface::MessageData;

// Both values must match, because the city and mountain maps share SceneType::Game and only the
// build index tells them apart.
bool InScene(int buildIndex, SceneType type) {
    return SceneDeterminer::SceneType() == type &&
           engine::SceneManager::GetActiveScene().buildIndex() == buildIndex;
}

// A car counts as shown as soon as one renderer below it is enabled, and as hidden when none is,
// including when it has none at all.
bool AnyShown(engine::GameObject& car) {
    for (auto* renderer : car.GetComponentsInChildren<engine::Renderer>(false))
        if (renderer->enabled()) return true;
    return false;
}

// The 31 values of a car at rest in drive, at a pose, with a horn status.
engine::realtime::Values CarState(Vector3 position, Vector3 movement, int horn = 0) {
    // The receiver goes by position and type, so the order and the literal types both matter. The
    // counts add up as 7 floats, 2 integers, 7 flags, a float, a flag, 2 floats, 3 integers, 5
    // flags and 3 poses, which is 31. From index 0, the horn is value 20, the position 28, the
    // movement 29 and the rotation 30.
    engine::realtime::Values v;
    for (int i = 0; i < 7; ++i) v.emplace_back(0.0f);
    v.emplace_back(std::int32_t{1});
    v.emplace_back(std::int32_t{1});
    for (int i = 0; i < 7; ++i) v.emplace_back(i == 2);  // the engine runs
    v.emplace_back(40.0f);
    v.emplace_back(false);
    v.emplace_back(0.0f);
    v.emplace_back(0.0f);
    v.emplace_back(std::int32_t{horn});
    v.emplace_back(std::int32_t{0});
    v.emplace_back(std::int32_t{0});
    for (int i = 0; i < 5; ++i) v.emplace_back(false);
    v.emplace_back(pr::Float3{position.x, position.y, position.z});
    v.emplace_back(pr::Float3{movement.x, movement.y, movement.z});
    // The length is 2 instead of 1, so dividing by it gives (0, 0, 0, 1), which is no rotation.
    v.emplace_back(pr::Float4{0, 0, 0, 2});  // normalised on arrival
    return v;
}

// Builds the one string argument that RPCSendChatMessage carries. Only a Text line gets a message;
// for a notice the field stays unset and the text argument is ignored. The level is fixed at 3,
// which is why the panel later reads "Lvl3".
std::string Line(Message::MessageType type, const std::string& sender, const std::string& text = "") {
    Message m;
    m.messageType = type;
    m.sender = sender;
    m.senderLevel = 3;
    if (type == Message::MessageType::Text) m.message = text;
    return m.ToJson();
}

// Members are built in the order they are declared and destroyed in reverse. The servers in
// regions must therefore stand before serving, which is built from them, and both are gone before
// the world is.
class RoomPlay : public ::testing::Test {
protected:
    // The body runs once the servers exist, so the setting can name where they listen. It has to
    // be written before a test connects, as the game finds its region through it.
    RoomPlay()
        : regions({"eu"},
                  [](rooms::RoomServer::Options& o) {
                      // The server accepts the same application id that the settings give and that
                      // Connected passes on for the other players.
                      o.appIds = {engine::Settings::GetString("realtimeAppId")};
                  }),
          serving(regions) {
        engine::Settings::Set(engine::realtime::kRegionsSetting, regions.Setting());
    }

    // Boots to the menu and then prepares a guest named Ann who owns and has selected a car. The
    // assertion inside leaves only this function, so after a failed boot manager is still null and
    // the record is untouched.
    void BootToMenu() {
        RegisterGameScenes();
        world.LoadScene(GameScenes::Startup);
        ASSERT_TRUE(world.RunUntil(
            [] {
                // Background tasks are waited for on each check before the scene is looked at, so
                // the outcome depends less on how fast their threads run.
                engine::TaskPool::WaitIdle();
                return InScene(GameScenes::MainMenu, SceneType::MainMenu);
            },
            30));
        manager = GameNetworkManager::Instance();
        SaveSystem::Instance()->loginInfo->GuestLogin();
        // The record is fetched and filled after the login and the reset, in that order, so the
        // values set below are not put through the reset.
        ResetForLoginClassContainer::OnReset();
        auto data = SaveSystem::PlayerData();
        data->SetUsername("Ann");
        SaveSystemExtensions::UnlockCar(data->Cars(), "Golf");
        SaveSystemExtensions::SetSelectedCar(data->Cars(), "Golf");
        // With the in-game tutorial marked as done, the map opens for a player who has nothing
        // left to be taught there.
        data->TutorialData()->SetInGameTutorialCompleted(true);
    }

    void BootAndCreateRoom() {
        BootToMenu();
        // A failed assertion in BootToMenu returns here as if nothing had happened. Without this
        // check EnterTheRoom would go on to use a null manager.
        if (HasFatalFailure()) return;
        EnterTheRoom();
    }

    // Connects, creates the room and opens its map, each step waiting for the one before. It needs
    // the manager from BootToMenu, and callers that go on afterwards should check HasFatalFailure.
    void EnterTheRoom() {
        // Empty means that no answer has come yet, while false means that the connection was
        // refused. The wait ends on either answer and the next assertion tells them apart.
        std::optional<bool> connected;
        manager->ReconnectToNetwork([&](bool ok) { connected = ok; });
        ASSERT_TRUE(world.RunUntil([&] { return connected.has_value(); }, 10));
        ASSERT_TRUE(*connected);
        std::optional<bool> created;
        manager->CreateRoom("Ann's Room", GameModeManager::Map::CITY, "",
                            [&](bool ok, std::int32_t) { created = ok; });
        ASSERT_TRUE(world.RunUntil([&] { return created.has_value(); }, 5));
        ASSERT_TRUE(*created);
        // As the lobby screen does.
        GameModeManager::Instance()->gameMode = GameModeManager::GameMode::MULTIPLAYER;
        // Room messages are held before the scene starts to change, so that none is handled while
        // the map's objects are still missing. The test never turns the queue on again itself, yet
        // everything it later exchanges with Bob relies on it running.
        Realtime::SetMessageQueueRunning(false);
        SceneLoader::Instance()->ChangeScene("Map_City");
        ASSERT_TRUE(world.RunUntil([&] { return InScene(GameScenes::MapCity, SceneType::Game); }, 30));
    }

    // Adds a player who is on the master side of the region but in no room yet. The checks are
    // EXPECT, because ASSERT can only be used in functions that return void; a failed wait is
    // recorded and the client is returned anyway.
    TestClient& Connected(const std::string& name) {
        TestClient& other = serving.AddClient(name);
        other.client.SetAppId(engine::Settings::GetString("realtimeAppId"));
        other.client.ConnectToRegion("eu");
        EXPECT_TRUE(world.RunUntil([&] { return other.client.isConnectedAndReady(); }, 5));
        return other;
    }

    // The room must already exist under this name, so EnterTheRoom comes first.
    TestClient& Bob() {
        TestClient& bob = Connected("Bob");
        bob.client.JoinRoom("Ann's Room");
        EXPECT_TRUE(world.RunUntil([&] { return bob.client.inRoom(); }, 5));
        return bob;
    }

    // Clicks a shown button of the menu as a player would, once it takes input.
    bool Click(const std::string& name) {
        // The predicate does the clicking itself: it looks the object up afresh on each try and
        // returns false while the object, its button or its readiness is missing. The wait ends
        // with the first click that is accepted, so the button is not pressed twice.
        return world.RunUntil(
            [&] {
                engine::GameObject* found = engine::GameObject::Find(name);
                auto* button = found ? found->GetComponent<engine::ui::Button>() : nullptr;
                return button && button->Click();
            },
            5);
    }

    // The level is sent as text, in the same form that ParsePlayerData reads.
    static std::string BobsData(const std::string& customization, const std::string& card = "Normal") {
        engine::Json json{{"Username", "Bob"},
                          {"UserLevel", "3"},
                          {"CarCustomizationData", customization},
                          {"IdCardName", card}};
        return json.dump();
    }

    // Null until the own car has been spawned, so tests wait for it before using the result.
    PlayerNetwork* Own() { return PlayerNetwork::localPlayerNetwork.get().get(); }

    engine::testing::TestWorld world;
    LocalRegions regions;
    LoopServing serving;
    GameNetworkManager* manager = nullptr;
};

// Each stage uses what the one before left behind. Ann's car must exist before Bob joins, Bob
// takes the path of his car from hers, and his stream and chat lines go through the view of that
// car.
TEST_F(RoomPlay, EachCarSpawnsHiddenIsDressedFromItsDataFollowsItsStreamAndTheRoomChats) {
    BootAndCreateRoom();
    MultiplayerInterface* hud = MultiplayerInterface::Find();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->ContentShowing());

    // The own car: made through the room, hidden until its own data comes back, then ready.
    ASSERT_TRUE(world.RunUntil([&] { return Own() != nullptr; }, 5));
    PlayerNetwork* own = Own();
    EXPECT_TRUE(own->isMine);
    EXPECT_EQ(manager->localPlayerController.get(), own->CarController());
    ASSERT_TRUE(world.RunUntil([&] { return own->isReady; }, 10));
    EXPECT_EQ(own->gameObject().name(), "Ann");
    EXPECT_TRUE(AnyShown(own->gameObject()));
    EXPECT_FALSE(own->CarController()->externalController);
    // The master sees its own arrival, and only here.
    ASSERT_FALSE(hud->messageQueue.empty());
    EXPECT_EQ(hud->messageQueue.front().messageType, Message::MessageType::PlayerJoined);
    EXPECT_EQ(hud->messageQueue.front().sender, "Ann");

    TestClient& bob = Bob();
    // Bob learns of Ann's car and her data, and her stream of 31 values starts.
    ASSERT_TRUE(world.RunUntil([&] { return !bob.instantiations.empty() && !bob.streams.empty(); }, 5));
    CarDatabase* cars = CarDatabase::Instance();
    EXPECT_TRUE(cars->IsCarPath(bob.instantiations.front().path));
    EXPECT_EQ(bob.streams.back().values.size(), PlayerNetwork::StreamValueCount);
    // Ann's properties are read from Bob's copy of the room, which proves that they travelled
    // through the server and were not merely set on her side.
    const auto anns = bob.client.currentRoom()->GetPlayer(own->networkView()->ownerActorNr());
    ASSERT_TRUE(anns);
    auto published =
        PlayerNetwork::ParsePlayerData(std::get<std::string>(anns->customProperties().at("PlayerData")));
    ASSERT_TRUE(published);
    EXPECT_EQ(published->username, "Ann");
    // Ann's customization is the text of a JSON array. Bob's below is deliberately not one, so the
    // two cars take different ways to their looks.
    EXPECT_EQ(published->carCustomizationData.front(), '[');
    // The master announces Bob once his data is there.
    bob.client.SetLocalPlayerProperties({{"PlayerData", BobsData("not a customization", "Gold")}});

    // Bob's car: a catalogue car, hidden until his data is read; a text that does not read dresses
    // it from the factory values and it still becomes ready.
    const std::string path = bob.instantiations.front().path;
    // View ids come in blocks, one for each actor: the block of actor n starts at n times
    // kViewsPerActor. Adding 1 gives Bob's first id and the next line takes the one after it. The
    // cast comes first so that the product is unsigned.
    const std::uint32_t view = static_cast<std::uint32_t>(bob.actor()) * pr::kViewsPerActor + 1;
    // The unknown car is sent before the good one. Once the good one has appeared, this one has
    // had its turn too, so its absence further down means that it was refused and not that it is
    // late.
    bob.client.SendInstantiate(view + 1, "Cars/NoSuchCar", {}, {}, 0);
    bob.client.SendInstantiate(view, path, {5, 0.5f, 5}, engine::Quaternion::identity(), 0);
    PlayerNetwork* remote = nullptr;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // The view can be missing for several frames, so remote is set again on each try and
            // stays null until both the view and its component are found.
            auto* v = Realtime::Service().FindView(view);
            remote = v ? v->GetComponent<PlayerNetwork>() : nullptr;
            return remote != nullptr;
        },
        5));
    EXPECT_EQ(Realtime::Service().FindView(view + 1), nullptr);
    EXPECT_FALSE(remote->isMine);
    // This is the opposite of Ann's own car: its movement comes from the stream and not from local
    // controls.
    EXPECT_TRUE(remote->CarController()->externalController);
    ASSERT_TRUE(world.RunUntil([&] { return remote->isReady; }, 10));
    EXPECT_EQ(remote->gameObject().name(), "Bob");
    EXPECT_TRUE(AnyShown(remote->gameObject()));
    ASSERT_TRUE(remote->idCardParentTransform);
    // Both cars are on the mini-map, Bob's with an indicator of its own.
    MiniMapManager* map = MiniMapManager::Instance();
    ASSERT_NE(map, nullptr);
    // The size is asserted, not just expected, because the lines below index both entries. Ann's
    // car spawned first, so she is entry 0.
    ASSERT_EQ(map->players.size(), 2u);
    EXPECT_TRUE(map->players[0].isLocalPlayer);
    EXPECT_FALSE(map->players[1].isLocalPlayer);
    EXPECT_EQ(map->players[1].playerTransform.get(), &remote->transform());

    ASSERT_TRUE(world.RunUntil(
        [&] {
            // All calls are searched, since others may have followed the announcement. The text is
            // matched as ToJson writes it, without a space after the colon. The argument count is
            // tested first because args[0] needs an element.
            for (const auto& call : bob.calls)
                if (call.args.size() == 1 &&
                    std::get<std::string>(call.args[0]).find("\"messageType\":0") != std::string::npos)
                    return true;
            return false;
        },
        5));

    // The stream: the first packet places the car; later ones are followed within the send rate's
    // number of frames; a short packet and one with a broken pose change nothing. Streams are
    // unreliable, so Bob sends each state every frame until it has arrived, as an owner would.
    auto streamUntil = [&](const engine::realtime::Values& state, const std::function<bool()>& arrived) {
        // Arrival is tested before sending, so no further copy goes out once the state is there.
        // Copies sent earlier may still be on their way, which does no harm as they carry the same
        // values.
        return world.RunUntil(
            [&] {
                if (arrived()) return true;
                bob.client.SendStream(view, state);
                return false;
            },
            5);
    };
    // The car spawned at (5, 0.5, 5), about 21 units away. Getting within half a unit shows that
    // the first packet took effect.
    ASSERT_TRUE(streamUntil(CarState({20, 0.5f, 20}, {}), [&] {
        return Vector3::Distance(remote->transform().position(), {20, 0.5f, 20}) < 0.5f;
    }));
    // With the flag down, later packets only move the target and the car follows it step by step.
    EXPECT_FALSE(remote->takeFirstForTransformSync);
    // Dropping the last value leaves 30 of the 31. The position is far off on purpose, so a packet
    // taken by mistake would show at once in networkPosition.
    auto shortPacket = CarState({900, 0, 900}, {});
    shortPacket.pop_back();
    bob.client.SendStream(view, shortPacket);
    // The count is right this time, but x is not a number, so the packet has to be dropped for its
    // content.
    auto broken = CarState({std::numeric_limits<float>::quiet_NaN(), 0, 0}, {});
    bob.client.SendStream(view, broken);
    // Gives both packets time to come in before the target is compared with the old position.
    world.RunFor(0.3f);
    EXPECT_LT(Vector3::Distance(remote->networkPosition, {20, 0.5f, 20}), 0.5f);
    // The wait looks at networkPosition and not at the car, because the target jumps with the
    // packet while the car lags behind. Waiting for the car would leave no gap to measure.
    ASSERT_TRUE(streamUntil(CarState({30, 0.5f, 20}, {1, 0, 0}, 1),
                            [&] { return remote->networkPosition.x > 29.9f; }));
    // The target moved from x = 20 to 30, so about 10 units lie between it and the car at first.
    // The value is copied before the next frame, which changes it.
    const float gap = remote->transformDistance;
    EXPECT_GT(gap, 5.0f);
    world.Step();
    // One frame closes a send rate's share of the gap, and no more.
    EXPECT_LE(Vector3::Distance(remote->transform().position(), remote->networkPosition),
              gap * (1 - 1.0f / Realtime::SerializationRate()) + 0.3f);
    ASSERT_TRUE(world.RunUntil(
        [&] { return Vector3::Distance(remote->transform().position(), remote->networkPosition) < 0.5f; },
        3));
    // The horn reached the car once, through its lamps-and-horn state.
    EXPECT_EQ(remote->hornStatusForDetectChanging, 1);

    // Chat: Bob's own line is shown; one in Ann's name from Bob and a notice from a player who is
    // not the master are not.
    bob.client.SendRpc(view, pr::RpcTarget::All, "RPCSendChatMessage",
                       {Line(Message::MessageType::Text, "Ann", "fake")});
    bob.client.SendRpc(view, pr::RpcTarget::All, "RPCSendChatMessage",
                       {Line(Message::MessageType::PlayerLeaved, "Ann")});
    // The genuine line goes last, so once it has been shown the two before it have been dealt with
    // as well.
    bob.client.SendRpc(view, pr::RpcTarget::All, "RPCSendChatMessage",
                       {Line(Message::MessageType::Text, "Bob", "<color=red>hi</color>")});
    ASSERT_TRUE(
        world.RunUntil([&] { return hud->messageQueue.back().message == "<color=red>hi</color>"; }, 5));
    // Notices carry no message, so an empty text stands in for them in the comparison.
    for (const auto& m : hud->messageQueue) EXPECT_NE(m.message.value_or(""), "fake");
    // The queue keeps the line with its tags, as the wait above shows, while the panel has them
    // removed. A player's text can thus not change the look of the chat.
    EXPECT_EQ(hud->topChatMessagePanelText->text().find("<color"), std::string::npos);
    EXPECT_NE(hud->topChatMessagePanelText->text().find("Bob (Lvl3): "), std::string::npos);

    // Ann types a line and sends it: it reaches Bob and comes back to her as her own.
    ASSERT_TRUE(hud->chatButton->Click());
    // The chat is opened first, by the click above, and only then is its field filled.
    hud->messageInputField->SetText("hello Bob");
    ASSERT_TRUE(engine::GameObject::Find("SendButton")->GetComponent<engine::ui::Button>()->Click());
    // Read without a frame in between: the field is cleared by the click itself and not by the
    // line's return.
    EXPECT_EQ(hud->messageInputField->text(), "");
    ASSERT_TRUE(world.RunUntil([&] { return hud->messageQueue.back().message == "hello Bob"; }, 5));
    // Ownership is decided when the line arrives. The same text on Bob's side would belong to
    // someone else.
    EXPECT_TRUE(hud->messageQueue.back().isMine);
    EXPECT_TRUE(world.RunUntil(
        [&] {
            // calls cannot be empty here, because the announcement of Bob was already found among
            // them.
            return std::get<std::string>(bob.calls.back().args[0]).find("hello Bob") != std::string::npos;
        },
        5));

    // Bob leaves: his car goes and the master announces it.
    bob.client.LeaveRoom();
    ASSERT_TRUE(world.RunUntil(
        [&] { return hud->messageQueue.back().messageType == Message::MessageType::PlayerLeaved; }, 5));
    EXPECT_EQ(hud->messageQueue.back().sender, "Bob");
    // The notice still shows Bob's name and level although he has gone from the room.
    EXPECT_EQ(hud->topChatMessagePanelText->text(), "Bob (Lvl3): Leaved");
    EXPECT_EQ(Realtime::Service().FindView(view), nullptr);

    SceneLoader::Instance()->ChangeScene(GameScenes::MainMenu);
    ASSERT_TRUE(world.RunUntil([] { return InScene(GameScenes::MainMenu, SceneType::MainMenu); }, 30));
    // Nothing in the test disconnects. Returning to the menu has to do it, and it also has to let
    // go of the local car's controller.
    EXPECT_TRUE(world.RunUntil([] { return !Realtime::IsConnected(); }, 5));
    EXPECT_FALSE(manager->localPlayerController);
}

// The two halves of the set-up are called separately here, so that the record can be spoiled after
// the boot but before the map tries to spawn the car.
TEST_F(RoomPlay, ASpawnThatFailsShowsTheDrivingControlsAgainWithTheConnectionErrorDialog) {
    BootToMenu();
    // A record whose selected car the catalogue does not hold.
    SaveSystemExtensions::GetSelectedCar(SaveSystem::PlayerData()->Cars())->SetId("NoSuchCar");
    EnterTheRoom();
    // Assertions inside EnterTheRoom only leave that function, so the test has to stop itself
    // before it looks for objects of the map.
    ASSERT_FALSE(HasFatalFailure());
    auto* canvas = engine::GameObject::Find("DriveControlsCanvas")->GetComponent<engine::ui::Canvas>();
    // Passes over empty entries, inactive dialogs and those without a title. The title is compared
    // with the translated text, so the check holds in whatever language is set.
    auto shownDialog = [] {
        for (const auto& dialog : DialogSystem::Instance()->DialogList)
            if (dialog && dialog->gameObject().activeInHierarchy() && dialog->Title &&
                dialog->Title->text() == LanguageManager::Instance()->GetValue("connectionError"))
                return true;
        return false;
    };
    ASSERT_TRUE(world.RunUntil(shownDialog, 5));
    EXPECT_TRUE(canvas->enabled());
    // No half-made car may stay registered as the local player after the failure.
    EXPECT_EQ(PlayerNetwork::localPlayerNetwork.get().get(), nullptr);
}

// Bob sits alone in the locked room "alpha" while Cid and Dan share the open room "Bravo", which
// gives the list different player counts and different locks to show.
TEST_F(RoomPlay, TheLobbyScreenListsOrdersAndJoinsALockedRoomWithItsPassword) {
    BootToMenu();
    // The property that the lobby can read says only "locked" or nothing. The password itself goes
    // into options.password and is not part of the listed properties.
    auto room = [](const char* map, const std::string& password) {
        engine::realtime::RoomOptions options;
        options.maxPlayers = GameNetworkManager::MaxPlayers;
        options.customRoomProperties = {{"GameMap", map}, {"RoomPassword", password.empty() ? "" : "locked"}};
        // The list needs the map and the lock of a room before anyone joins it, so both are named
        // for the lobby.
        options.customRoomPropertiesForLobby = {"GameMap", "RoomPassword"};
        options.password = password;
        return options;
    };
    TestClient& bob = Connected("Bob");
    bob.client.CreateRoom("alpha", room("MOUNTAIN", "pw"));
    TestClient& cid = Connected("Cid");
    cid.client.CreateRoom("Bravo", room("CITY", ""));
    TestClient& dan = Connected("Dan");
    // Both rooms have to exist before Dan can join one of them, and his joining is what makes the
    // counts 2 and 1.
    ASSERT_TRUE(world.RunUntil([&] { return bob.client.inRoom() && cid.client.inRoom(); }, 5));
    dan.client.JoinRoom("Bravo");
    ASSERT_TRUE(world.RunUntil([&] { return dan.client.inRoom(); }, 5));

    // Ann has reached the level that opens multiplayer in the mode choice.
    SaveSystem::PlayerData()->SetUserLevel(3);
    ASSERT_TRUE(Click("DriveButton"));
    ASSERT_TRUE(Click("MultiplayerModeButton"));
    MultiplayerModeScreen* screen = MultiplayerModeScreen::Instance();
    ASSERT_TRUE(Click("SelectModeJoinRoomButton"));
    ASSERT_TRUE(world.RunUntil([&] { return screen->joinRoomRoomsData.size() == 2; }, 10));
    auto names = [&] {
        std::vector<std::string> shown;
        for (const auto& r : screen->joinRoomRoomsData) shown.push_back(r.roomName);
        return shown;
    };
    // Most players first; then by name as en-US orders them (not by byte: "Bravo" < "alpha").
    EXPECT_EQ(names(), (std::vector<std::string>{"Bravo", "alpha"}));
    // The first click on this order leaves "Bravo" on top and the second one turns the list round.
    screen->OnClickJoinRoomAnyOrderByButton(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Bravo", "alpha"}));
    screen->OnClickJoinRoomAnyOrderByButton(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "Bravo"}));
    // The rows follow the order of joinRoomRoomsData, so after the second click the first row is
    // "alpha". The name is asserted before the row is used.
    LobbyRoomBehaviour* locked = screen->joinRoomScroller.front().get();
    ASSERT_EQ(locked->data.roomName, "alpha");
    EXPECT_TRUE(locked->lockImage->activeSelf());
    // Bob is the only player in it, out of the 12 that MaxPlayers allows.
    EXPECT_EQ(locked->playersText->text(), "1/12");

    // A wrong password is refused by the room's server; the right one opens the room's map.
    auto* popup = EnterRoomPasswordPopup::Instance();
    locked->OnPointerClick();
    ASSERT_TRUE(popup->isOpen);
    popup->inputField->SetText("nope");
    popup->OnClickSendButton();
    // After a refusal the screen has to be ready and the client back in the lobby before another
    // attempt can start, so both are waited for.
    ASSERT_TRUE(
        world.RunUntil([&] { return screen->joinRoomReadyForCheckDisconnect && Realtime::InLobby(); }, 5));
    // The row is fetched again, as the list may have been filled anew since the first attempt.
    locked = screen->joinRoomScroller.front().get();
    locked->OnPointerClick();
    ASSERT_TRUE(world.RunUntil([&] { return popup->isOpen; }, 2));
    popup->inputField->SetText("pw");
    popup->OnClickSendButton();
    // Ann never chose a map. The mountain scene follows from the GameMap property that Bob gave
    // the room.
    ASSERT_TRUE(world.RunUntil([&] { return InScene(GameScenes::MapMountain, SceneType::Game); }, 30));
    EXPECT_EQ(GameModeManager::Instance()->gameMode, GameModeManager::GameMode::MULTIPLAYER);
    EXPECT_EQ(Realtime::CurrentRoom()->name(), "alpha");
    EXPECT_TRUE(world.RunUntil([&] { return Own() && Own()->isReady; }, 10));
}

// The 31 lines come from P0 to P30. Two more than fit push out the two oldest, P0 and P1, so P2 is
// at the front.
TEST(MultiplayerChatQueue, KeepsTheLast29Lines) {
    engine::testing::TestWorld world;
    // The component sits on a bare object with no game scene loaded, so the queue is tested apart
    // from the panels that show it.
    auto& hud = world.scene().CreateObject("Hud").AddComponent<MultiplayerInterface>();
    for (int i = 0; i < 31; ++i) {
        Message m;
        m.sender = "P" + std::to_string(i);
        m.message = "line";
        hud.OnMessageReceived(m);
    }
    ASSERT_EQ(hud.messageQueue.size(), 29u);
    EXPECT_EQ(hud.messageQueue.front().sender, "P2");
}

// A null message reads as no message and is written back as null, with the keys in the same order,
// so the notice survives the round trip unchanged.
TEST(MultiplayerMessageData, ReadsItsJsonFormAndRefusesOthers) {
    const auto line = Message::FromJson(R"({"messageType":2,"sender":"Ann","senderLevel":4,"message":"hi"})");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->sender, "Ann");
    EXPECT_EQ(line->senderLevel, 4);
    EXPECT_EQ(line->message, "hi");
    const auto notice =
        Message::FromJson(R"({"messageType":1,"sender":"Bob","senderLevel":1,"message":null})");
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->message);
    EXPECT_EQ(notice->ToJson(), R"({"messageType":1,"sender":"Bob","senderLevel":1,"message":null})");
    // In turn: empty text, an array instead of an object, a type outside the known ones, a number
    // as sender, a text as level and a number as message. One wrong field is enough to refuse the
    // whole line.
    for (const char* bad : {"", "[]", R"({"messageType":7,"sender":"A","senderLevel":1})",
                            R"({"messageType":2,"sender":3,"senderLevel":1})",
                            R"({"messageType":2,"sender":"A","senderLevel":"1"})",
                            R"({"messageType":2,"sender":"A","senderLevel":1,"message":5})"})
        EXPECT_FALSE(Message::FromJson(bad)) << bad;
}

TEST(MultiplayerText, ShowsWhatPlayersSendAsPlainTextCutToANamesLength) {
    // Stripping the result once more changes nothing, which shows that no tag was left in it.
    EXPECT_EQ(engine::ui::Text::StripRichText(MultiplayerText::Shown("<color=red>Ann</color>", 32)),
              MultiplayerText::Shown("<color=red>Ann</color>", 32));
    EXPECT_EQ(MultiplayerText::Shown("Ann", 32), "Ann");
    EXPECT_EQ(MultiplayerText::Shown(std::string(40, 'x'), 32), std::string(32, 'x'));
    // Characters as a reader counts them: "é" written as e and its accent is one.
    EXPECT_EQ(MultiplayerText::Shown("e\xCC\x81tude", 2), "e\xCC\x81t");
}

// One bad field does not spoil the record: an unknown card becomes "Normal" and a level that is
// not a number becomes 0. Text that is broken JSON, or is not an object, gives no record at all.
TEST(MultiplayerPlayerData, TakesOnlyKnownCardsAndReadsTheLevelAsANumber) {
    engine::testing::TestWorld world;
    auto data = PlayerNetwork::ParsePlayerData(
        R"({"Username":"Bob","UserLevel":"x","CarCustomizationData":"[]","IdCardName":"../../Cars/Golf"})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->idCardName, "Normal");
    EXPECT_EQ(data->userLevel, 0);
    EXPECT_FALSE(PlayerNetwork::ParsePlayerData("{"));
    EXPECT_FALSE(PlayerNetwork::ParsePlayerData("[1]"));
}

}  // namespace

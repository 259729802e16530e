/*
 * Runs the multiplayer lobby: a choice menu, a menu to create a room and one to join a room.
 * OpenMenu refreshes the create or join menu as it shows it; both connect through
 * ReconnectToNetwork and, on success, end in GoToMultiplayerGameScene. Received rooms pass through
 * Order and SetJoinRoomsUI to Reload, which fills reusable rows. The flag
 * joinRoomReadyForCheckDisconnect tells Update when a lost connection should send the player back,
 * and it is cleared around planned disconnects.
 */
#include "UI/Windows/MultiplayerModeScreen.h"

#include <algorithm>

#include "Core/SceneLoader.h"
#include "Core/ServerRegion.h"
#include "Network/GameNetworkManager.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/EnterRoomPasswordPopup.h"
#include "UI/Windows/LobbyRoomBehaviour.h"
#include "UI/Windows/MainScreen.h"
#include "Utilities/Extensions.h"
#include "Utilities/ReMapper.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/kits/TextCollator.h"
#include "engine/realtime/RealtimeService.h"

namespace rt = engine::realtime;
using rt::Realtime;
using Map = GameModeManager::Map;
using Mission = DailyMissionsManager::MissionType;

namespace {
// The order here is the order of the dropdown entries, so option 2 stands for USA. Filling the
// dropdowns, saving an option and selecting the saved region all depend on it.
constexpr ServerRegion::Region kRegions[] = {ServerRegion::Region::Europe, ServerRegion::Region::Asia,
                                             ServerRegion::Region::USA,    ServerRegion::Region::India,
                                             ServerRegion::Region::Russia, ServerRegion::Region::Japan};

std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : key;
}

void Play(ClipType clip) {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(clip);
}

void NotifyKey(const char* key) {
    DialogSystem::Notify(Localized(key));
}

void CountMission(Mission mission) {
    if (auto* missions = DailyMissionsManager::Instance()) missions->AddValue(mission, 1);
}

void DisconnectWhenConnected() {
    if (Realtime::IsConnected()) Realtime::Disconnect();
}

ServerRegion::Region SavedRegion() {
    auto data = SaveSystem::PlayerData();
    return data ? data->NetworkData()->ServerRegion() : ServerRegion::DefaultRegion;
}

void SaveRegion(int option) {
    // Options outside 0 to 5 are ignored, which keeps the index inside the table.
    if (option < 0 || option >= static_cast<int>(std::size(kRegions))) return;
    if (auto data = SaveSystem::PlayerData()) data->NetworkData()->SetServerRegion(kRegions[option]);
}

// A map other than CITY and MOUNTAIN falls through to "racetrack". GoToMultiplayerGameScene and
// LobbyRoomBehaviour::Set split the maps the same way, so a new map needs a case in all three.
const char* MapKey(Map map) {
    return map == Map::CITY ? "city" : map == Map::MOUNTAIN ? "mountain" : "racetrack";
}

void SetTopPanelInteractable(bool interactable) {
    if (auto* top = MainMenuTopPanel::Instance()) top->SetInteractable(interactable);
}

GameNetworkManager* Manager() {
    return GameNetworkManager::Instance();
}
}  // namespace

void MultiplayerModeScreen::Start() {
    FillRegionDropdowns();
    // The region names are localized, so a language change rebuilds the entries. The listener
    // captures this screen and must be removed before the screen goes.
    LanguageManager::OnChangedLanguage.Add(this, [this] { FillRegionDropdowns(); });
    languageRegistered_ = true;
}

void MultiplayerModeScreen::OnDestroy() {
    // The flag is still false when the screen is destroyed before Start ran; there is nothing to
    // remove then.
    if (languageRegistered_) LanguageManager::OnChangedLanguage.Remove(this);
}

void MultiplayerModeScreen::FillRegionDropdowns() {
    std::vector<std::string> options;
    // The entry's key is the prefix plus the enum name, such as "Region_Europe".
    for (ServerRegion::Region region : kRegions)
        options.push_back(Localized(std::string("Region_") + std::string(EnumName(region).value_or(""))));
    for (auto* dropdown : {createRoomRegionsDropdown.get(), joinRoomRegionsDropdown.get()}) {
        if (!dropdown) continue;
        // Read before the entries are cleared and put back afterwards, so a rebuild keeps the
        // selection. It is set without notification, as a change handler would save the region
        // and, in the join menu, reconnect.
        const int value = dropdown->value();
        dropdown->ClearOptions();
        dropdown->AddOptions(options);
        dropdown->SetValueWithoutNotify(value);
        dropdown->RefreshShownValue();
    }
}

void MultiplayerModeScreen::Update() {
    // OnClickBackButton clears the flag, so a lost connection leads to one step back and not to
    // one in each frame.
    if (isOpen && joinRoomReadyForCheckDisconnect &&
        Realtime::NetworkClientState() == rt::ClientState::Disconnected)
        OnClickBackButton();
}

void MultiplayerModeScreen::OnShow(const WindowData& data) {
    ScreenFadeAnimation::OnShow(data);
    // The flag is cleared in the same call as the disconnect, before Update can take it for a lost
    // connection.
    DisconnectWhenConnected();
    joinRoomReadyForCheckDisconnect = false;
    // The top panel stays locked while this screen is up; OnClosedAfterAnimation releases it.
    SetTopPanelInteractable(false);
    SelectSavedRegion();
    OpenMenu(MenuType::SelectMode);
}

void MultiplayerModeScreen::OnClosedAfterAnimation() {
    SetTopPanelInteractable(true);
}

void MultiplayerModeScreen::SelectSavedRegion() {
    const ServerRegion::Region saved = SavedRegion();
    const auto found = std::find(std::begin(kRegions), std::end(kRegions), saved);
    // A saved region missing from the table leaves both dropdowns on the entry they had.
    if (found == std::end(kRegions)) {
        engine::Log::Error("Error!");
        return;
    }
    const int index = static_cast<int>(found - std::begin(kRegions));
    for (auto* dropdown : {createRoomRegionsDropdown.get(), joinRoomRegionsDropdown.get()}) {
        if (!dropdown) continue;
        dropdown->SetValueWithoutNotify(index);
        dropdown->RefreshShownValue();
    }
}

void MultiplayerModeScreen::OpenMenu(MenuType menu) {
    for (auto& info : menus) {
        if (info.menu != menu) {
            if (info.content) info.content->SetActive(false);
            continue;
        }
        // The refresh comes before the content is activated, so the menu appears with its fields
        // already reset.
        if (menu == MenuType::CreateRoom) RefreshCreateMenu();
        if (menu == MenuType::JoinRoom) RefreshJoinMenu();
        if (info.content) info.content->SetActive(true);
    }
    // OnClickBackButton reads this to choose between the mode menu and the main screen.
    activeMenu = menu;
}

void MultiplayerModeScreen::OnClickSelectModeCreateRoomButton() {
    Play(ClipType::Forward);
    OpenMenu(MenuType::CreateRoom);
}

void MultiplayerModeScreen::OnClickSelectModeJoinRoomButton() {
    Play(ClipType::Forward);
    OpenMenu(MenuType::JoinRoom);
}

void MultiplayerModeScreen::RefreshCreateMenu() {
    auto data = SaveSystem::PlayerData();
    if (createRoomRoomNameInputField) {
        std::string name = (data ? data->Username() : std::string()) + "'s Room";
        const int limit = createRoomRoomNameInputField->characterLimit();
        // Characters go from the front until the name fits (whole UTF-8 sequences).
        auto characters = [](const std::string& text) {
            // In UTF-8 the bytes of the form 10xxxxxx continue a character, so counting the others
            // counts characters: a two-byte letter counts once.
            return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
        };
        // Cutting at the front keeps the "'s Room" ending. With a limit of 12, "SpeedRacer's Room"
        // has 17 characters, loses five and becomes "Racer's Room". A limit of 0 means no cut.
        while (limit > 0 && characters(name) > limit) {
            // Moves past the continuation bytes, so the erase takes a whole character and leaves
            // no broken sequence in front.
            std::size_t next = 1;
            while (next < name.size() && (name[next] & 0xC0) == 0x80) ++next;
            name.erase(0, next);
        }
        createRoomRoomNameInputField->SetText(name);
    }
    if (createRoomPasswordInputField) createRoomPasswordInputField->SetText("");
    createRoomGameMap = Map::CITY;
    if (createRoomMapText) createRoomMapText->SetText("CITY");
}

void MultiplayerModeScreen::CreateRoomOnClickChangeMap(bool next) {
    createRoomGameMap =
        next ? Extensions::GetNextEnum(createRoomGameMap) : Extensions::GetPreviousEnum(createRoomGameMap);
    if (createRoomMapText) createRoomMapText->SetText(Localized(MapKey(createRoomGameMap)));
}

void MultiplayerModeScreen::CreateRoomOnChangeRegion(int option) {
    Play(ClipType::Forward);
    // Only saves the choice, since connecting waits for the create button. JoinRoomOnChangeRegion
    // also refreshes its menu, because the room list shown there came from the previous
    // connection.
    SaveRegion(option);
}

void MultiplayerModeScreen::OnClickCreateRoomMenuCreateRoomButton() {
    const std::string name = createRoomRoomNameInputField ? createRoomRoomNameInputField->text() : "";
    // Counts characters, not bytes: two characters are refused however many bytes they take, and
    // three pass.
    if (std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; }) < 3) {
        NotifyKey("roomNameShouldBeLongerThanThree");
        return;
    }
    GameNetworkManager* manager = Manager();
    if (!manager) return;
    DialogSystem::ShowLoading("");
    // Name, password and map are copied now, so edits made while the connection is being set up do
    // not change the room that is created.
    const std::string password = createRoomPasswordInputField ? createRoomPasswordInputField->text() : "";
    const Map map = createRoomGameMap;
    engine::Ref<MultiplayerModeScreen> self(this);
    manager->ReconnectToNetwork([self, name, password, map](bool connected) {
        // This branch touches no member, so it needs no test of self; the inner callback calls
        // into the screen and tests it first.
        if (!connected) {
            DialogSystem::HideLoading();
            NotifyKey("canNotConnectToServer");
            return;
        }
        GameNetworkManager* current = Manager();
        if (!current) return;
        current->CreateRoom(name, map, password, [self, map](bool created, std::int32_t code) {
            if (!self) return;
            if (created) {
                CountMission(Mission::CreateARoomForMultiplayerMode);
                self->GoToMultiplayerGameScene(map);
                return;
            }
            DialogSystem::HideLoading();
            // A name already in use gets its own notice, as the player can cure it by typing
            // another; the other codes share the general one.
            NotifyKey(code == protocol::rooms::Code(rt::ErrorCode::RoomNameInUse) ? "roomNameErrorSame"
                                                                                  : "canNotCreateRoom");
        });
    });
}

void MultiplayerModeScreen::RefreshJoinMenu() {
    // Connection and room list are both dropped before reconnecting, so after a region change no
    // room of the old region remains. Clearing the flag below keeps Update from reading this
    // disconnect as a loss.
    DisconnectWhenConnected();
    if (joinRoomNoRoomObject) joinRoomNoRoomObject->SetActive(true);
    if (joinRoomRegionsDropdown && joinRoomRegionsDropdown->captionText)
        joinRoomRegionsDropdown->captionText->SetText("---");
    joinRoomCurOrder = LobbyOrderType::PlayersPlus;
    joinRoomReadyForCheckDisconnect = false;
    joinRoomRoomsData.clear();
    GameNetworkManager* manager = Manager();
    if (!manager) return;
    DialogSystem::ShowLoading("");
    engine::Ref<MultiplayerModeScreen> self(this);
    manager->ReconnectToNetwork([self](bool connected) {
        if (!self) return;
        DialogSystem::HideLoading();
        if (!connected) {
            self->joinRoomReadyForCheckDisconnect = false;
            NotifyKey("canNotConnectToServer");
            self->OnClickBackButton();
            return;
        }
        // From here on a dropped connection sends the player back through Update.
        self->joinRoomReadyForCheckDisconnect = true;
        self->SelectSavedRegion();
        // 1 is the top of the list. It is set before SetJoinRoomsUI, which reads the scroll
        // position and keeps it.
        if (self->joinRoomRoomsScrollRect) self->joinRoomRoomsScrollRect->SetVerticalNormalizedPosition(1);
        self->SetJoinRoomsUI();
    });
}

void MultiplayerModeScreen::JoinRoomOnChangeRegion(int option) {
    Play(ClipType::Forward);
    SaveRegion(option);
    RefreshJoinMenu();
}

void MultiplayerModeScreen::JoinRoomOnReceivedRoomList(const std::vector<NetworkRoom>& rooms) {
    // The new list replaces the old one entirely, while the chosen order and the scroll position
    // carry over in SetJoinRoomsUI.
    joinRoomRoomsData = rooms;
    SetJoinRoomsUI();
}

void MultiplayerModeScreen::Order(std::vector<NetworkRoom>& rooms, LobbyOrderType order) {
    const engine::kits::TextCollator collator("en_US");
    auto key = [&](const NetworkRoom& a, const NetworkRoom& b) -> int {
        switch (order) {
            case LobbyOrderType::RoomNamePlus:
            case LobbyOrderType::RoomNameMinus:
                return collator.Compare(a.roomName, b.roomName);
            case LobbyOrderType::MapPlus:
            case LobbyOrderType::MapMinus:
                return collator.Compare(std::string(EnumName(a.gameMap).value_or("")),
                                        std::string(EnumName(b.gameMap).value_or("")));
            case LobbyOrderType::PlayersPlus:
            case LobbyOrderType::PlayersMinus:
                return a.curPlayers < b.curPlayers ? -1 : a.curPlayers > b.curPlayers ? 1 : 0;
        }
        return 0;
    };
    // The Plus orders sort downwards: under PlayersPlus, rooms with 2, 5 and 3 players come out as
    // 5, 3, 2.
    const bool descending = order == LobbyOrderType::RoomNamePlus || order == LobbyOrderType::MapPlus ||
                            order == LobbyOrderType::PlayersPlus;
    // Being stable, the sort leaves rooms that compare equal in the order they had. Both
    // directions use a strict comparison, as the sort requires; negating one to get the other
    // would put equal rooms before each other.
    std::stable_sort(rooms.begin(), rooms.end(), [&](const NetworkRoom& a, const NetworkRoom& b) {
        const int c = key(a, b);
        return descending ? c > 0 : c < 0;
    });
}

void MultiplayerModeScreen::SetJoinRoomsUI() {
    if (joinRoomRoomsData.empty()) {
        if (joinRoomNoRoomObject) joinRoomNoRoomObject->SetActive(true);
        for (auto* icon :
             {joinRoomRoomNameOrderIcon.get(), joinRoomMapOrderIcon.get(), joinRoomPlayersOrderIcon.get()})
            if (icon) icon->SetActive(false);
        Reload(0);
        return;
    }
    if (joinRoomNoRoomObject) joinRoomNoRoomObject->SetActive(false);
    Order(joinRoomRoomsData, joinRoomCurOrder);
    // Needs the enum to list a Plus and a Minus value for each column, in the order of the icons
    // below. With value 3, column is 1 and plus is false, so only the map icon shows, turned to 90
    // degrees.
    const int column = static_cast<int>(joinRoomCurOrder) / 2;
    const bool plus = static_cast<int>(joinRoomCurOrder) % 2 == 0;
    engine::GameObject* icons[] = {joinRoomRoomNameOrderIcon.get(), joinRoomMapOrderIcon.get(),
                                   joinRoomPlayersOrderIcon.get()};
    for (int i = 0; i < 3; ++i) {
        if (!icons[i]) continue;
        icons[i]->SetActive(i == column);
        if (i == column)
            icons[i]->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, plus ? -90.0f : 90.0f));
    }
    // The scroll rect counts from 1 at the top to 0 at the bottom, while Reload expects 0 at the
    // top. A value of 0.75 is passed on as 0.25, and Reload turns it back into 0.75, so the list
    // stays where the player left it.
    const float vertical =
        joinRoomRoomsScrollRect ? joinRoomRoomsScrollRect->verticalNormalizedPosition() : 1;
    Reload(ReMapper::ReMap(vertical, 0, 1, 1, 0, true));
}

void MultiplayerModeScreen::Reload(float position) {
    // All rows are hidden first, because a shorter list leaves rows past its end that would still
    // show old rooms.
    for (auto& row : joinRoomScroller)
        if (row) row->gameObject().SetActive(false);
    for (int i = 0; i < GetNumberOfCells(); ++i)
        if (LobbyRoomBehaviour* row = GetCellView(i)) {
            auto& rect = engine::ui::RectTransform::Of(row->gameObject());
            // Each row is placed half a row below its upper edge: with a height of 100, rows 0, 1
            // and 2 sit at -50, -150 and -250.
            rect.SetAnchoredPosition({0, -GetCellViewSize(i) * (static_cast<float>(i) + 0.5f)});
            row->gameObject().SetActive(true);
        }
    if (joinRoomRoomsScrollRect) joinRoomRoomsScrollRect->SetVerticalNormalizedPosition(1 - position);
}

LobbyRoomBehaviour* MultiplayerModeScreen::GetCellView(int index) {
    if (index < 0 || index >= GetNumberOfCells()) return nullptr;
    // Rows are made only when an index is first needed and are reused after that. If the template
    // yields no row, the result is null and Reload skips that index.
    while (static_cast<int>(joinRoomScroller.size()) <= index) {
        engine::Transform* parent = joinRoomRoomsScrollRect && joinRoomRoomsScrollRect->content
                                        ? &joinRoomRoomsScrollRect->content->transform()
                                        : &transform();
        engine::GameObject* made = engine::Templates::Instantiate(JoinRoomLobbyRoomBehaviourPrefab, parent);
        auto* row = made ? made->GetComponent<LobbyRoomBehaviour>() : nullptr;
        if (!row) return nullptr;
        row->screen = this;
        joinRoomScroller.emplace_back(row);
    }
    LobbyRoomBehaviour* row = joinRoomScroller[static_cast<std::size_t>(index)].get();
    // Filled again on each call, since the list may have been reordered or replaced since the row
    // was last used.
    if (row) row->Set(joinRoomRoomsData[static_cast<std::size_t>(index)]);
    return row;
}

void MultiplayerModeScreen::OnClickJoinRoomAnyOrderByButton(int column) {
    using O = LobbyOrderType;
    // Choosing another column starts with its Plus order; clicking the same column again switches
    // between Plus and Minus. An unknown column keeps the order and only redraws.
    switch (column) {
        case 0:
            joinRoomCurOrder = joinRoomCurOrder == O::RoomNamePlus ? O::RoomNameMinus : O::RoomNamePlus;
            break;
        case 1:
            joinRoomCurOrder = joinRoomCurOrder == O::MapPlus ? O::MapMinus : O::MapPlus;
            break;
        case 2:
            joinRoomCurOrder = joinRoomCurOrder == O::PlayersPlus ? O::PlayersMinus : O::PlayersPlus;
            break;
        default:
            break;
    }
    SetJoinRoomsUI();
}

void MultiplayerModeScreen::JoinRoom(const std::string& roomName, bool passwordRequired,
                                     const std::string& password) {
    // Outside the lobby state, such as while still connecting, a click is dropped without sound or
    // notice.
    if (Realtime::NetworkClientState() != rt::ClientState::JoinedLobby) return;
    Play(ClipType::Forward);
    // Looked up in the latest list, so a room that has gone or filled up gives a notice and no
    // attempt to connect.
    auto found = std::find_if(joinRoomRoomsData.begin(), joinRoomRoomsData.end(),
                              [&](const NetworkRoom& room) { return room.roomName == roomName; });
    if (found == joinRoomRoomsData.end()) {
        NotifyKey("roomNotFound");
        return;
    }
    if (found->curPlayers >= found->maxPlayers) {
        NotifyKey("roomIsFull");
        return;
    }
    // Copied because a new list may replace the vector before the join is answered, which would
    // leave found dangling.
    const NetworkRoom entry = *found;
    // No connection is made on this path: the chosen room is stored, the password popup opens and
    // the call ends. Connecting takes a call with passwordRequired false.
    if (passwordRequired) {
        joinRoomSelectedRoomNameForEnterRoomPasswordArea = roomName;
        joinRoomSelectedRoomPasswordForEnterRoomPasswordArea = entry.roomPassword;
        try {
            EnterRoomPasswordPopup::Instance()->Open();
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
        return;
    }
    joinRoomSelectedRoomNameForEnterRoomPasswordArea.clear();
    joinRoomSelectedRoomPasswordForEnterRoomPasswordArea.clear();
    DialogSystem::ShowLoading("");
    // Cleared during the join so that a passing Disconnected state does not make Update leave the
    // menu; a refused join sets it again.
    joinRoomReadyForCheckDisconnect = false;
    GameNetworkManager* manager = Manager();
    if (!manager) return;
    engine::Ref<MultiplayerModeScreen> self(this);
    manager->ConnectToRoom(
        roomName,
        [self, roomName, entry](bool joined, std::int32_t code) {
            if (!self) return;
            if (joined) {
                // The map in the latest list is preferred; the copy taken at the click serves when
                // the room is no longer listed.
                auto shown = std::find_if(self->joinRoomRoomsData.begin(), self->joinRoomRoomsData.end(),
                                          [&](const NetworkRoom& room) { return room.roomName == roomName; });
                self->GoToMultiplayerGameScene(shown != self->joinRoomRoomsData.end() ? shown->gameMap
                                                                                      : entry.gameMap);
                CountMission(Mission::JoinARoomInMultiplayerMode);
                return;
            }
            self->joinRoomReadyForCheckDisconnect = true;
            DialogSystem::HideLoading();
            NotifyKey(GameNetworkManager::JoinRefusalMessageKey(code));
        },
        password);
}

void MultiplayerModeScreen::GoToMultiplayerGameScene(Map map) {
    DialogSystem::HideLoading();
    // Stopped before the scene change, so that messages of the room are not handled while the old
    // scene is still up. This screen does not start the queue again.
    Realtime::SetMessageQueueRunning(false);
    GameModeManager* modes = GameModeManager::Instance();
    if (modes) modes->gameMode = GameModeManager::GameMode::MULTIPLAYER;
    if (map == Map::MOUNTAIN) CountMission(Mission::JoinARoomThatIncludingMountainMapInMultiplayer);
    // Mode and map are both set before ChangeScene, so they are in place when the new scene
    // starts.
    if (modes) modes->map = map;
    const char* scene = map == Map::CITY       ? "Map_City"
                        : map == Map::MOUNTAIN ? "Map_Mountain"
                                               : "Map_RaceTrack";
    if (SceneLoader* loader = SceneLoader::Instance()) loader->ChangeScene(scene);
}

void MultiplayerModeScreen::OnClickBackButton() {
    Play(ClipType::Back);
    // Cleared before the disconnect at the end. Otherwise Update would see the Disconnected state
    // and step back a second time, from the mode menu to the main screen.
    joinRoomReadyForCheckDisconnect = false;
    if (activeMenu == MenuType::CreateRoom || activeMenu == MenuType::JoinRoom) {
        OpenMenu(MenuType::SelectMode);
    } else {
        // An exception while opening the main screen is logged here, so the disconnect below still
        // happens.
        try {
            MainScreen::Instance()->Open();
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
    DisconnectWhenConnected();
}

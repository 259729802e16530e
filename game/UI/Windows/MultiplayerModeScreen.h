#pragma once
#include <string>
#include <vector>

#include "Network/NetworkRoom.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "UI/Windows/ScreenFadeAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class LobbyRoomBehaviour;

// Where the player enters multiplayer: create a room (name, password, map, region) or join one of
// the lobby's rooms (region, three orderings, a lock on rooms with a password); the map scene
// loads once the room is created or joined.
class MultiplayerModeScreen : public ScreenFadeAnimation<MultiplayerModeScreen> {
public:
    enum class MenuType : int { CreateRoom = 0, JoinRoom = 1, SelectMode = 2 };
    enum class LobbyOrderType : int {
        RoomNamePlus = 0,
        RoomNameMinus = 1,
        MapPlus = 2,
        MapMinus = 3,
        PlayersPlus = 4,
        PlayersMinus = 5
    };
    struct MenuInfo {
        MenuType menu = MenuType::SelectMode;
        engine::Ref<engine::GameObject> content;
    };
    static constexpr float kCellViewSize = 83.47f;

    std::vector<MenuInfo> menus;
    MenuType activeMenu = MenuType::SelectMode;
    engine::Ref<engine::ui::InputField> createRoomRoomNameInputField;
    engine::Ref<engine::ui::InputField> createRoomPasswordInputField;
    engine::Ref<engine::ui::Text> createRoomMapText;
    engine::Ref<engine::ui::Dropdown> createRoomRegionsDropdown;
    GameModeManager::Map createRoomGameMap = GameModeManager::Map::CITY;
    engine::Ref<engine::ui::Dropdown> joinRoomRegionsDropdown;
    engine::Ref<engine::ui::ScrollRect> joinRoomRoomsScrollRect;
    engine::Ref<engine::GameObject> joinRoomNoRoomObject;
    // The rows shown, one per entry of joinRoomRoomsData, made from the row template.
    std::vector<engine::Ref<LobbyRoomBehaviour>> joinRoomScroller;
    std::string JoinRoomLobbyRoomBehaviourPrefab;
    engine::Ref<engine::GameObject> joinRoomRoomNameOrderIcon;
    engine::Ref<engine::GameObject> joinRoomMapOrderIcon;
    engine::Ref<engine::GameObject> joinRoomPlayersOrderIcon;
    std::vector<NetworkRoom> joinRoomRoomsData;
    LobbyOrderType joinRoomCurOrder = LobbyOrderType::PlayersPlus;
    bool joinRoomReadyForCheckDisconnect = false;
    std::string joinRoomSelectedRoomNameForEnterRoomPasswordArea;
    std::string joinRoomSelectedRoomPasswordForEnterRoomPasswordArea;

    void OnShow(const WindowData& data) override;
    void OnClosedAfterAnimation() override;
    void OnClickBackButton() override;

    int GetNumberOfCells() const { return static_cast<int>(joinRoomRoomsData.size()); }
    float GetCellViewSize(int /*index*/) const { return kCellViewSize; }
    LobbyRoomBehaviour* GetCellView(int index);

    void OnClickSelectModeCreateRoomButton();
    void OnClickSelectModeJoinRoomButton();
    void CreateRoomOnClickChangeMap(bool next);
    void CreateRoomOnChangeRegion(int option);
    void OnClickCreateRoomMenuCreateRoomButton();
    void JoinRoomOnChangeRegion(int option);
    void OnClickJoinRoomAnyOrderByButton(int column);
    void JoinRoomOnReceivedRoomList(const std::vector<NetworkRoom>& rooms);
    // From a row (with its lock) and from the password popup (with the typed password, which the
    // server checks).
    void JoinRoom(const std::string& roomName, bool passwordRequired, const std::string& password);
    void GoToMultiplayerGameScene(GameModeManager::Map map);
    void SetJoinRoomsUI();
    void OpenMenu(MenuType menu);
    // Orders rooms as the join menu does (stable; names and maps compare as en-US texts).
    static void Order(std::vector<NetworkRoom>& rooms, LobbyOrderType order);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FillRegionDropdowns();
    void SelectSavedRegion();
    void RefreshCreateMenu();
    void RefreshJoinMenu();
    void Reload(float position);
    bool languageRegistered_ = false;
};

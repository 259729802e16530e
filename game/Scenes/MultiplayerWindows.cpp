/*
 * Builds the main menu's multiplayer screen and room password popup from game objects and stores
 * the widgets in the two windows' fields, where the window classes use them. AddToMainMenu is the
 * way in: it builds both windows and lists them with the managers. The screen's three menus are
 * made inactive and recorded by type in `menus`. Lobby rows are not made along with the screen;
 * their builder is registered as a template, and the join menu gives the screen its name. The
 * lambdas hold an engine::Ref to their target and test it first, since a widget's event may fire
 * after the target is gone.
 */
#include "Scenes/MultiplayerWindows.h"

#include <exception>

#include "Scenes/SceneWidgets.h"
#include "UI/Windows/EnterRoomPasswordPopup.h"
#include "UI/Windows/LobbyRoomBehaviour.h"
#include "UI/Windows/MultiplayerModeScreen.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
namespace ui = engine::ui;
using engine::GameObject;
using namespace SceneWidgets;
using Screen = MultiplayerModeScreen;

// The template's builder: it gets only a scene, so the row starts as a root object and whoever
// asks for it must parent it. Its height is six units less than kCellViewSize, so rows set at that
// pitch show a gap of six between them.
GameObject& BuildLobbyRoom(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("LobbyRoom");
    Place(root, {0, 0}, {1400, Screen::kCellViewSize - 6});
    root.AddComponent<ui::Image>().SetColor({0.12f, 0.12f, 0.14f, 0.9f});
    auto& button = root.AddComponent<ui::Button>();
    auto& row = root.AddComponent<LobbyRoomBehaviour>();
    row.images = {&button};
    // The listeners capture this Ref by value rather than the local reference, so a press that
    // arrives after the row is destroyed is ignored.
    engine::Ref<LobbyRoomBehaviour> self(&row);
    button.onPointerDown.AddListener([self] {
        if (self) self->OnPointerDown();
    });
    button.onPointerUp.AddListener([self] {
        if (self) self->OnPointerUp();
    });
    BindClick(button, row, &LobbyRoomBehaviour::OnPointerClick);
    GameObject& lock = root.CreateChild("LockImage");
    Place(lock, {-650, 0}, {50, 50});
    // The lock lies over the row's button; as a raycast target it would take presses meant for the
    // row.
    lock.AddComponent<ui::Image>().SetRaycastTarget(false);
    row.lockImage = &lock;
    // The x positions -300, 200 and 520 are also those of the order buttons in BuildJoinRoom,
    // which serve as the column heads. Move both sets together.
    row.roomNameText = &Label(root, "RoomNameText", {-300, 0}, {600, 70}, 34);
    row.gameMapText = &Label(root, "GameMapText", {200, 0}, {300, 70}, 34);
    row.playersText = &Label(root, "PlayersText", {520, 0}, {200, 70}, 34);
    return root;
}

// Makes a text box whose background, input and target graphic share one object, with the text
// label as a child. The label is 680 by 90 inside 700 by 100, which leaves margins of ten at the
// sides and five above and below.
ui::InputField& Field(GameObject& parent, const char* name, engine::Vector2 position, int limit) {
    GameObject& field = parent.CreateChild(name);
    Place(field, position, {700, 100});
    auto& image = field.AddComponent<ui::Image>();
    auto& input = field.AddComponent<ui::InputField>();
    input.SetTargetGraphic(&image);
    input.SetCharacterLimit(limit);
    input.textComponent = &Label(field, "Text", {0, 0}, {680, 90}, 38);
    return input;
}

// Serves both the create and the join menu; `onChange` decides which of the screen's handlers gets
// the chosen option's index. The options themselves are not filled in here.
ui::Dropdown& RegionDropdown(GameObject& parent, engine::Vector2 position, Screen& screen,
                             void (Screen::*onChange)(int)) {
    GameObject& object = parent.CreateChild("RegionsDropdown");
    Place(object, position, {500, 100});
    object.AddComponent<ui::Image>();
    auto& dropdown = object.AddComponent<ui::Dropdown>();
    dropdown.captionText = &Label(object, "Label", {0, 0}, {480, 90}, 36);
    dropdown.onValueChanged.AddListener([self = engine::Ref<Screen>(&screen), onChange](int option) {
        if (!self) return;
        // An exception from the handler is logged here and does not travel on into the dropdown's
        // event. The log line names the dropdown but not the menu it belongs to.
        try {
            (self.get()->*onChange)(option);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("RegionsDropdown : ") + e.what());
        }
    });
    return dropdown;
}

// Needs `screen.content` to be set already. The menu fills the content area and starts inactive,
// so the three menus can lie on top of each other; the entry in `menus` is what lets the screen
// find one by its type.
GameObject& Menu(Screen& screen, Screen::MenuType type, const char* name) {
    GameObject& menu = screen.content->CreateChild(name);
    ui::RectTransform::Of(menu).StretchToParent();
    menu.SetActive(false);
    screen.menus.push_back({type, &menu});
    return menu;
}

// The first choice, to create or to join. Each button is 560 wide and centred 350 from the middle,
// so the left one ends at -70 and the right one starts at 70.
void BuildSelectMode(Screen& screen) {
    GameObject& menu = Menu(screen, Screen::MenuType::SelectMode, "SelectModeMenu");
    ui::Button& create = MakeButton(menu, "SelectModeCreateRoomButton", {-350, 0}, {560, 300});
    LocalizedLabel(create.gameObject(), "Text", "createRoom", {0, 0}, {540, 100}, 48);
    BindClick(create, screen, &Screen::OnClickSelectModeCreateRoomButton);
    ui::Button& join = MakeButton(menu, "SelectModeJoinRoomButton", {350, 0}, {560, 300});
    LocalizedLabel(join.gameObject(), "Text", "joinRoom", {0, 0}, {540, 100}, 48);
    BindClick(join, screen, &Screen::OnClickSelectModeJoinRoomButton);
}

// Title and control rows stand 130 apart, from y 250 down to -140, with the create button below
// them. What the player enters stays in the widgets; the screen reaches it through the fields set
// here.
void BuildCreateRoom(Screen& screen) {
    GameObject& menu = Menu(screen, Screen::MenuType::CreateRoom, "CreateRoomMenu");
    LocalizedLabel(menu, "RoomNameTitle", "roomName", {-500, 250}, {400, 80}, 36);
    screen.createRoomRoomNameInputField = &Field(menu, "RoomNameInputField", {150, 250}, 32);
    LocalizedLabel(menu, "PasswordTitle", "password", {-500, 120}, {400, 80}, 36);
    screen.createRoomPasswordInputField = &Field(menu, "PasswordInputField", {150, 120}, 32);
    LocalizedLabel(menu, "MapTitle", "map", {-500, -10}, {400, 80}, 36);
    screen.createRoomMapText = &Label(menu, "MapText", {150, -10}, {400, 80}, 40);
    // The arrows flank the map name: the text spans -50 to 350, the left arrow ends at -80 and the
    // right one starts at 380, which leaves 30 on either side.
    ui::Button& previous = MakeButton(menu, "PreviousMapButton", {-130, -10}, {100, 100});
    // The handler takes a direction, so these two buttons need a lambda where BindClick is enough
    // for the others: false steps back and true steps forward.
    Bind(previous, "PreviousMapButton", [self = engine::Ref<Screen>(&screen)] {
        if (self) self->CreateRoomOnClickChangeMap(false);
    });
    ui::Button& next = MakeButton(menu, "NextMapButton", {430, -10}, {100, 100});
    Bind(next, "NextMapButton", [self = engine::Ref<Screen>(&screen)] {
        if (self) self->CreateRoomOnClickChangeMap(true);
    });
    LocalizedLabel(menu, "RegionTitle", "region", {-500, -140}, {400, 80}, 36);
    screen.createRoomRegionsDropdown =
        &RegionDropdown(menu, {150, -140}, screen, &Screen::CreateRoomOnChangeRegion);
    ui::Button& create = MakeButton(menu, "CreateRoomButton", {0, -320}, {500, 130});
    LocalizedLabel(create.gameObject(), "Text", "createRoom", {0, 0}, {480, 100}, 44);
    BindClick(create, screen, &Screen::OnClickCreateRoomMenuCreateRoomButton);
}

// Builds the region choice, the column heads that sort the list, the scrolling list and the text
// for an empty lobby. The list starts without rows.
void BuildJoinRoom(Screen& screen) {
    GameObject& menu = Menu(screen, Screen::MenuType::JoinRoom, "JoinRoomMenu");
    screen.joinRoomRegionsDropdown =
        &RegionDropdown(menu, {500, 400}, screen, &Screen::JoinRoomOnChangeRegion);
    const char* columns[] = {"OrderByRoomNameButton", "OrderByMapButton", "OrderByPlayersButton"};
    const char* keys[] = {"roomName", "map", "players"};
    const float x[] = {-300, 200, 520};
    // Pointers to the screen's own Ref fields, so that the loop can fill them. The arrays run in
    // parallel, and the index is also the number the order handler receives: 0 for the room name,
    // 1 for the map, 2 for the players. Reordering the columns changes what those numbers mean.
    engine::Ref<engine::GameObject>* icons[] = {
        &screen.joinRoomRoomNameOrderIcon, &screen.joinRoomMapOrderIcon, &screen.joinRoomPlayersOrderIcon};
    for (int column = 0; column < 3; ++column) {
        ui::Button& order = MakeButton(menu, columns[column], {x[column], 290}, {300, 80});
        LocalizedLabel(order.gameObject(), "Text", keys[column], {0, 0}, {240, 70}, 32);
        Bind(order, columns[column], [self = engine::Ref<Screen>(&screen), column] {
            if (self) self->OnClickJoinRoomAnyOrderByButton(column);
        });
        GameObject& icon = order.gameObject().CreateChild("OrderIcon");
        Place(icon, {130, 0}, {40, 40});
        icon.AddComponent<ui::Image>().SetRaycastTarget(false);
        // No column shows an order mark until the icon is activated through the screen's field.
        icon.SetActive(false);
        *icons[column] = &icon;
    }
    // The view reaches from y -550 to 230, just under the order buttons, whose lower edge is at
    // 250. It is 20 wider than a lobby row.
    GameObject& view = menu.CreateChild("Scroll View");
    Place(view, {0, -160}, {1420, 780});
    screen.joinRoomRoomsScrollRect = &view.AddComponent<ui::ScrollRect>();
    screen.joinRoomRoomsScrollRect->SetHorizontal(false);
    GameObject& list = view.CreateChild("Content");
    // Anchored along the view's top edge with the pivot at the top, so a taller list grows
    // downwards and its first row stays in place. The zero width delta means as wide as the view,
    // and the height of 780 equals the view's, so there is nothing to scroll at first.
    auto& listRect = ui::RectTransform::Of(list);
    listRect.SetAnchorMin({0, 1});
    listRect.SetAnchorMax({1, 1});
    listRect.SetPivot({0.5f, 1});
    listRect.SetSizeDelta({0, 780});
    screen.joinRoomRoomsScrollRect->content = &listRect;
    // A template name, not an object: it must match the name BuildLobbyRoom is registered under.
    screen.JoinRoomLobbyRoomBehaviourPrefab = MultiplayerWindows::kLobbyRoomTemplate;
    screen.joinRoomNoRoomObject =
        &LocalizedLabel(menu, "NoRoomText", "noRoom", {0, -100}, {900, 90}, 40).gameObject();
}

// The template registry may already hold the row from an earlier visit to the menu, so the builder
// is registered only when its name is absent.
MultiplayerModeScreen& BuildMultiplayerModeScreen(GameObject& parent) {
    if (!engine::Templates::Has(MultiplayerWindows::kLobbyRoomTemplate))
        engine::Templates::Register(MultiplayerWindows::kLobbyRoomTemplate, BuildLobbyRoom);
    auto& screen = Window<Screen>(parent, "MultiplayerModeScreen", true);
    BuildSelectMode(screen);
    BuildCreateRoom(screen);
    BuildJoinRoom(screen);
    return screen;
}

EnterRoomPasswordPopup& BuildEnterRoomPasswordPopup(GameObject& parent) {
    // Popup sets this pointer through its last argument; it is null until that call returns.
    GameObject* panel = nullptr;
    auto& popup = Popup<EnterRoomPasswordPopup>(parent, "EnterRoomPasswordPopup", {900, 520}, panel);
    LocalizedLabel(*panel, "Title", "password", {0, 180}, {800, 80}, 44);
    // The same limit of 32 as the create menu's password field. With a lower one here, a long room
    // password could not be typed in full.
    popup.inputField = &Field(*panel, "PasswordInputField", {0, 30}, 32);
    ui::Button& send = MakeButton(*panel, "SendButton", {-180, -150}, {320, 110});
    LocalizedLabel(send.gameObject(), "Text", "send", {0, 0}, {300, 90}, 38);
    BindClick(send, popup, &EnterRoomPasswordPopup::OnClickSendButton);
    ui::Button& cancel = MakeButton(*panel, "CancelButton", {180, -150}, {320, 110});
    LocalizedLabel(cancel.gameObject(), "Text", "cancel", {0, 0}, {300, 90}, 38);
    BindClick(cancel, popup, &EnterRoomPasswordPopup::OnClickCancelButton);
    return popup;
}
}  // namespace

// The popup goes last in the manager's list but first among its siblings: list order and drawing
// order are separate. The windows stay owned by their game objects, and the lists only refer to
// them.
void MultiplayerWindows::AddToMainMenu(GameObject& screenRoot, GameObject& popupRoot, ScreenManager& screens,
                                       PopupManager& popups) {
    MultiplayerModeScreen& screen = BuildMultiplayerModeScreen(screenRoot);
    screens.screens.push_back(&screen);
    EnterRoomPasswordPopup& popup = BuildEnterRoomPasswordPopup(popupRoot);
    // Under the popups made before it (the sign-in popup stays on top).
    popup.gameObject().transform().SetSiblingIndex(0);
    popups.popups.push_back(&popup);
}

/*
 * Builds the heads-up interface of a multiplayer room and the templates it takes its rows from.
 * RegisterTemplates stores builder functions under string keys, and BuildMultiplayerInterface
 * later asks engine::Instantiate for the two kinds of row by the same keys, so the registration
 * has to run before AddToMapScene for those rows to exist. AddToMapScene puts the interface under
 * the root object that carries the InGameInterfaceManager and adds it to that manager's list.
 * Widgets that a component works with later are handed to it as pointers while they are being
 * made.
 */
#include "Scenes/RoomWindows.h"

#include "Network/PlayerNetwork.h"
#include "Scenes/SceneWidgets.h"
#include "UI/Game/ChatMessageBehaviour.h"
#include "UI/Game/IdCardUIForMultiplayer.h"
#include "UI/Game/MultiplayerInterface.h"
#include "UI/Game/MultiplayerPlayerListItemBehaviour.h"
#include "UI/Windows/InGameInterfaceManager.h"
#include "Utilities/ContentSizeFitterForChild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
namespace ui = engine::ui;
using engine::GameObject;
using namespace SceneWidgets;

GameObject& BuildChatRow(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("ChatMessage");
    Place(root, {0, 0}, {700, 50});
    auto& row = root.AddComponent<ChatMessageBehaviour>();
    row.text = &Label(root, "Text", {0, 0}, {680, 46}, 28);
    auto& fitter = root.AddComponent<ContentSizeFitterForChild>();
    // The fitter follows the text's rectangle, so the label has to be made before it. Width is
    // left alone; in height the 4 of spacing on a text 46 tall gives the root's own 50.
    fitter.child = &ui::RectTransform::Of(row.text->gameObject());
    fitter.width = false;
    fitter.spacingForHeight = 4;
    row.contentSizeFitterForChild = &fitter;
    return root;
}

GameObject& BuildPlayerRow(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("PlayerListItem");
    Place(root, {0, 0}, {900, 90});
    root.AddComponent<ui::Image>().SetColor({0.12f, 0.12f, 0.14f, 0.9f});
    auto& row = root.AddComponent<MultiplayerPlayerListItemBehaviour>();
    row.playerNameText = &Label(root, "PlayerNameText", {-250, 0}, {360, 70}, 32);
    row.lvText = &Label(root, "LvText", {-20, 0}, {100, 70}, 32);
    // The icon and the text of the car hang under one object, so the row can show or hide them
    // together through carInfos. Their positions count from that object, not from the row: the
    // icon at -120 stands at 130 in the row.
    GameObject& infos = root.CreateChild("CarInfos");
    Place(infos, {250, 0}, {380, 90});
    row.carInfos = &infos;
    GameObject& icon = infos.CreateChild("CarInfoIcon");
    Place(icon, {-120, 0}, {120, 70});
    row.canInfoIcon = &icon.AddComponent<ui::Image>();
    row.canInfoIcon->SetRaycastTarget(false);
    row.carInfoText = &Label(infos, "CarInfoText", {80, 0}, {220, 80}, 24);
    ui::Button& race = MakeButton(root, "RaceButton", {400, 0}, {90, 70});
    // The row component is passed as the target, and a failing click is logged under the button's
    // name, "RaceButton".
    BindClick(race, row, &MultiplayerPlayerListItemBehaviour::OnClickRaceButton);
    row.raceButton = &race.gameObject();
    return root;
}

// The name card stands over the car on a canvas of its own in the world, a centimetre a unit.
GameObject& BuildIdCard(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("IdCard");
    root.AddComponent<ui::Canvas>().SetRenderMode(ui::Canvas::RenderMode::WorldSpace);
    Place(root, {0, 0}, {420, 110});
    // At this scale the card of 420 by 110 units measures 4.2 by 1.1 in the world.
    root.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto& card = root.AddComponent<IdCardUIForMultiplayer>();
    card.playerNameText = &Label(root, "PlayerNameText", {0, 40}, {400, 50}, 36);
    card.levelText = &Label(root, "LevelText", {-150, -10}, {100, 40}, 28);
    card.rankText = &Label(root, "RankText", {60, -10}, {280, 40}, 28);
    return root;
}

MultiplayerInterface& BuildMultiplayerInterface(GameObject& canvas) {
    // Made without a canvas group, since this interface does not fade. Window has already created
    // the content object, which the code below relies on.
    auto& hud = Window<MultiplayerInterface>(canvas, "MultiplayerInterface", false);
    GameObject& content = *hud.content;
    hud.chatRowTemplate = RoomWindows::kChatRowTemplate;
    hud.playerRowTemplate = RoomWindows::kPlayerRowTemplate;

    GameObject& top = content.CreateChild("TopChatMessagePanel");
    Place(top, {0, 470}, {1100, 70});
    top.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.5f});
    hud.topChatMessagePanel = &top.AddComponent<ui::CanvasGroup>();
    hud.topChatMessagePanelText = &Label(top, "TopChatMessagePanelText", {0, 0}, {1080, 60}, 30);

    ui::Button& chat = MakeButton(content, "ChatButton", {-880, 300}, {120, 100});
    LocalizedLabel(chat.gameObject(), "Text", "chat", {0, 0}, {110, 80}, 28);
    BindClick(chat, hud, &MultiplayerInterface::OnClickChatButton);
    hud.chatButton = &chat;
    ui::Button& players = MakeButton(content, "PlayerListButton", {-880, 180}, {120, 100});
    LocalizedLabel(players.gameObject(), "Text", "players", {0, 0}, {110, 80}, 28);
    BindClick(players, hud, &MultiplayerInterface::SetActivePlayerListUI);
    hud.playerListButton = &players;

    GameObject& panel = content.CreateChild("ChatPanel");
    Place(panel, {-420, 60}, {760, 640});
    panel.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.6f});
    hud.chatPanel = &panel;
    GameObject& view = panel.CreateChild("Scroll View");
    Place(view, {0, 50}, {740, 520});
    hud.chatPanelScrollRect = &view.AddComponent<ui::ScrollRect>();
    // Messages run down the list, so the view scrolls vertically and stays put sideways.
    hud.chatPanelScrollRect->SetHorizontal(false);
    GameObject& list = view.CreateChild("Content");
    ui::RectTransform::Of(list).StretchToParent();
    hud.chatPanelScrollRect->content = &ui::RectTransform::Of(list);
    // The row is made straight inside the scrolled list and the interface keeps its component.
    // When Instantiate gives nothing, the pointer is left as it was and the rest of the panel is
    // still built.
    if (GameObject* row = engine::Instantiate(RoomWindows::kChatRowTemplate, &list.transform()))
        hud.spawneableChatMessagePrefab = row->GetComponent<ChatMessageBehaviour>();
    GameObject& field = panel.CreateChild("MessageInputField");
    Place(field, {-80, -270}, {560, 80});
    auto& fieldImage = field.AddComponent<ui::Image>();
    hud.messageInputField = &field.AddComponent<ui::InputField>();
    hud.messageInputField->SetTargetGraphic(&fieldImage);
    hud.messageInputField->SetCharacterLimit(100);
    hud.messageInputField->textComponent = &Label(field, "Text", {0, 0}, {540, 70}, 30);
    ui::Button& send = MakeButton(panel, "SendButton", {290, -270}, {160, 80});
    LocalizedLabel(send.gameObject(), "Text", "send", {0, 0}, {150, 70}, 30);
    BindClick(send, hud, &MultiplayerInterface::OnClickSendButton);

    GameObject& listPanel = content.CreateChild("PlayerListUI");
    Place(listPanel, {0, 0}, {960, 760});
    listPanel.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.7f});
    hud.playerListUI = &listPanel;
    // Here the row goes directly under the panel, which has no scroll view.
    if (GameObject* row = engine::Instantiate(RoomWindows::kPlayerRowTemplate, &listPanel.transform()))
        hud.spawnablePlayerListItemPrefab = row->GetComponent<MultiplayerPlayerListItemBehaviour>();
    return hud;
}
}  // namespace

void RoomWindows::RegisterTemplates() {
    // The functions are passed and not called, so no scene is needed at this point.
    engine::Templates::Register(kChatRowTemplate, BuildChatRow);
    engine::Templates::Register(kPlayerRowTemplate, BuildPlayerRow);
    // One builder serves the whole list of card names; the names differ just in the key, which is
    // the folder followed by the name.
    for (const char* card : PlayerNetwork::KnownIdCardNames)
        engine::Templates::Register(std::string(PlayerNetwork::IdCardsFolder) + card, BuildIdCard);
}

void RoomWindows::AddToMapScene(engine::Scene& scene) {
    // GetComponent looks at the root itself and not at its children. The first manager found gets
    // the interface and the search ends, so it is added once; a scene without such a root is left
    // unchanged.
    for (GameObject* root : scene.GetRootGameObjects())
        if (auto* manager = root->GetComponent<InGameInterfaceManager>()) {
            manager->interfaces.emplace_back(&BuildMultiplayerInterface(*root));
            return;
        }
}

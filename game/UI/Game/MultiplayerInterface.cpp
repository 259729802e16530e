/*
 * Keeps a short queue of chat lines and draws it, along with the room's player list, into pooled
 * rows. An incoming line goes to OnMessageReceived, which queues it, updates the top line and
 * rebuilds the chat panel if that is open. Joins and leaves arrive through the network hub's
 * events and refresh the player list if it is open. Hidden panels are not kept current, so the
 * click handlers rebuild a panel just before showing it. Start must run first, because it seeds
 * each pool with its first row.
 */
#include "UI/Game/MultiplayerInterface.h"

#include <exception>

#include "Network/MultiplayerText.h"
#include "Network/NetworkEventListener.h"
#include "Network/PlayerNetwork.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/Game/ChatMessageBehaviour.h"
#include "UI/Game/MultiplayerPlayerListItemBehaviour.h"
#include "UI/Windows/InGameInterfaceManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/realtime/RealtimeService.h"

namespace rt = engine::realtime;
using rt::Realtime;

namespace {
// Accepts null, and skips the call when the object is already in the wanted state.
void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

// A row of a list: the one at `index` when made already, else a new one from the template.
template <typename Row>
Row* RowAt(std::vector<engine::Ref<Row>>& rows, std::size_t index, const std::string& path) {
    // Rows are added until the index exists, each under the first row's parent. The pool therefore
    // needs a live first row, and without one the result is null. New rows start hidden, so the
    // caller shows them once they are filled.
    while (rows.size() <= index) {
        if (rows.empty() || !rows.front()) return nullptr;
        engine::GameObject* made = engine::Templates::Instantiate(path, rows.front()->transform().parent());
        Row* row = made ? made->GetComponent<Row>() : nullptr;
        if (!row) return nullptr;
        made->SetActive(false);
        rows.emplace_back(row);
    }
    return rows[index].get();
}
}  // namespace

std::string MultiplayerInterface::MessageData::ToJson() const {
    engine::Json json = engine::Json::object();
    json["messageType"] = static_cast<int>(messageType);
    json["sender"] = sender;
    json["senderLevel"] = senderLevel;
    // A notice without text is written as an explicit null, which FromJson reads back as none.
    json["message"] = message ? engine::Json(*message) : engine::Json(nullptr);
    return json.dump();
}

std::optional<MultiplayerInterface::MessageData> MultiplayerInterface::MessageData::FromJson(
    const std::string& json) {
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception.
    const engine::Json parsed = engine::Json::parse(json, nullptr, false);
    auto refuse = [] {
        engine::Log::Warning("MultiplayerInterface: a chat line that does not read was dropped");
        return std::nullopt;
    };
    if (parsed.is_discarded() || !parsed.is_object()) return refuse();
    auto type = parsed.find("messageType");
    auto sender = parsed.find("sender");
    auto level = parsed.find("senderLevel");
    auto message = parsed.find("message");
    if (type == parsed.end() || !type->is_number_integer() || sender == parsed.end() ||
        !sender->is_string() || level == parsed.end() || !level->is_number_integer())
        return refuse();
    // Both numbers are read as 64-bit and range-checked before they are narrowed. A type of 3 is
    // refused, so the cast below always yields one of the three named values.
    const auto typeValue = type->get<long long>();
    if (typeValue < 0 || typeValue > 2) return refuse();
    const auto levelValue = level->get<long long>();
    if (levelValue < INT32_MIN || levelValue > INT32_MAX) return refuse();
    MessageData data;
    data.messageType = static_cast<MessageType>(typeValue);
    data.sender = sender->get<std::string>();
    data.senderLevel = static_cast<std::int32_t>(levelValue);
    // A missing or null message is accepted and left empty; a value of another kind, such as a
    // number, refuses the whole line.
    if (message != parsed.end() && message->is_string())
        data.message = message->get<std::string>();
    else if (message != parsed.end() && !message->is_null())
        return refuse();
    return data;
}

MultiplayerInterface* MultiplayerInterface::Find() {
    auto* manager = InGameInterfaceManager::Instance();
    if (!manager) return nullptr;
    // The interfaces are of mixed types, so the first one that casts to this class is taken.
    for (const auto& window : manager->interfaces)
        if (auto* found = dynamic_cast<MultiplayerInterface*>(window.get())) return found;
    return nullptr;
}

void MultiplayerInterface::Start() {
    SetShown(playerListUI.get(), false);
    if (spawnablePlayerListItemPrefab) {
        // The scene's own row becomes row 0 of the pool and the parent source for later rows.
        spawnedPlayerListItemPrefabs = {spawnablePlayerListItemPrefab};
        spawnablePlayerListItemPrefab->gameObject().SetActive(false);
    }
    auto* modes = GameModeManager::Instance();
    const bool multiplayer = modes && modes->gameMode == GameModeManager::GameMode::MULTIPLAYER;
    if (playerListButton) playerListButton->gameObject().SetActive(multiplayer);
    if (multiplayer) {
        if (NetworkEventListener* hub = NetworkEventListener::Instance();
            hub && hub->onPlayerEnteredRoomEvent && hub->onPlayerLeftRoomEvent) {
            // This clears every listener on both events, not just this class's own, so anything
            // else that listens there has to subscribe after this point.
            hub->onPlayerEnteredRoomEvent->RemoveAllListeners();
            hub->onPlayerLeftRoomEvent->RemoveAllListeners();
            // The listener holds a ref and tests it, so an event that comes after this interface
            // is gone does nothing.
            auto update = [self = engine::Ref<MultiplayerInterface>(this)](const rt::PlayerPtr& player) {
                if (self) self->OnPlayerListUpdated(player);
            };
            hub->onPlayerEnteredRoomEvent->AddListener(update);
            hub->onPlayerLeftRoomEvent->AddListener(update);
            subscribedHub_ = true;
        }
    }
    const bool connected = Realtime::IsConnected();
    if (connected && spawneableChatMessagePrefab) {
        spawneableChatMessagePrefab->gameObject().SetActive(false);
        spawnedChatMessagePrefabs = {spawneableChatMessagePrefab};
    }
    if (chatButton) chatButton->gameObject().SetActive(connected);
    SetShown(chatPanel.get(), false);
    if (topChatMessagePanel) {
        if (connected) topChatMessagePanel->SetAlpha(0);
        topChatMessagePanel->gameObject().SetActive(false);
    }
}

void MultiplayerInterface::OnDestroy() {
    // An interface that never subscribed leaves the hub's listeners alone.
    if (!subscribedHub_) return;
    if (NetworkEventListener* hub = NetworkEventListener::Instance()) {
        if (hub->onPlayerEnteredRoomEvent) hub->onPlayerEnteredRoomEvent->RemoveAllListeners();
        if (hub->onPlayerLeftRoomEvent) hub->onPlayerLeftRoomEvent->RemoveAllListeners();
    }
}

void MultiplayerInterface::OnMessageReceived(const MessageData& data) {
    // The line is added before trimming: the 30th brings the size to the limit, the oldest is
    // dropped and 29 remain.
    messageQueue.push_back(data);
    while (messageQueue.size() >= MaxMessageCountInQueue) messageQueue.erase(messageQueue.begin());
    ShowTopLine(data);
    if (Shown(chatPanel)) ReloadChatPanelUI();
}

void MultiplayerInterface::ShowTopLine(const MessageData& data) {
    using Type = MessageData::MessageType;
    if (!topChatMessagePanel) return;
    // A hidden panel is made transparent before it is activated, and turns opaque at the end, once
    // the new text is in place.
    if (!topChatMessagePanel->gameObject().activeSelf()) {
        if (topChatMessagePanel->alpha() != 0) topChatMessagePanel->SetAlpha(0);
        topChatMessagePanel->gameObject().SetActive(true);
    }
    std::string line;
    switch (data.messageType) {
        case Type::PlayerJoined:
            line = "Joined";
            break;
        case Type::PlayerLeaved:
            line = "Leaved";
            break;
        case Type::Text:
            line = MultiplayerText::Shown(data.message.value_or(""), MultiplayerText::kMaxMessageCharacters);
            break;
    }
    // Name and text are each cut to their own limit. Ann at level 3 writing hi gives "Ann (Lvl3):
    // hi".
    if (topChatMessagePanelText)
        topChatMessagePanelText->SetText(
            MultiplayerText::Shown(data.sender, MultiplayerText::kMaxNameCharacters) + " (Lvl" +
            std::to_string(data.senderLevel) + "): " + line);
    if (topChatMessagePanel->alpha() != 1) topChatMessagePanel->SetAlpha(1);
}

void MultiplayerInterface::ReloadChatPanelUI() {
    // Rows are reused rather than destroyed, so all are hidden first and those beyond the queue's
    // size stay hidden.
    for (auto& row : spawnedChatMessagePrefabs)
        if (row) row->gameObject().SetActive(false);
    for (std::size_t i = 0; i < messageQueue.size(); ++i) {
        ChatMessageBehaviour* row = RowAt(spawnedChatMessagePrefabs, i, chatRowTemplate);
        if (!row) break;
        row->Set(messageQueue[i]);
        row->gameObject().SetActive(true);
    }
}

void MultiplayerInterface::OnPlayerListUpdated(const rt::PlayerPtr& /*player*/) {
    if (Shown(playerListUI)) RefreshPlayerListUI();
}

void MultiplayerInterface::RefreshPlayerListUI() {
    const std::vector<rt::PlayerPtr> players = Realtime::PlayerList();
    for (auto& row : spawnedPlayerListItemPrefabs)
        if (row) row->gameObject().SetActive(false);
    // Rows are picked by the player's index, while this counts the players whose data could be
    // read. A skipped player's row simply stays hidden.
    int filled = 0;
    for (std::size_t i = 0; i < players.size(); ++i) {
        MultiplayerPlayerListItemBehaviour* row = RowAt(spawnedPlayerListItemPrefabs, i, playerRowTemplate);
        if (!row) break;
        const rt::PlayerPtr& player = players[i];
        if (!player || player->actorNumber() == -1) continue;
        auto it = player->customProperties().find(PlayerNetwork::PlayerDataKey);
        // The result is null both when the property is absent and when it holds something other
        // than a string.
        const std::string* text =
            it == player->customProperties().end() ? nullptr : std::get_if<std::string>(&it->second);
        if (!text) continue;
        auto data = PlayerNetwork::ParsePlayerData(*text);
        if (!data) continue;
        // Set decides the row's visibility itself: it shows the row, or hides it when the player's
        // car can't be found.
        row->Set(++filled, player->actorNumber(), *data);
    }
}

void MultiplayerInterface::OnClickChatButton() {
    if (Shown(chatPanel)) {
        chatPanel->SetActive(false);
        return;
    }
    // Opening one panel closes the other, here and in SetActivePlayerListUI.
    SetShown(playerListUI.get(), false);
    ReloadChatPanelUI();
    if (messageInputField) messageInputField->SetText("");
    SetShown(chatPanel.get(), true);
    if (chatPanelScrollRect) chatPanelScrollRect->SetVerticalNormalizedPosition(0);
}

void MultiplayerInterface::SetActivePlayerListUI() {
    if (!playerListUI) return;
    if (!playerListUI->activeSelf()) {
        SetShown(chatPanel.get(), false);
        // The refresh is called directly because OnPlayerListUpdated ignores changes while the
        // list is hidden.
        RefreshPlayerListUI();
    }
    playerListUI->SetActive(!playerListUI->activeSelf());
}

void MultiplayerInterface::OnClickSendButton() {
    if (!messageInputField || messageInputField->text().empty()) return;
    PlayerNetwork* local = PlayerNetwork::localPlayerNetwork.get().get();
    // With no local player the typed text stays in the field.
    if (!local) return;
    auto record = SaveSystem::PlayerData();
    MessageData data;
    data.messageType = MessageData::MessageType::Text;
    data.message = messageInputField->text();
    // Without saved data the sender falls back to the realtime nickname and level 0.
    data.sender = record ? record->Username() : Realtime::NickName();
    data.senderLevel = record ? record->UserLevel() : 0;
    local->SendChatMessage(data);
    messageInputField->SetText("");
}

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UI/Windows/InGameInterfaceBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/realtime/Player.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class ChatMessageBehaviour;
class MultiplayerPlayerListItemBehaviour;

// The heads-up interface of a multiplayer room: the last line on top, the last 29 lines in the chat
// panel with its input field, and the list of the room's players.
class MultiplayerInterface : public InGameInterfaceBase<MultiplayerInterface> {
public:
    // One chat line or join or leave notice, as it travels in "RPCSendChatMessage".
    struct MessageData {
        enum class MessageType : int { PlayerJoined = 0, PlayerLeaved = 1, Text = 2 };
        MessageType messageType = MessageType::Text;
        std::string sender;
        std::int32_t senderLevel = 0;
        // None for notices.
        std::optional<std::string> message;
        // Set by the receiver; not sent.
        bool isMine = false;

        // {"messageType":2,"sender":"Ann","senderLevel":3,"message":"hi"}
        std::string ToJson() const;
        // None (and a log line) for a text that is not such an object.
        static std::optional<MessageData> FromJson(const std::string& json);
    };

    static constexpr std::size_t MaxMessageCountInQueue = 30;

    engine::Ref<engine::ui::Button> playerListButton;
    engine::Ref<engine::GameObject> playerListUI;
    engine::Ref<MultiplayerPlayerListItemBehaviour> spawnablePlayerListItemPrefab;
    std::vector<engine::Ref<MultiplayerPlayerListItemBehaviour>> spawnedPlayerListItemPrefabs;
    engine::Ref<engine::ui::Button> chatButton;
    engine::Ref<engine::GameObject> chatPanel;
    engine::Ref<engine::ui::ScrollRect> chatPanelScrollRect;
    engine::Ref<engine::ui::CanvasGroup> topChatMessagePanel;
    engine::Ref<engine::ui::Text> topChatMessagePanelText;
    engine::Ref<engine::ui::InputField> messageInputField;
    engine::Ref<ChatMessageBehaviour> spawneableChatMessagePrefab;
    std::vector<engine::Ref<ChatMessageBehaviour>> spawnedChatMessagePrefabs;
    std::vector<MessageData> messageQueue;
    // The templates the rows after the first are made from, under the first row's parent.
    std::string chatRowTemplate;
    std::string playerRowTemplate;

    // The scene's interface, when it has one (none outside the map scenes).
    static MultiplayerInterface* Find();

    void OnMessageReceived(const MessageData& data);
    void OnPlayerListUpdated(const engine::realtime::PlayerPtr& player);
    void OnClickChatButton();
    void SetActivePlayerListUI();
    void OnClickSendButton();
    void ReloadChatPanelUI();
    void RefreshPlayerListUI();

    void Start() override;
    void OnDestroy() override;

private:
    void ShowTopLine(const MessageData& data);
    bool subscribedHub_ = false;
};

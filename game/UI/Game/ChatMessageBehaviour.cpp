/*
 * Fills one chat row from a message and keeps its size matched to the text. Set writes the colour
 * and the line and raises a flag; the next Update sees the flag and runs the fitter at once, after
 * which it runs on every fifth frame.
 */
#include "UI/Game/ChatMessageBehaviour.h"

#include "Network/MultiplayerText.h"
#include "Utilities/ContentSizeFitterForChild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void ChatMessageBehaviour::Set(const MultiplayerInterface::MessageData& message) {
    using Type = MultiplayerInterface::MessageData::MessageType;
    if (text) text->SetColor(message.isMine ? localPlayerTextColor : otherPlayerTextColor);
    messageData = message;
    const char* line = nullptr;
    // Declared outside the switch because line points into it until the final text is joined.
    std::string chat;
    switch (message.messageType) {
        case Type::PlayerJoined:
            line = "Joined";
            break;
        case Type::PlayerLeaved:
            line = "Left";
            break;
        case Type::Text:
            chat =
                MultiplayerText::Shown(message.message.value_or(""), MultiplayerText::kMaxMessageCharacters);
            line = chat.c_str();
            break;
    }
    // A message "hi" from Ann at level 7 shows as "Ann (Lvl7): hi", with the last part in white. A
    // type the switch does not handle leaves line null and the previous text in place.
    if (text && line)
        text->SetText(MultiplayerText::Shown(message.sender, MultiplayerText::kMaxNameCharacters) + " (Lvl" +
                      std::to_string(message.senderLevel) + "): <color=white>" + line + "</color>");
    isForceUpdateContentSizeFitter = true;
}

void ChatMessageBehaviour::Update() {
    if (!contentSizeFitterForChild) contentSizeFitterForChild = GetComponent<ContentSizeFitterForChild>();
    if (contentSizeFitterForChild && (isForceUpdateContentSizeFitter || engine::Time::frameCount() % 5 == 0))
        contentSizeFitterForChild->Proccess();
    isForceUpdateContentSizeFitter = false;
}

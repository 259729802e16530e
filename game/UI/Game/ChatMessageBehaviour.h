#pragma once
#include "UI/Game/MultiplayerInterface.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

class ContentSizeFitterForChild;

// One row of the chat panel.
class ChatMessageBehaviour : public engine::Component {
public:
    engine::Color otherPlayerTextColor{1, 1, 1, 1};
    engine::Color localPlayerTextColor{0, 1, 0, 1};
    MultiplayerInterface::MessageData messageData;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<ContentSizeFitterForChild> contentSizeFitterForChild;
    bool isForceUpdateContentSizeFitter = false;

    // "Ann (Lvl3): <color=white>hello</color>"; the sender's name and the line are plain text.
    void Set(const MultiplayerInterface::MessageData& message);

    void Update() override;
};

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The name card over another player's car: name, level and rank.
class IdCardUIForMultiplayer : public engine::Component {
public:
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> playerNameText;
    engine::Ref<engine::ui::Text> rankText;

    // The name is shown as plain text, cut to a name's length.
    void View(const std::string& playerName, int level);
};

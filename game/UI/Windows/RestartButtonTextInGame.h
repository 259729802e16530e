#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// The caption of an in-game restart button: "restartMultiplayer" in a multiplayer room, where a
// restart puts the car back on a spawn point, and "restart" everywhere else; it follows a change of
// language.
class RestartButtonTextInGame : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;

    void SetText();

    void Start() override;
    void OnDestroy() override;
};

#pragma once
#include <string>

#include "UI/MainMenu/CustomizationRequirement.h"

// A game-mode button of the mode choice locked by a rule of the game data: unlocked by watching a
// video, by paying a price, by reaching a player level, or free. Once unlocked it stays so on this
// device (the preferences key is the button's object name followed by "unlocked"). The level
// marker reads "unlockedAtLevelX" in the player's language.
class GameModeButtonUI : public CustomizationRequirement {
protected:
    std::string NecessaryLevelLabel(int level) const override;
};

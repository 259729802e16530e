/*
 * Writes a player's details into those text fields that are set, leaving the rank text as it was
 * when there is no level system.
 */
#include "UI/Game/IdCardUIForMultiplayer.h"

#include "Network/MultiplayerText.h"
#include "SystemsAndManagers/UserLevelSystem.h"

void IdCardUIForMultiplayer::View(const std::string& playerName, int level) {
    if (playerNameText)
        playerNameText->SetText(MultiplayerText::Shown(playerName, MultiplayerText::kMaxNameCharacters));
    if (levelText) levelText->SetText(std::to_string(level));
    if (rankText)
        if (auto* levels = UserLevelSystem::Instance()) rankText->SetText(levels->GetUserRankString(level));
}

#pragma once
// What the garage's and the tuning menus' buttons share: localized texts and click sounds.
#include <string>

#include "Sound/ClipType.h"
#include "SystemsAndManagers/DailyMissionsManager.h"

namespace MenuHelpers {

// The key's text in the player's language; "NAN" without a language manager.
std::string Localized(const std::string& key);
// Plays the sound when the scene has its sound effects.
void Play(ClipType clip);
// A notice with the key's text.
void Notify(const std::string& key);
// Counts for today's missions when the scene has them.
void CountMission(DailyMissionsManager::MissionType mission, int value = 1);

}  // namespace MenuHelpers

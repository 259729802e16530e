#pragma once
// What the popups that open themselves in the main menu ask before they open.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace MainMenuPopupRules {

// A login method is recorded (the popups decide only for such a player).
bool LoginRecorded();
// The main-menu tutorial is done.
bool TutorialCompleted();
// A preferences mark of having been shown (0 when absent).
bool Marked(const std::string& key);
// Sets the mark and writes the preferences at once.
void Mark(const std::string& key);

// The remote configuration is in place: true when it has loaded. False when there is no
// configuration manager, or when it is still loading; then `retry` runs once it has loaded (the
// listener belongs to `owner` and is dropped after one run or by StopWaiting).
bool RemoteConfigReady(const engine::Object& owner, std::function<void()> retry);
void StopWaiting(const engine::Object& owner);

}  // namespace MainMenuPopupRules

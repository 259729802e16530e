#pragma once
// What the time-trial and checkpoint interfaces share: the start countdown "3", "2", "1", "GO!" on
// scaled game time, and the level number and title texts of an event.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace EventCountdown {

constexpr float kStartScale = 1.1f;
constexpr float kEndScale = 0.7f;
constexpr float kPunch = 0.35f;

// The countdown: 0.5 s, one sound, "3", "2" and "1" a second each with their scale punch, "GO!"
// for 0.3 s; then the panel goes, the top panel shows and `done` runs. 3.8 s in all.
engine::Routine Run(engine::Ref<engine::ui::Text> countdownText,
                    engine::Ref<engine::GameObject> countdownPanel, engine::Ref<engine::GameObject> topPanel,
                    std::function<void()> done);

// The localized "level" word, then " 0" and the number below 10, else " " and the number.
std::string LevelNumberText(int levelNumber);
// The localized text of a key.
std::string Localized(const std::string& key);

}  // namespace EventCountdown

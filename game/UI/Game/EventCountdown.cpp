/*
 * Plays an event's start countdown as a routine and builds the localized texts that go with it.
 * Run waits between steps and tests its references again after each wait, since the objects may go
 * away meanwhile.
 */
#include "UI/Game/EventCountdown.h"

#include "Sound/SFXManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tweens.h"

namespace EventCountdown {

// Parameters are taken by value because the routine's frame must own them after the caller has
// returned.
engine::Routine Run(engine::Ref<engine::ui::Text> countdownText,
                    engine::Ref<engine::GameObject> countdownPanel, engine::Ref<engine::GameObject> topPanel,
                    std::function<void()> done) {
    co_await engine::WaitForSeconds{0.5f};
    if (SFXManager* sfx = SFXManager::Instance()) sfx->Play(ClipType::Countdown);
    for (const char* digit : {"3", "2", "1"}) {
        if (countdownText) {
            countdownText->SetText(digit);
            // Each digit starts at 1.1 again, because the previous punch left the text at 0.7. The
            // punch takes 0.35 s and so ends well within the digit's second.
            countdownText->transform().SetLocalScale(engine::Vector3::one() * kStartScale);
            engine::tween::Scale(countdownText->transform(), kEndScale, kPunch)
                .SetEase(engine::tween::Ease::InOutQuad);
        }
        co_await engine::WaitForSeconds{1};
    }
    if (countdownText) {
        countdownText->SetText("GO!");
        countdownText->transform().SetLocalScale(engine::Vector3::one() * kStartScale);
    }
    co_await engine::WaitForSeconds{0.3f};
    if (countdownText) countdownText->SetText(" ");
    if (countdownPanel) countdownPanel->SetActive(false);
    if (topPanel) topPanel->SetActive(true);
    // Runs last, so the callback finds the panels already swapped.
    if (done) done();
}

// Without a language manager the key itself is returned, so the text is still not blank.
std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : key;
}

std::string LevelNumberText(int levelNumber) {
    // Pads to two digits: 7 gives " 07" and 12 gives " 12".
    return Localized("eventLevelNumber") + (levelNumber < 10 ? " 0" : " ") + std::to_string(levelNumber);
}

}  // namespace EventCountdown

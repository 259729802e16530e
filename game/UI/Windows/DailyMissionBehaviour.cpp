/*
 * Fills a mission's row and pays its reward when the claim button is clicked. Set stores the
 * mission and derives the texts, colours and button state from it; the click handler later checks
 * that same stored mission, so a click before the first Set does nothing. Claiming does not redraw
 * the row here: the new state shows with the next Set.
 */
#include "UI/Windows/DailyMissionBehaviour.h"

#include <string>

#include "Core/CurrencyTransaction.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "engine/core/GameObject.h"

namespace {
void SetText(engine::ui::Text* text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}
void Show(engine::Component* component, bool show) {
    if (component && component->gameObject().activeSelf() != show) component->gameObject().SetActive(show);
}
}  // namespace

void DailyMissionBehaviour::Awake() {
    if (claimButton) claimButton->onClick.AddListener(this, [this] { OnClickClaimButton(); });
}

void DailyMissionBehaviour::OnDestroy() {
    // The listener captures this, so it must go before the row does; the owner key given in Awake
    // finds it again.
    if (claimButton) claimButton->onClick.RemoveListener(this);
}

void DailyMissionBehaviour::Set(std::shared_ptr<DailyMissionsManager::ActiveMission> mission) {
    activeMission = std::move(mission);
    // With no mission the widgets keep what they last showed, but clicks are ignored, since the
    // stored mission was replaced first.
    if (!activeMission || !activeMission->mission) return;
    const auto& m = *activeMission;
    const std::string key = DailyMissionsManager::MissionTypeName(m.Type());
    auto* language = LanguageManager::Instance();
    std::string description = language ? language->GetValue(key, {std::to_string(m.targetValue)}) : "NAN";
    // With 3 reached of a shown target of 5, the line ends in " (3/5)".
    SetText(missionText.get(), description + " (" + std::to_string(m.reachedValue) + "/" +
                                   std::to_string(m.TargetValueForUI()) + ")");
    const Cost reward = m.mission->reward();
    std::string rewardLabel = "+";
    rewardLabel += std::to_string(reward.price);
    SetText(rewardText.get(), rewardLabel);
    if (checkBox && checkBox->isOn() != m.collectedRewarded)
        checkBox->SetIsOnWithoutNotify(m.collectedRewarded);

    engine::ui::Image* buttonImage = claimButton ? claimButton->image() : nullptr;
    engine::Color buttonColor;
    bool interactable;
    if (m.collectedRewarded) {
        Show(claimText.get(), false);
        Show(claimedText.get(), true);
        // A claimed row's button stays clickable; the click handler returns early for it, so
        // nothing is paid.
        interactable = true;
        buttonColor = claimedButtonColor;
    } else {
        Show(claimText.get(), true);
        Show(claimedText.get(), false);
        interactable = m.IsCompleted();
        buttonColor = interactable ? claimButtonActiveColor : claimButtonInactiveColor;
    }
    if (claimButton && claimButton->interactable() != interactable)
        claimButton->SetInteractable(interactable);
    if (buttonImage) buttonImage->SetColor(buttonColor);

    // Every currency other than Gold gets the money sprite and the cash colour.
    const bool gold = reward.currency == Currency::Gold;
    const auto& sprite = gold ? goldCurrencySprite : moneyCurrencySprite;
    if (currencyImage && currencyImage->sprite() != sprite) currencyImage->SetSprite(sprite);
    if (rewardText) rewardText->SetColor(gold ? goldTextColor : cashTextColor);
}

void DailyMissionBehaviour::OnClickClaimButton() {
    if (!activeMission || !activeMission->mission) return;
    if (!activeMission->IsCompleted() || activeMission->collectedRewarded) return;
    // Paid only where it can also be marked claimed, so it is never paid twice.
    auto* manager = DailyMissionsManager::Instance();
    if (!manager) return;
    CurrencyTransaction::Add(activeMission->mission->reward());
    manager->ClaimMission(*activeMission);
}

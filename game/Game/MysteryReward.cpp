/*
 * Pays a pickup according to its kind; experience is lost when no level system exists. Nothing
 * records the payment here, so each call pays again and the caller must claim only once.
 */
#include "Game/MysteryReward.h"

#include "Core/CurrencyTransaction.h"
#include "SystemsAndManagers/UserLevelSystem.h"

void MysteryReward::ClaimReward() {
    switch (_reward) {
        case Reward::Exp:
            if (auto* levels = UserLevelSystem::Instance()) levels->GainExp(rewardAmount, true);
            break;
        case Reward::Gold:
            CurrencyTransaction::Add(rewardAmount, Currency::Gold, true);
            break;
        case Reward::Cash:
            CurrencyTransaction::Add(rewardAmount, Currency::Money, true);
            break;
    }
}

/*
 * Keeps a button disabled behind a lock until its unlock rule is met. Each enabling after
 * initialisation runs CheckLocked, which looks at the saved preference first and at the rule
 * second, then hands over to Lock or Unlock. A tap on the lock goes to OnClickForUnlock, where a
 * rewarded video or a payment can earn the unlock. Unlock is the one place that writes the
 * preference.
 */
#include "UI/MainMenu/CustomizationRequirement.h"

#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Native/ADSManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/UserLevelSystem.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "engine/platform/Prefs.h"

using Method = RemoteData::UnlockFeatureData::AchieveType;

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    // An unassigned reference is skipped, so a scene may leave out the markers it has no use for.
    if (object) object->SetActive(show);
}
}  // namespace

engine::ui::Button* CustomizationRequirement::Button() {
    // A failed lookup is not remembered: without a Button the result stays null and the next call
    // searches again, so callers test it.
    if (!button_) button_ = GetComponent<engine::ui::Button>();
    return button_.get();
}

std::string CustomizationRequirement::NecessaryLevelLabel(int level) const {
    return "LVL " + std::to_string(level);
}

std::string CustomizationRequirement::PreferenceKey() const {
    // The parts are joined without a separator: an object named "Spoiler" gives "Spoilerunlocked".
    // Renaming the object therefore loses its saved unlock, and two objects of the same name share
    // one.
    return gameObject().name() + "unlocked";
}

void CustomizationRequirement::OnEnable() {
    if (Initializer::Initialized) CheckLocked();
}

void CustomizationRequirement::Start() {
    if (!lockedButton) return;
    engine::Ref<CustomizationRequirement> self(this);
    lockedButton->onClick.AddListener(this, [self] {
        if (self) self->OnClickForUnlock();
    });
}

void CustomizationRequirement::CheckLocked() {
    // The preference outranks the rule, so an opened item stays open even if the data later asks
    // for a higher level.
    if (engine::Prefs::GetInt(PreferenceKey()) == 1) {
        Unlock();
        return;
    }
    const RemoteData::UnlockFeatureData data = RemoteData::Instance().UnlockFeatures()[remoteDataId];
    switch (data.AchieveMethod) {
        case Method::ByReachLevel: {
            auto* levels = UserLevelSystem::Instance();
            // Without a level system the item counts as locked. Nothing is saved in that case, so
            // a later enabling can still open it.
            if (levels && levels->HasLevel(data.NecessaryLevel))
                Unlock();
            else
                Lock(data);
            return;
        }
        case Method::Free:
            Unlock();
            return;
        case Method::ByWatchingVideo:
        case Method::ByPayPrice:
            // Both rules need an act of the player, so a check can do no more than show the lock.
            Lock(data);
            return;
    }
}

void CustomizationRequirement::Lock(const RemoteData::UnlockFeatureData& data) {
    switch (data.AchieveMethod) {
        // Each of the three locked cases sets all three markers, so one left on by the scene or by
        // an earlier rule does not stay visible beside the right one.
        case Method::ByWatchingVideo:
            Show(lockedByWatchAdsObject, true);
            Show(lockedByPayPriceObject, false);
            Show(lockedByReachLevelObject, false);
            break;
        case Method::ByPayPrice:
            Show(lockedByWatchAdsObject, false);
            Show(lockedByPayPriceObject, true);
            Show(lockedByReachLevelObject, false);
            // The scene's currency icons may not have woken yet; the next enabling shows the price.
            if (data.NecessaryPrice && necessaryPriceAmountText && necessaryPriceCurrencyImage)
                if (auto* transaction = CurrencyTransaction::Instance())
                    transaction->SetCurrencyUI(*necessaryPriceAmountText, *necessaryPriceCurrencyImage,
                                               *data.NecessaryPrice);
            break;
        case Method::ByReachLevel:
            Show(lockedByWatchAdsObject, false);
            Show(lockedByPayPriceObject, false);
            Show(lockedByReachLevelObject, true);
            if (necessaryLevelText) necessaryLevelText->SetText(NecessaryLevelLabel(data.NecessaryLevel));
            break;
        case Method::Free:
            Unlock();
            // Returns before the shared ending below, which would show the lock again and disable
            // the button.
            return;
        default:
            return;
    }
    Show(lockedObject, true);
    if (auto* guarded = Button()) guarded->SetEnabled(false);
}

void CustomizationRequirement::Unlock() {
    engine::Prefs::SetInt(PreferenceKey(), 1);
    Show(lockedObject, false);
    if (auto* guarded = Button()) guarded->SetEnabled(true);
}

void CustomizationRequirement::OnClickForUnlock() {
    // The rule is read afresh at the tap, so the price charged is the one the table holds now.
    const RemoteData::UnlockFeatureData data = RemoteData::Instance().UnlockFeatures()[remoteDataId];
    switch (data.AchieveMethod) {
        case Method::ByWatchingVideo: {
            engine::Ref<CustomizationRequirement> self(this);
            ADSManager::Instance()->ShowRewarded([self](bool isRewarded) {
                if (!isRewarded) {
                    MenuHelpers::Notify("couldNotGetReward");
                    return;
                }
                if (self) self->Unlock();
            });
            return;
        }
        case Method::ByPayPrice:
            // A row without a price cannot be bought and ends in the same notice as too small a
            // balance. The balance is tested before the subtraction, and the unlock follows the
            // payment.
            if (data.NecessaryPrice &&
                CurrencyTransaction::IsThereEnoughCurrencyForTransaction(*data.NecessaryPrice)) {
                CurrencyTransaction::Substract(*data.NecessaryPrice);
                Unlock();
            } else {
                MenuHelpers::Notify("notEnoughResources");
            }
            return;
        case Method::ByReachLevel:
            return;
        case Method::Free:
            Unlock();
            return;
    }
}

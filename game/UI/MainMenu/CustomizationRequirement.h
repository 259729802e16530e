#pragma once
#include <string>

#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A lock over a button (a tuning category, a game mode) that opens once the player reaches a
// level, watches a video or pays, as the game data's unlock rule says. Once open it stays open: the
// preference "<object name>unlocked" remembers it.
class CustomizationRequirement : public engine::Component {
public:
    // Authored.
    std::string remoteDataId;
    engine::Ref<engine::ui::Button> lockedButton;
    engine::Ref<engine::GameObject> lockedObject;
    engine::Ref<engine::GameObject> lockedByWatchAdsObject, lockedByReachLevelObject, lockedByPayPriceObject;
    engine::Ref<engine::ui::Text> necessaryLevelText, necessaryPriceAmountText;
    engine::Ref<engine::ui::Image> necessaryPriceCurrencyImage;

    // The guarded button on the same object, looked up once.
    engine::ui::Button* Button();
    // The preference that remembers the unlock.
    std::string PreferenceKey() const;

    // Opens the lock when its rule is met (or it was opened before), else shows why it is locked.
    // Throws the table's key-not-found error for an id the unlock table lacks.
    void CheckLocked();
    void Lock(const RemoteData::UnlockFeatureData& data);
    void Unlock();
    // The player taps the lock: a video, a payment without confirmation, or nothing for a level.
    void OnClickForUnlock();

    void OnEnable() override;
    void Start() override;

protected:
    // What the level marker says: "LVL " and the level.
    virtual std::string NecessaryLevelLabel(int level) const;

private:
    engine::Ref<engine::ui::Button> button_;
};

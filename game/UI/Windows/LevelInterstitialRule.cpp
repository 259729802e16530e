/*
 * Picks the remote switch, threshold and level counter of one kind, then tests them before the
 * time gap and the ad itself, so the counter is cleared only after a show that succeeded.
 */
#include "UI/Windows/LevelInterstitialRule.h"

#include "Game/DriftManager.h"
#include "Game/ParkingManager.h"
#include "Native/ADSManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/Time.h"

bool LevelInterstitialRule::Apply(Kind kind) {
    const RemoteData& remote = RemoteData::Instance();
    const bool parking = kind == Kind::Parking;
    const bool on = parking ? remote.CanShowInterstitialEveryCompletingXParkingLevels()
                            : remote.CanShowInterstitialEveryCompletingXDriftLevels();
    const int threshold = parking ? remote.ShowInterstitialEveryCompletingXParkingLevels()
                                  : remote.ShowInterstitialEveryCompletingXDriftLevels();
    // Bound by reference, so the reset below reaches the manager's own counter.
    auto& counter = parking ? ParkingManager::PlayedLevelCounter : DriftManager::PlayedLevelCounter;
    // Reaching the threshold is enough: with 3, a counter of 2 stops here and 3 goes on.
    if (!on || counter.get() < threshold) return false;
    ADSManager* ads = ADSManager::Instance();
    if (!ads || engine::Time::unscaledTime() - ads->lastInterstitialShowTime < kMinimumGap) return false;
    if (!ads->ShowInterstitial(100)) return false;
    counter = 0;
    return true;
}

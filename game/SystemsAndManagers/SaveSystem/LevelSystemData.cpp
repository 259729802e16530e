/*
 * Passes both unlocked level counts to StoreAndReport; neither setter compares the new count with
 * the old one.
 */
#include "SystemsAndManagers/SaveSystem/LevelSystemData.h"

namespace SaveSystemDataArchitecture {

void LevelSystemData::SetUnlockedDriftLevelCount(int value) {
    StoreAndReport(unlockedDriftLevelCount_, value);
}
void LevelSystemData::SetUnlockedParkingLevelCount(int value) {
    StoreAndReport(unlockedParkingLevelCount_, value);
}

}  // namespace SaveSystemDataArchitecture

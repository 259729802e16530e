/*
 * Hands each new experience figure to StoreAndReport; the three are set independently and none is
 * derived from another.
 */
#include "SystemsAndManagers/SaveSystem/ExpData.h"

namespace SaveSystemDataArchitecture {

void ExpData::SetTotalExp(int value) {
    StoreAndReport(totalExp_, value);
}
void ExpData::SetCurrentExp(int value) {
    StoreAndReport(currentExp_, value);
}
void ExpData::SetNextLevelExp(int value) {
    StoreAndReport(nextLevelExp_, value);
}

}  // namespace SaveSystemDataArchitecture

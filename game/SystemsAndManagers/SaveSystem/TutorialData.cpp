/*
 * Sends each tutorial flag through StoreAndReport; the three are independent, so setting one
 * leaves the others as they were.
 */
#include "SystemsAndManagers/SaveSystem/TutorialData.h"

namespace SaveSystemDataArchitecture {

void TutorialData::SetTutorialCompleted(bool value) {
    StoreAndReport(tutorialCompleted_, value);
}
void TutorialData::SetFreeDriveTutorialCompleted(bool value) {
    StoreAndReport(freeDriveTutorialCompleted_, value);
}
void TutorialData::SetInGameTutorialCompleted(bool value) {
    StoreAndReport(inGameTutorialCompleted_, value);
}

}  // namespace SaveSystemDataArchitecture

/*
 * Raises the save system's shared flag; repeated reports leave it simply true.
 */
#include "SystemsAndManagers/SaveSystem/RecordValues.h"

#include "SystemsAndManagers/SaveSystem/SaveSystem.h"

namespace SaveSystemDataArchitecture {

void ReportChange() {
    SaveSystem::anyUpdateForServer = true;
}

}  // namespace SaveSystemDataArchitecture

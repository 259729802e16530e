#pragma once
#include "SystemsAndManagers/SaveSystem/OwnedPart.h"

namespace SaveSystemDataArchitecture {

// A spoiler model owned for a car.
class CarSpoiler : public OwnedPart {};

}  // namespace SaveSystemDataArchitecture

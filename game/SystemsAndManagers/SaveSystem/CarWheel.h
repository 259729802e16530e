#pragma once
#include "SystemsAndManagers/SaveSystem/OwnedPart.h"

namespace SaveSystemDataArchitecture {

// A wheel model owned for a car.
class CarWheel : public OwnedPart {};

}  // namespace SaveSystemDataArchitecture

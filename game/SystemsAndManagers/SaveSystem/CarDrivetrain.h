#pragma once
#include "SystemsAndManagers/SaveSystem/OwnedPart.h"

namespace SaveSystemDataArchitecture {

// A drivetrain owned for a car ("FWD", "RWD" or "AWD").
class CarDrivetrain : public OwnedPart {};

}  // namespace SaveSystemDataArchitecture

#pragma once
#include <string>

#include "Car/MaterialPickerForRenderer.h"
#include "engine/core/Component.h"

// Marks a wheel model template: its id and the rim's material slots.
class WheelPrefab : public engine::Component {
public:
    std::string wheelId;
    MaterialPickerForRenderer rimMaterial;
};

#pragma once
#include <string>

#include "Car/MaterialPickerForRenderer.h"
#include "engine/core/Component.h"

// Marks a spoiler model template: its id and the painted material slots.
class SpoilerPrefab : public engine::Component {
public:
    std::string spoilerId;
    MaterialPickerForRenderer spoilerMaterial;
};

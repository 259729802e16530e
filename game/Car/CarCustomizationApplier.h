#pragma once
#include "Car/MaterialPickerForRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// Turns customization values into the car's look and handling. The car template authors the parts
// it works on: the painted body slots, the window and neon slots and the spoiler mount.
class CarCustomizationApplier : public engine::Component {
public:
    static constexpr const char* _Metallic = "_Metallic";
    static constexpr const char* _Smoothness = "_Glossiness";
    static constexpr const char* _MainColor = "_Color";
    static constexpr const char* _MainTex = "_MainTex";

    MaterialPickerForRenderer bodyMaterial;
    MaterialPickerForRenderer glassMaterial;
    MaterialPickerForRenderer neonLightMaterial;
    // Where spoilers are mounted; none on cars that take no spoiler.
    engine::Ref<engine::Transform> spoilersParent;
};

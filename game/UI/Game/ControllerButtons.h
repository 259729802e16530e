#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// The set of on-screen driving buttons around the vehicle package's pedals and steering, as far as
// the car's interior view uses it: the rear-view mirror button it shows and hides.
class ControllerButtons : public SingletonComponent<ControllerButtons> {
public:
    engine::Ref<engine::Transform> mirrorButton;
};

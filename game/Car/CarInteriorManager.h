#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Switches a car between its exterior and its interior model as the follow camera changes between
// the third and the first person, with the interior's rear-view camera.
class CarInteriorManager : public engine::Component {
public:
    bool enableInteriorExteriorChange = true;
    engine::Ref<engine::GameObject> interior;
    engine::Ref<engine::GameObject> exterior;
    engine::Ref<engine::GameObject> rearCamera;

    void EnableInterior();
    void EnableExterior();
    // The mirror button: the rear-view camera on or off.
    void ToggleCamera();

    void Awake() override;

private:
    void ShowModels(bool showInterior);
};

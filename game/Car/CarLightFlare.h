#pragma once
#include "Car/CarLightFlareDirection.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/LensFlare.h"

class VehicleController;

// The lens flare of one of the car's lamps: as bright as the lamp's state asks, fading with the
// main camera's distance and with its angle off the lamp's axis.
class CarLightFlare : public engine::Component {
public:
    enum class LightType : int {
        HeadLight = 0,
        BrakeLight = 1,
        ReverseLight = 2,
        Indicator = 3,
        BirghtLight = 4
    };

    engine::Ref<VehicleController> carController;
    float intensity = 0;
    engine::Ref<engine::LensFlare> lensFlare;
    LightType lightType = LightType::HeadLight;
    CarLightFlareDirection direction = CarLightFlareDirection::Front;
    float brightness = 1.5f;
    float finalFlareBrightness = 0;
    // Degrees between the flare's axis and the camera, and metres to it, when last measured.
    float angle = 0;
    float distanceTocam = 0;
    int frameCount = 0;

    void Start() override;
    void Update() override;

private:
    float Intensity() const;
};

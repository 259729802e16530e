/*
 * Drives a lens flare from the state of the car it sits on. Start finds the car and the flare and
 * turns the object to face its lamp's way; Update then reads the lamp's strength each frame, and
 * every third frame combines it with the camera's distance and angle into the brightness shown.
 */
#include "Car/CarLightFlare.h"

#include <algorithm>

#include "Car/VehicleController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace {
// A camera closer than this to the flare sees no flare at all.
constexpr float kAtTheFlare = 1e-3f;
}  // namespace

void CarLightFlare::Start() {
    carController = GetComponentInParent<VehicleController>();
    if (!lensFlare) lensFlare = GetComponent<engine::LensFlare>();
    if (lensFlare) {
        // Dark before it is enabled, so no flare shows until Update has measured the camera.
        lensFlare->SetBrightness(0);
        lensFlare->SetEnabled(true);
    }
    float yaw = 0;
    switch (direction) {
        case CarLightFlareDirection::Rear:
            yaw = -180;
            break;
        case CarLightFlareDirection::Left:
            yaw = -90;
            break;
        case CarLightFlareDirection::Right:
            yaw = 90;
            break;
        case CarLightFlareDirection::Front:
            break;
    }
    // Replaces the local rotation set on the object, so direction alone decides the axis that
    // Update measures against.
    transform().SetLocalRotation(engine::Quaternion::AngleAxis(yaw, engine::Vector3::up()));
}

float CarLightFlare::Intensity() const {
    const VehicleController* car = carController.get();
    // With no car above it, the flare keeps the intensity it already has.
    if (!car) return intensity;
    switch (lightType) {
        case LightType::HeadLight: {
            float i = car->lowBeamHeadLightsOn ? brightness : 0.0f;
            // With the default brightness of 1.5, low beams alone give 1.5 and both beams give
            // 2.1.
            return car->highBeamHeadLightsOn ? i * 1.4f : i;
        }
        case LightType::BrakeLight: {
            float i = car->lowBeamHeadLightsOn ? brightness : 0.0f;
            return car->brakeInput > 0 ? i * 1.2f : i;
        }
        case LightType::ReverseLight:
            // Needs both reverse throttle and the reverse direction.
            return car->gasInput < 0 && car->direction == -1 ? 1.0f : 0.0f;
        case LightType::BirghtLight:
            return car->highLightsOnLensFlare ? brightness * 1.4f : 0.0f;
        // Not derived from the car: the current value is returned, so one set from outside
        // survives Update.
        case LightType::Indicator:
            break;
    }
    return intensity;
}

void CarLightFlare::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    intensity = Intensity();
    // The lamp state is refreshed every frame, the flare itself on every third.
    if (++frameCount < 3) return;
    frameCount = 0;
    engine::Vector3 toCamera = camera->transform().position() - transform().position();
    distanceTocam = toCamera.magnitude();
    angle = engine::Vector3::Angle(transform().forward(), toCamera);
    // A camera at the flare sees none; past 100 degrees off the axis the flare is dark, never less.
    if (distanceTocam < kAtTheFlare)
        finalFlareBrightness = 0;
    else if (angle != 0)
        finalFlareBrightness = std::max((300 - 3 * angle) / 300 * (brightness * 4 / distanceTocam) / 3, 0.0f);
    // At brightness 1.5, 2 m away and 50 degrees off axis, the factor is 0.5 * (6 / 2) / 3 = 0.5;
    // an intensity of 1.5 then shows 0.75.
    if (lensFlare) lensFlare->SetBrightness(std::max(finalFlareBrightness * intensity, 0.0f));
}

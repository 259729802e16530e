/*
 * Turns the figures of a car's data into a drivable object by adding components and child objects
 * to the car's root. Wire is the entry: it sets up the body and controller first, hands the
 * controller to Wheels to fill its four wheel references, then adds the sounds, the lamps and the
 * interior. Missing figures fall back to defaults, and missing model parts are skipped, so an
 * incomplete car is still built. The helpers share no state beyond the root and the controller
 * passed to them.
 */
#include "Car/CarVehicleParts.h"

#include <array>
#include <memory>
#include <string>

#include "Car/CarBehaviour.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/CarInteriorManager.h"
#include "Car/CarLightFlare.h"
#include "Car/DashboardDial.h"
#include "Car/DashboardEmission.h"
#include "Car/DashboardIndicator.h"
#include "Car/HornAudio.h"
#include "Car/VehicleController.h"
#include "engine/audio/AudioClipCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/kits/EngineSoundSynth.h"
#include "engine/kits/TurboSound.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/VehicleWheel.h"

namespace {
using engine::GameObject;
using engine::Vector3;
using engine::audio::AudioClipCatalogue;

// The match is exact and case-sensitive; any other text, including an empty one, gives front-wheel
// drive.
VehicleController::WheelType DriveType(const std::string& drivetrain) {
    if (drivetrain == "RWD") return VehicleController::WheelType::RWD;
    if (drivetrain == "AWD") return VehicleController::WheelType::AWD;
    return VehicleController::WheelType::FWD;
}

// Gives the sound a child object of its own and turns off play-on-awake, so it stays silent until
// some code plays it.
engine::audio::AudioSource& Sound(GameObject& root, const char* name, const char* clip) {
    auto& source = root.CreateChild(name).AddComponent<engine::audio::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(AudioClipCatalogue::Load(clip));
    return source;
}

// Wire calls this for every car it builds; the check keeps the second and later cars from
// registering the same path again.
void RegisterTurboSound() {
    if (engine::Templates::Has(CarVehicleParts::kTurboSoundTemplate)) return;
    engine::Templates::Register(
        CarVehicleParts::kTurboSoundTemplate, [](engine::Scene& scene) -> GameObject& {
            auto& object = scene.CreateObject("TurboSound");
            object.AddComponent<engine::kits::TurboSound>().clip = AudioClipCatalogue::Load("TurboWhistle");
            return object;
        });
}

void Wheels(const engine::Json& car, const engine::Json& figures, GameObject& root,
            VehicleController& controller) {
    const float radius = figures.value("wheelRadius", 0.34f);
    // The order here must match that of "wheelModels" in the data: the path at index 2 becomes the
    // rear left wheel. The entries are pointers to the controller's references, so the loop can
    // fill them by index.
    std::array<engine::Ref<engine::VehicleWheel>*, 4> slots{
        &controller.frontLeftWheel, &controller.frontRightWheel, &controller.rearLeftWheel,
        &controller.rearRightWheel};
    const auto models = car.value("wheelModels", std::vector<std::string>());
    auto& holder = root.CreateChild("WheelColliders");
    // Stops at the shorter of the two lists: with three paths the rear right reference stays
    // unset, and a fifth path is ignored.
    for (size_t i = 0; i < slots.size() && i < models.size(); ++i) {
        engine::Transform* model = root.transform().Find(models[i]);
        if (!model) {
            // One bad path costs only its own wheel: that slot stays unset while the loop goes on
            // to the others.
            engine::Log::Error("CarVehicleParts: no wheel model at " + models[i]);
            continue;
        }
        auto& wheel = holder.CreateChild(model->gameObject().name());
        auto& collider = wheel.AddComponent<engine::WheelCollider>();
        collider.radius = radius;
        collider.suspensionSpring = {38000, 2600, 0.5f};
        // The wheel model shows the wheel at rest: the mount sits above it by the rest extension.
        Vector3 atRest = root.transform().InverseTransformPoint(model->position());
        // Must come after the spring is set, since it reads the target position. With a target of
        // 0.5 and a suspension distance of 0.2, the mount goes 0.1 above the model. The result is
        // in the car's space and is applied as a local position below the holder, which is
        // therefore left unmoved.
        float rest = collider.suspensionSpring.targetPosition * collider.suspensionDistance;
        wheel.transform().SetLocalPosition(atRest + Vector3{0, rest, 0});
        auto& vehicleWheel = wheel.AddComponent<engine::VehicleWheel>();
        vehicleWheel.wheelModel = model;
        *slots[i] = &vehicleWheel;
    }
}

// Tells the lamps apart by their names below "Lights"; a car without that object gets no flares
// and no extra lamps.
void Lamps(GameObject& root) {
    engine::Transform* lights = root.transform().Find("Lights");
    if (!lights) return;
    engine::Transform* headLight = nullptr;
    engine::Transform* brakeLight = nullptr;
    // Walks a copy of the child list, so the walk does not depend on the live list staying
    // unchanged.
    for (engine::Transform* lamp : std::vector<engine::Transform*>(lights->children())) {
        const std::string& name = lamp->gameObject().name();
        // A test for a prefix: "HeadLightLeft" counts as a headlamp, "LeftHeadLight" does not and
        // is skipped.
        bool head = name.rfind("HeadLight", 0) == 0;
        bool brake = name.rfind("BrakeLight", 0) == 0;
        if (!head && !brake) continue;
        auto& flare = lamp->gameObject().AddComponent<CarLightFlare>();
        flare.lightType = head ? CarLightFlare::LightType::HeadLight : CarLightFlare::LightType::BrakeLight;
        flare.direction = head ? CarLightFlareDirection::Front : CarLightFlareDirection::Rear;
        // Only the first lamp of each kind, in child order, is kept as the place for an extra
        // lamp.
        if (head && !headLight) headLight = lamp;
        if (brake && !brakeLight) brakeLight = lamp;
    }
    // A reverse lamp beside the first brake lamp and the high beams at the first headlamp.
    auto extra = [&](engine::Transform* beside, const char* name, CarLightFlare::LightType type,
                     CarLightFlareDirection direction) {
        // A car without a brake lamp gets no reverse lamp, and one without a headlamp gets no high
        // beams.
        if (!beside) return;
        auto& lamp = lights->gameObject().CreateChild(name);
        // The local position can be copied as it is because both lamps are children of "Lights".
        lamp.transform().SetLocalPosition(beside->localPosition());
        lamp.AddComponent<engine::LensFlare>();
        auto& flare = lamp.AddComponent<CarLightFlare>();
        flare.lightType = type;
        flare.direction = direction;
    };
    extra(brakeLight, "ReverseLight", CarLightFlare::LightType::ReverseLight, CarLightFlareDirection::Rear);
    extra(headLight, "HighBeam", CarLightFlare::LightType::BirghtLight, CarLightFlareDirection::Front);
}

void Interior(GameObject& root) {
    auto& interior = root.CreateChild("Interior");
    auto& dashboard = interior.CreateChild("Dashboard");
    dashboard.transform().SetLocalPosition({-0.35f, 0.95f, 0.55f});
    auto& renderer = dashboard.AddComponent<engine::MeshRenderer>();
    // The renderer gets a single material, in slot 0, which is the slot DashboardEmission uses
    // unless told otherwise.
    renderer.SetSharedMaterials({std::make_shared<engine::Material>("Dashboard")});
    auto& emission = dashboard.AddComponent<DashboardEmission>();
    emission.meshRenderer = &renderer;
    struct Needle {
        const char* name;
        DashboardDial::DialType type;
        float sweep;
    };
    for (Needle n : {Needle{"RPMNeedle", DashboardDial::DialType::RPM, -240},
                     Needle{"SpeedNeedle", DashboardDial::DialType::Speed, -240},
                     Needle{"FuelNeedle", DashboardDial::DialType::Fuel, -90},
                     Needle{"HeatNeedle", DashboardDial::DialType::Heat, -90}}) {
        auto& dial = dashboard.CreateChild(n.name).AddComponent<DashboardDial>();
        dial.dialType = n.type;
        // The needle rests at 0 and turns towards the negative sweep: with -240, a dial at half
        // scale stands at -120 degrees.
        dial.zMinMax = {0, n.sweep};
    }
    for (auto direction :
         {DashboardIndicator::IndicatorDirection::Left, DashboardIndicator::IndicatorDirection::Right}) {
        bool left = direction == DashboardIndicator::IndicatorDirection::Left;
        auto& object = dashboard.CreateChild(left ? "LeftIndicator" : "RightIndicator");
        auto& indicator = object.AddComponent<DashboardIndicator>();
        indicator.indicatorDirection = direction;
        // The indicator refers to a child and not to its own object, so the lit part can be
        // switched without switching off the component.
        indicator.indicatorON = &object.CreateChild("On");
    }
    auto& rearCamera = root.CreateChild("RearCamera");
    rearCamera.transform().SetLocalPosition({0, 1.2f, 0.3f});
    // Half a turn about the vertical axis makes the camera look backwards. It is left inactive
    // below, so it has to be activated before it shows anything.
    rearCamera.transform().SetLocalRotation(engine::Quaternion::AngleAxis(180, Vector3::up()));
    rearCamera.AddComponent<engine::Camera>();
    rearCamera.SetActive(false);

    auto& manager = root.AddComponent<CarInteriorManager>();
    manager.interior = &interior;
    // A model without a "Body" object leaves the exterior reference unset.
    if (engine::Transform* body = root.transform().Find("Body")) manager.exterior = &body->gameObject();
    manager.rearCamera = &rearCamera;
}
}  // namespace

// Sets up the controller before the wheels, which write into it. The order of the later parts does
// not matter to this code, except that the turbo template is registered before its path is handed
// on.
void CarVehicleParts::Wire(const engine::Json& car, GameObject& root) {
    // Without a "vehicle" section this is an empty object, so the reads below all yield their
    // defaults.
    const engine::Json figures = car.value("vehicle", engine::Json::object());
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetMass(figures.value("mass", 1300.0f));
    // The point lies on the car's own vertical axis, at the given height above the root's origin.
    body.SetCenterOfMass({0, figures.value("centreOfMassHeight", 0.5f), 0});

    auto& controller = root.AddComponent<VehicleController>();
    // From here on the controller's own initial value is the fallback, so a missing key leaves
    // that setting as it was.
    controller.engineTorque = figures.value("engineTorque", controller.engineTorque);
    controller.maxSpeed = figures.value("maxSpeed", controller.maxSpeed);
    controller.brakeTorque = figures.value("brakeTorque", controller.brakeTorque);
    controller.gearShiftingDelay = figures.value("gearShiftingDelay", controller.gearShiftingDelay);
    controller.gearCount = figures.value("gears", controller.gearCount);
    controller.steerAngle = figures.value("maxSteerAngle", controller.steerAngle);
    controller.wheelTypeChoise = DriveType(figures.value("drivetrain", std::string("FWD")));
    Wheels(car, figures, root, controller);

    auto& engineSound = root.CreateChild("EngineSound").AddComponent<engine::kits::EngineSoundSynth>();
    engineSound.layers = {{AudioClipCatalogue::Load("EngineIdle"), 900},
                          {AudioClipCatalogue::Load("EngineLow"), 2500},
                          {AudioClipCatalogue::Load("EngineMid"), 4500},
                          {AudioClipCatalogue::Load("EngineHigh"), 6500}};
    // Registered even when the car has no applier; the applier then gets only the template's path,
    // not an object.
    RegisterTurboSound();
    if (auto* applier = root.GetComponent<CarCustomizationApplier>())
        applier->turboSoundPrefab = kTurboSoundTemplate;

    // The horn and signal sounds are created only for a car with a CarBehaviour, as it holds the
    // references to them. HornAudio shares an object with the source that carries the horn's clip.
    if (auto* behaviour = root.GetComponent<CarBehaviour>()) {
        auto& horn = Sound(root, "Horn", "CarHorn");
        behaviour->hornAudio = &horn.gameObject().AddComponent<HornAudio>();
        behaviour->signalAudioSource = &Sound(root, "SignalSound", "SignalTick");
    }
    Lamps(root);
    Interior(root);
}

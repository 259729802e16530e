/*
 * Turns the model paths listed in the car, wheel and spoiler databases into templates that can be
 * copied by path. Registration stores only a builder; the model data is read when the first copy
 * is made and then reused. Each copy is built from the model and passed to a wiring function for
 * its kind, which adds the gameplay components and resolves object paths from the data against the
 * new root. For cars the wiring also derives a shadow, a parking trigger and parking sensors from
 * the built body and hull.
 */
#include "Car/CarTemplates.h"

#include <memory>

#include "Car/CarBehaviour.h"
#include "Car/CarCollisionAndTriggerManager.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/CarDatabase.h"
#include "Car/CarVehicleParts.h"
#include "Car/CreatePlane.h"
#include "Car/FakeProjector.h"
#include "Car/ModelTemplate.h"
#include "Car/ParkingSensorInfo.h"
#include "Car/SpoilerDatabase.h"
#include "Car/SpoilerPrefab.h"
#include "Car/VehicleController.h"
#include "Car/WheelDatabase.h"
#include "Car/WheelPrefab.h"
#include "Game/ParkingDetector.h"
#include "Network/PlayerNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/realtime/NetworkView.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace {

using Wiring = void (*)(const ModelTemplate&, engine::GameObject&);

// An empty path means the root itself. Otherwise the result is whatever Find gives, and callers
// that dereference it check for null first.
engine::Transform* FindUnder(engine::GameObject& root, const std::string& path) {
    if (path.empty()) return &root.transform();
    return root.transform().Find(path);
}

// The car's shadow: a grid as large as the body's footprint, dropped onto the ground below the car.
void AddShadow(engine::GameObject& root) {
    engine::Transform* body = root.transform().Find("Body");
    auto* bodyMesh = body ? body->gameObject().GetComponent<engine::MeshFilter>() : nullptr;
    // A model without a body mesh simply gets no shadow.
    if (!bodyMesh || !bodyMesh->sharedMesh()) return;
    // Mesh bounds are in the body's own space but are used below as offsets from the root, which
    // relies on Body sitting unrotated and unscaled at the root's origin.
    const engine::Bounds& bounds = bodyMesh->sharedMesh()->bounds();
    auto& shadow = root.CreateChild("Shadow");
    // The rays start just above the ground under the body and reach 1.5 m down.
    shadow.transform().SetLocalPosition({bounds.center.x, 0.1f, bounds.center.z});
    // Only the height is stretched; x and z stay 1 so that the grid keeps the body's width and
    // length.
    shadow.transform().SetLocalScale({1, 1.5f, 1});
    constexpr int kAcross = 4, kAlong = 8;
    auto mesh =
        CreatePlane::CreateMesh(kAcross, kAlong, bounds.size.x, bounds.size.z,
                                CreatePlane::AnchorPoint::Center, CreatePlane::Orientation::Horizontal);
    auto& filter = shadow.AddComponent<engine::MeshFilter>();
    filter.SetSharedMesh(mesh);
    shadow.AddComponent<engine::MeshRenderer>();
    auto& projector = shadow.AddComponent<FakeProjector>();
    // A grid of 4 by 8 cells has 5 by 9 vertices, 45 in all. These counts must match the mesh,
    // whose vertices also serve as the ray origins below.
    projector.xVertexCount = kAcross + 1;
    projector.yVertexCount = kAlong + 1;
    projector.detectVertexChanges = true;
    projector.raycastPivotPointsLocal = mesh->vertices();
    projector.meshFilter = &filter;
    projector.material = std::make_shared<engine::Material>("Car Shadow");
    projector.material->SetColor(engine::Material::kColor, {0, 0, 0, 0.5f});
}

// The sensor of parking levels: a trigger as large as the body's footprint, switched on by the hub
// in parking games only.
void AddParkingDetector(engine::GameObject& root, CarBehaviour& behaviour) {
    engine::Transform* body = root.transform().Find("Body");
    auto* bodyMesh = body ? body->gameObject().GetComponent<engine::MeshFilter>() : nullptr;
    if (!bodyMesh || !bodyMesh->sharedMesh()) return;
    const engine::Bounds& bounds = bodyMesh->sharedMesh()->bounds();
    auto& detector = root.CreateChild("ParkingDetector");
    // Made inactive before the collider and detector are added, so neither is ever attached to an
    // active object.
    detector.SetActive(false);
    auto& box = detector.AddComponent<engine::BoxCollider>();
    box.SetCenter(bounds.center);
    // Slightly smaller than the body on the ground plane: a body 2 m wide and 4.5 m long gets a
    // 1.92 by 4.32 m trigger. The height is kept.
    box.SetSize({bounds.size.x * 0.96f, bounds.size.y, bounds.size.z * 0.96f});
    box.SetIsTrigger(true);
    detector.AddComponent<ParkingDetector>();
    // The car keeps this reference because the object starts inactive and has to be switched on
    // through it.
    behaviour.parkingDetector = &detector;
}

// The parking sensors look out from the middle of the car at the height of the hull's middle, the
// bumpers' height; the rays start inside the hull, which they therefore do not see.
void AddParkingSensors(engine::GameObject& root) {
    // Added even when the hull has no box; offsetPosition then keeps its default.
    auto& sensors = root.AddComponent<ParkingSensorInfo>();
    engine::Transform* hull = root.transform().Find("Colliders/Hull");
    auto* box = hull ? hull->gameObject().GetComponent<engine::BoxCollider>() : nullptr;
    // The box centre goes from hull space to world space and then into root space, so the height
    // is right wherever the copy stands and however the hull is placed under the root. Only y is
    // used.
    if (box)
        sensors.offsetPosition = {
            0, root.transform().InverseTransformPoint(hull->TransformPoint(box->center())).y, 0};
}

// Runs on a root whose child objects are already built, since the material pickers, shadow,
// trigger and sensors all search it by path.
void WireCar(const ModelTemplate& model, engine::GameObject& root) {
    const auto& car = model.data().at("car");
    // First, so that the car's networking knows its owner before the other components wake; a
    // single-player car drops both when it wakes.
    auto& view = root.AddComponent<engine::realtime::NetworkView>();
    view.AddObserved(root.AddComponent<PlayerNetwork>());
    auto& behaviour = root.AddComponent<CarBehaviour>();
    // Missing information is logged and the car is still built, so carInfo can be null on a
    // finished car.
    behaviour.carInfo = engine::Resources::Load<CarInfo>(car.value("carInfo", std::string()));
    if (!behaviour.carInfo) engine::Log::Error("CarTemplates: no car information for " + model.path());
    behaviour.leftSignalMaterial = CarTemplates::ReadPicker(car.at("leftSignalMaterial"), root);
    behaviour.rightSignalMaterial = CarTemplates::ReadPicker(car.at("rightSignalMaterial"), root);
    behaviour.leftBrakeLightMaterial = CarTemplates::ReadPicker(car.at("leftBrakeLightMaterial"), root);
    behaviour.rightBrakeLightMaterial = CarTemplates::ReadPicker(car.at("rightBrakeLightMaterial"), root);
    // Unlike the material entries, this one is optional; without it the position is the root.
    behaviour.positionOfIdCard = FindUnder(root, car.value("positionOfIdCard", std::string()));
    auto& applier = root.AddComponent<CarCustomizationApplier>();
    applier.bodyMaterial = CarTemplates::ReadPicker(car.at("bodyMaterial"), root);
    applier.glassMaterial = CarTemplates::ReadPicker(car.at("glassMaterial"), root);
    applier.neonLightMaterial = CarTemplates::ReadPicker(car.at("neonLightMaterial"), root);
    // With no such key the applier's spoilersParent is left at its default instead of becoming the
    // root.
    if (car.contains("spoilersParent")) applier.spoilersParent = FindUnder(root, car.at("spoilersParent"));
    CarVehicleParts::Wire(car, root);
    root.AddComponent<CarCollisionAndTriggerManager>();
    AddParkingSensors(root);
    AddShadow(root);
    // Needs the CarBehaviour created above, which receives the detector.
    AddParkingDetector(root, behaviour);
}

void WireWheel(const ModelTemplate& model, engine::GameObject& root) {
    auto& wheel = root.AddComponent<WheelPrefab>();
    // The id comes from the model's own data, not from the database row that registered it; a
    // missing one becomes empty.
    wheel.wheelId = model.data().value("wheelId", std::string());
    wheel.rimMaterial = CarTemplates::ReadPicker(model.data().at("rimMaterial"), root);
}

void WireSpoiler(const ModelTemplate& model, engine::GameObject& root) {
    auto& spoiler = root.AddComponent<SpoilerPrefab>();
    spoiler.spoilerId = model.data().value("spoilerId", std::string());
    spoiler.spoilerMaterial = CarTemplates::ReadPicker(model.data().at("spoilerMaterial"), root);
}

// Registers a builder for one model path, with wire adding the components of its kind.
void RegisterModel(const std::string& path, Wiring wire) {
    // Paths already registered are skipped, which makes repeated calls harmless and lets several
    // rows share one model; the first registration decides the wiring.
    if (path.empty() || engine::Templates::Has(path)) return;
    // Read at the first copy and shared by every later one.
    auto model = std::make_shared<std::unique_ptr<ModelTemplate>>();
    // The builder holds the shared pointer by value, so copies of the builder still share one
    // loaded model.
    engine::Templates::Register(path, [path, model, wire](engine::Scene& scene) -> engine::GameObject& {
        if (!*model) *model = std::make_unique<ModelTemplate>(path);
        engine::GameObject& root = (*model)->Build(scene);
        // Wiring follows Build because it looks up objects that Build creates.
        wire(**model, root);
        return root;
    });
}

}  // namespace

// Can be called again: models already registered are skipped, and a database that was unavailable
// earlier gets its entries then. A missing database leaves out only its own group.
void CarTemplates::EnsureRegistered() {
    CarCustomizationApplier::RegisterStickerTemplates();
    if (const CarDatabase* cars = CarDatabase::Instance())
        for (const auto& car : cars->cars) RegisterModel(car.ResourcesURL(), WireCar);
    if (const WheelDatabase* wheels = WheelDatabase::Instance())
        for (const auto& row : wheels->wheels) RegisterModel(row.wheelPrefab, WireWheel);
    if (const SpoilerDatabase* spoilers = SpoilerDatabase::Instance())
        for (const auto& row : spoilers->spoilers) RegisterModel(row.spoilerPrefab, WireSpoiler);
}

// Reads an id such as wheelId straight from the template's data, without building or registering
// anything. Missing data, data that is not an object and an absent key all give an empty string.
std::string CarTemplates::PartIdOf(const std::string& templatePath, const char* key) {
    auto data = engine::Resources::LoadJson(templatePath);
    if (!data || !data->is_object()) return "";
    return data->value(key, std::string());
}

// Resolves a material entry against one particular copy, so the picker points at that copy's
// renderer and must be read again for each new one.
MaterialPickerForRenderer CarTemplates::ReadPicker(const engine::Json& entry, engine::GameObject& root) {
    MaterialPickerForRenderer picker;
    // An entry without "object" means the root's own renderer. A path that is not found leaves the
    // renderer unset, while the slots are still filled in.
    if (engine::Transform* at = FindUnder(root, entry.value("object", std::string())))
        picker.renderer = at->gameObject().GetComponent<engine::Renderer>();
    picker.materialIndexes = entry.value("slots", std::vector<int>());
    return picker;
}

/*
 * Applies a saved customization pack to a car: paint and material colours, pooled wheel and
 * spoiler models, handling and upgrade values on the vehicle controller, and stickers baked into
 * the body texture. The setters start from absolute or factory values, so applying a pack again
 * does not stack its upgrades. Stickers take a longer path: ApplyDecals either queues an order or
 * prepares the body, paints through pooled components, copies the result into a texture the car
 * owns, and lets FinishBake restore everything and start the next order. The applyingDecals flag
 * keeps bakes of one car from overlapping.
 */
#include "Car/CarCustomizationApplier.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Car/CarBehaviour.h"
#include "Car/CarPaintDB.h"
#include "Car/CarUpgradeManager.h"
#include "Car/MaterialPropertyChanger.h"
#include "Car/SpoilerDatabase.h"
#include "Car/VehicleController.h"
#include "Car/WheelDatabase.h"
#include "Core/SceneDeterminer.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "Utilities/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/kits/PaintManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleWheel.h"
#include "engine/vehicle/WheelCollider.h"

using engine::kits::PaintManager;

namespace {

// Colours every selected slot of a picker through the per-renderer property blocks.
void SetPickerColor(MaterialPickerForRenderer& picker, engine::Color color) {
    auto& changer = MaterialPropertyChanger::Get();
    for (int index : picker.MaterialIndexes())
        changer.SetColor(picker.Renderer(), index, CarCustomizationApplier::_MainColor, color);
}

// Whether the garage's sticker editor is open: the car then keeps its painting components.
bool StickerEditorOpen() {
    // Outside the main menu the answer is no without searching the screens, so a bake there
    // restores the car completely.
    if (SceneDeterminer::SceneType() != SceneType::MainMenu) return false;
    // Looked for without ScreenBase::Instance, which throws when the scene has no garage.
    const ScreenManager* screens = ScreenManager::Instance();
    if (!screens) return false;
    // The first garage found decides the answer; later screens are not examined.
    for (const auto& screen : screens->screens)
        if (auto* garage = dynamic_cast<GarageScreen*>(screen.get()))
            return garage->isOpen && garage->currentTuningMenu == GarageScreen::TuningMenuType::DecalPaint;
    return false;
}

// Copies just the vertices and triangles, so the collision mesh does not change if the render mesh
// is edited afterwards.
std::shared_ptr<engine::CollisionMesh> CollisionMeshOf(const engine::Mesh& mesh) {
    auto out = std::make_shared<engine::CollisionMesh>();
    out->vertices = mesh.vertices();
    out->triangles = mesh.triangles();
    return out;
}

// Turns a saved rotation into one that can be applied directly. Both a missing rotation and an
// all-zero one give the identity, since a zero quaternion cannot be normalised.
engine::Quaternion RotationOf(
    const std::shared_ptr<SaveSystemDataArchitecture::SerializableQuaternion>& saved) {
    const engine::Quaternion q = saved ? saved->Quaternion() : engine::Quaternion::identity();
    // A rotation never set reads as all zeros: no turn.
    if (engine::Quaternion::Dot(q, q) < 1e-12f) return engine::Quaternion::identity();
    // Saved values need not have unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    return q.normalized();
}

}  // namespace

// What one bake took and must give back, whatever happens inside it.
struct CarCustomizationApplier::Bake {
    // Never null once ApplyDecals has filled it: a missing list is replaced by an empty one.
    std::shared_ptr<StickerList> stickers;
    std::function<void()> callback;
    engine::Ref<engine::Rigidbody> body;
    // The body's kinematic state before the bake, put back by FinishBake.
    bool wasKinematic = false;
    // Set just before the colliders are switched off. FinishBake undoes the physics and component
    // changes only when it is set, so a bake with nothing to do leaves them alone.
    bool prepared = false;
    // Set only after the new texture is on the body materials, so a failed bake does not replace
    // lastLoadedStickers.
    bool baked = false;
    // Positions in StickerComponentPool rather than pointers to its entries, because the pool is a
    // growing vector and its entries may move.
    std::vector<size_t> usedDecals, usedTexts;
    // One mask per text sticker, held until FinishBake has detached it from the text and the decal
    // and can release it.
    std::vector<std::shared_ptr<engine::RenderTexture>> renderTextures;
};

::CarBehaviour* CarCustomizationApplier::CarBehaviour() {
    // Looked up on first use and again whenever the cached reference reads as null.
    if (!carBehaviour) carBehaviour = GetComponent<::CarBehaviour>();
    return carBehaviour.get();
}

// Looked up on each call and null when the car has no controller, so the callers check the result
// before use.
VehicleController* CarCustomizationApplier::Controller() {
    return GetComponent<VehicleController>();
}

// Every access to the body materials goes through here. The flag records that they have been
// fetched, which lets ApplyDecals skip fetching them again.
const std::vector<std::shared_ptr<engine::Material>>& CarCustomizationApplier::BodyMaterials() {
    bodyMaterialsCloned = true;
    return bodyMaterial.GetMaterials();
}

// Decals come last and alone receive the callback, so it runs after all other parts are applied.
// It may run later than this call returns, because ApplyDecals queues the order when the car is
// inactive or already baking.
void CarCustomizationApplier::ApplyAll(const CarCustomizationPackData& data, std::function<void()> callback) {
    using Extensions::ToColorFromHex;
    ApplyCarPaint(data.carPaintSmothness, data.carPaintMetallic, ToColorFromHex(data.carPaintColor));
    ApplyGlassPaint(ToColorFromHex(data.glassPaintColor));
    ApplyNeonLight(ToColorFromHex(data.neonLightColor));
    ApplyWheel(data.wheelId, ToColorFromHex(data.wheelColor));
    ApplySpoiler(data.spoilerId, ToColorFromHex(data.spoilerColor));
    ApplyCamber(data.frontCamber, data.rearCamber);
    ApplySuspensions(data.frontSuspensionDistance, data.rearSuspensionDistance, data.frontSpringForce,
                     data.rearSpringForce, data.frontDamper, data.rearDamper);
    ApplyEngineUpgrade(data.engineUpgradeStage, data.turboUpgradeStage, data.exhaustUpgradeStage);
    ApplyGearBoxUpgrade(data.gearBoxUpgradeStage, data.finalDriveRatio, data.gearShiftingThreshold);
    ApplyBrakesUpgrade(data.brakesUpgradeStage);
    ApplyDrivetrain(data.drivetrain);
    ApplyDecals(data.stickers, nullptr, std::move(callback));
}

// ---- Paint, wheels and spoilers

void CarCustomizationApplier::ApplyCarPaint(float smoothness, float metallic, engine::Color color) {
    // Written to the materials themselves, which also carry the baked sticker texture; glass and
    // neon go through property blocks instead.
    for (const auto& material : BodyMaterials()) {
        material->SetColor(_MainColor, color);
        material->SetFloat(_Smoothness, smoothness);
        material->SetFloat(_Metallic, metallic);
    }
}

void CarCustomizationApplier::ApplyGlassPaint(engine::Color color) {
    SetPickerColor(glassMaterial, color);
}

void CarCustomizationApplier::ApplyNeonLight(engine::Color color) {
    SetPickerColor(neonLightMaterial, color);
}

// Reads the first body material, as ApplyCarPaint gives them all the same colour. A car without
// body materials reports black.
engine::Color CarCustomizationApplier::GetBodyColor() {
    const auto& materials = BodyMaterials();
    return materials.empty() ? engine::Color::black() : materials.front()->GetColor(_MainColor);
}

// Empty slots are skipped, since a group can lack a wheel whose model or prefab component was not
// found.
void CarCustomizationApplier::SetColorOfWheelRim(WheelGroup& group, engine::Color color) {
    for (WheelPrefab* wheel : {group.fr.get(), group.fl.get(), group.rl.get(), group.rr.get()})
        if (wheel) SetPickerColor(wheel->rimMaterial, color);
}

// Shows the wheel set with this id and colours its rims. A set already on the car is only
// recoloured, a pooled one is switched on, and a new one is instantiated from the database and
// added to the pool.
void CarCustomizationApplier::ApplyWheel(const std::string& wheelId, engine::Color color) {
    // The index is range-checked before use because it may not point at any group yet.
    const bool shown = currentWheelIndex >= 0 && currentWheelIndex < static_cast<int>(wheelPool.size()) &&
                       wheelPool[static_cast<size_t>(currentWheelIndex)].wheelId == wheelId;
    if (!shown) {
        // A pooled set can be shown again without its database row, so the catalogue is consulted
        // only for ids not in the pool.
        const bool pooled = std::any_of(wheelPool.begin(), wheelPool.end(),
                                        [&](const WheelGroup& g) { return g.wheelId == wheelId; });
        const WheelDatabase* catalogue = WheelDatabase::Instance();
        const WheelDatabase::ChangableWheel* row = nullptr;
        if (!pooled) {
            // This lookup comes before any wheel is hidden: an unknown id leaves the present
            // wheels and their colour as they are.
            row = catalogue ? catalogue->FindWheel(wheelId) : nullptr;
            if (!row) return;
        }
        bool matched = false;
        for (size_t i = 0; i < wheelPool.size(); ++i) {
            WheelGroup& group = wheelPool[i];
            const bool chosen = group.wheelId == wheelId;
            // Every group is visited, so the chosen set is switched on and all others off in the
            // same pass.
            for (WheelPrefab* wheel : {group.fl.get(), group.fr.get(), group.rl.get(), group.rr.get()})
                if (wheel) wheel->gameObject().SetActive(chosen);
            if (chosen) {
                currentWheelIndex = static_cast<int>(i);
                matched = true;
            }
        }
        // Reached only when the id was not pooled, and in that case row was checked above and is
        // not null.
        if (!matched) {
            WheelGroup group;
            group.wheelId = wheelId;
            engine::Ref<WheelPrefab>* slots[4] = {&group.fl, &group.fr, &group.rl, &group.rr};
            VehicleController* controller = Controller();
            const auto wheels = controller ? controller->allWheels() : std::vector<engine::VehicleWheel*>{};
            // The slots are filled in the order of allWheels(), and a fifth or later wheel gets no
            // copy. A wheel without a model leaves its slot empty without shifting the others.
            for (size_t i = 0; i < wheels.size() && i < 4; ++i) {
                engine::VehicleWheel* wheel = wheels[i];
                wheel->Start();  // the wheel finds its model
                engine::Transform* model = wheel->wheelModel.get();
                if (!model) continue;
                // The copy is placed at the wheel model's position and rotation and parented to
                // it, so it follows the model.
                engine::GameObject* copy =
                    engine::Instantiate(row->wheelPrefab, model->position(), model->rotation(), model);
                if (!copy) continue;
                // Slots 1 and 3 are the right-hand ones, fr and rr. Their copies are mirrored on x
                // so one prefab serves both sides: a scale of (0.9, 1, 1) becomes (-0.9, 1, 1).
                // The y and z scales are set to 1 whatever the prefab had.
                if (i == 1 || i == 3) {
                    const engine::Vector3 scale = copy->transform().localScale();
                    copy->transform().SetLocalScale({-scale.x, 1, 1});
                }
                copy->SetActive(true);
                *slots[i] = copy->GetComponent<WheelPrefab>();
            }
            wheelPool.push_back(std::move(group));
            currentWheelIndex = static_cast<int>(wheelPool.size()) - 1;
        }
    }
    // The index is valid on every path here: the set was already shown, was matched in the pool,
    // or has just been appended.
    SetColorOfWheelRim(wheelPool[static_cast<size_t>(currentWheelIndex)], color);
}

// Shows one spoiler from the pool or instantiates it, then colours it. The id "NONE" and an empty
// id both mean no spoiler.
void CarCustomizationApplier::ApplySpoiler(const std::string& requestedId, engine::Color color) {
    if (!spoilersParent) return;
    const std::string spoilerId = requestedId == "NONE" ? "" : requestedId;
    bool matched = false;
    // Hiding happens before the database lookup, so unlike ApplyWheel an unknown id leaves the car
    // without a spoiler from the pool.
    for (size_t i = 0; i < spoilerPool.size(); ++i) {
        SpoilerPrefab* spoiler = spoilerPool[i].get();
        if (!spoiler) continue;
        const bool chosen = !spoilerId.empty() && spoiler->spoilerId == spoilerId;
        spoiler->gameObject().SetActive(chosen);
        if (chosen) {
            currentSpoilerIndex = static_cast<int>(i);
            matched = true;
        }
    }
    // Everything in the pool is hidden by now, and there is nothing to colour.
    if (spoilerId.empty()) return;
    if (!matched) {
        const SpoilerDatabase* catalogue = SpoilerDatabase::Instance();
        const SpoilerDatabase::ChangableSpoiler* row =
            catalogue ? catalogue->FindSpoiler(spoilerId) : nullptr;
        if (!row) return;
        engine::GameObject* copy = engine::Instantiate(row->spoilerPrefab, spoilersParent.get());
        SpoilerPrefab* spoiler = copy ? copy->GetComponent<SpoilerPrefab>() : nullptr;
        if (!spoiler) return;
        // The pose is reset so the spoiler sits exactly at its parent's origin, whatever offset
        // the prefab was saved with.
        copy->transform().SetLocalPosition(engine::Vector3::zero());
        copy->transform().SetLocalRotation(engine::Quaternion::identity());
        copy->SetActive(true);
        spoilerPool.emplace_back(spoiler);
        currentSpoilerIndex = static_cast<int>(spoilerPool.size()) - 1;
    }
    if (SpoilerPrefab* current = spoilerPool[static_cast<size_t>(currentSpoilerIndex)].get())
        SetPickerColor(current->spoilerMaterial, color);
}

// ---- Handling

void CarCustomizationApplier::ApplyCamber(float front, float rear) {
    VehicleController* controller = Controller();
    if (!controller) return;
    for (auto* wheel : {controller->frontLeftWheel.get(), controller->frontRightWheel.get()})
        if (wheel) wheel->camber = front;
    for (auto* wheel : {controller->rearLeftWheel.get(), controller->rearRightWheel.get()})
        if (wheel) wheel->camber = rear;
    // The wheels are realigned only after both axles have their new camber values.
    for (engine::VehicleWheel* wheel : controller->allWheels()) wheel->WheelAlign();
}

void CarCustomizationApplier::ApplySuspensions(float frontDistance, float rearDistance,
                                               float frontSpringForce, float rearSpringForce,
                                               float frontDamper, float rearDamper) {
    VehicleController* controller = Controller();
    if (!controller) return;
    auto set = [](engine::VehicleWheel* wheel, float distance, float spring, float damper) {
        if (!wheel) return;
        engine::WheelCollider& physics = wheel->wheelCollider();
        physics.suspensionDistance = distance;
        // Spring and damper are replaced while the target position is carried over from the
        // present spring.
        physics.suspensionSpring = {spring, damper, physics.suspensionSpring.targetPosition};
    };
    set(controller->frontLeftWheel.get(), frontDistance, frontSpringForce, frontDamper);
    set(controller->frontRightWheel.get(), frontDistance, frontSpringForce, frontDamper);
    set(controller->rearLeftWheel.get(), rearDistance, rearSpringForce, rearDamper);
    set(controller->rearRightWheel.get(), rearDistance, rearSpringForce, rearDamper);
    for (engine::VehicleWheel* wheel : controller->allWheels()) wheel->WheelAlign();
}

void CarCustomizationApplier::ApplyDrivetrain(const std::string& drivetrain) {
    VehicleController* controller = Controller();
    if (!controller) return;
    using WheelType = engine::VehicleControllerBase::WheelType;
    // Only "RWD" and "AWD" are recognised; any other text, an empty one included, selects
    // front-wheel drive.
    controller->wheelTypeChoise = drivetrain == "RWD"   ? WheelType::RWD
                                  : drivetrain == "AWD" ? WheelType::AWD
                                                        : WheelType::FWD;
}

namespace {
template <typename Read>
float WheelValue(VehicleController* controller, bool front, Read read) {
    // Reads one value from the left wheel of an axle, which is enough because ApplySuspensions
    // sets both sides alike. A missing controller or wheel reads as 0, so 0 can also mean that
    // there was nothing to read.
    if (!controller) return 0;
    engine::VehicleWheel* wheel = front ? controller->frontLeftWheel.get() : controller->rearLeftWheel.get();
    return wheel ? read(wheel->wheelCollider()) : 0;
}
}  // namespace

float CarCustomizationApplier::GetFrontSuspensionsDistance() {
    return WheelValue(Controller(), true, [](auto& w) { return w.suspensionDistance; });
}
float CarCustomizationApplier::GetRearSuspensionsDistance() {
    return WheelValue(Controller(), false, [](auto& w) { return w.suspensionDistance; });
}
float CarCustomizationApplier::GetFrontSpringForce() {
    return WheelValue(Controller(), true, [](auto& w) { return w.suspensionSpring.spring; });
}
float CarCustomizationApplier::GetRearSpringForce() {
    return WheelValue(Controller(), false, [](auto& w) { return w.suspensionSpring.spring; });
}
float CarCustomizationApplier::GetFrontDamper() {
    return WheelValue(Controller(), true, [](auto& w) { return w.suspensionSpring.damper; });
}
float CarCustomizationApplier::GetRearDamper() {
    return WheelValue(Controller(), false, [](auto& w) { return w.suspensionSpring.damper; });
}

// ---- Sticker baking

void CarCustomizationApplier::RegisterStickerTemplates() {
    // The Has checks make repeated calls harmless: each template is registered once, and its
    // function builds a fresh object in the given scene whenever a copy is wanted.
    if (!engine::Templates::Has(kPaintDecalTemplate))
        engine::Templates::Register(kPaintDecalTemplate, [](engine::Scene& scene) -> engine::GameObject& {
            auto& object = scene.CreateObject("PaintDecal");
            object.AddComponent<engine::kits::DecalPainter>();
            return object;
        });
    if (!engine::Templates::Has(kDecalTextTemplate))
        engine::Templates::Register(kDecalTextTemplate, [](engine::Scene& scene) -> engine::GameObject& {
            auto& object = scene.CreateObject("DecalText");
            auto& sticker = object.AddComponent<engine::kits::DecalText>();
            auto& canvas = object.CreateChild("Canvas");
            sticker.canvas = &canvas.AddComponent<engine::ui::Canvas>();
            sticker.textComponent = &canvas.CreateChild("Text").AddComponent<engine::ui::Text>();
            sticker.textComponent->SetFontSize(160);
            sticker.camera = &object.CreateChild("Camera").AddComponent<engine::Camera>();
            return object;
        });
}

// Adds whichever painting components the body lacks, so calling it twice keeps the first ones.
// Without a body renderer it adds nothing, and ApplyDecals then fails for want of a renderer.
void CarCustomizationApplier::AddPaintComponentsForStickers(bool withMeshCollider) {
    engine::Renderer* renderer = bodyMaterial.Renderer();
    if (!renderer) return;
    engine::GameObject& body = renderer->gameObject();
    if (!paintable) {
        paintable = &body.AddComponent<engine::kits::Paintable>();
        paintable->Activate();
    }
    if (!paintableTexture) {
        paintableTexture = &body.AddComponent<engine::kits::PaintedTexture>();
        const CarPaintDB* db = CarPaintDB::Instance();
        // The bake size comes from CarPaintDB, or is 1024 by 1024 without one. Size, slot and
        // property are all filled in before Activate() runs.
        paintableTexture->width = db ? db->decalSize.first : 1024;
        paintableTexture->height = db ? db->decalSize.second : 1024;
        if (!bodyMaterial.MaterialIndexes().empty())
            paintableTexture->slot = bodyMaterial.MaterialIndexes().front();
        paintableTexture->property = _MainTex;
        paintableTexture->Activate();
    }
    // Asked for by the bake but not by ClearLoadedDecals, which only wipes the texture.
    if (withMeshCollider && !meshColliderForDecals) {
        auto* filter = body.GetComponent<engine::MeshFilter>();
        auto& collider = body.AddComponent<engine::MeshCollider>();
        if (filter && filter->sharedMesh()) collider.SetSharedMesh(CollisionMeshOf(*filter->sharedMesh()));
        meshColliderForDecals = &collider;
    }
}

void CarCustomizationApplier::RemovePaintComponentsForStickers() {
    // Switched off at once: the components go at the end of the frame, and a bake later in the same
    // frame must not paint into them.
    auto remove = [](engine::Component* component) {
        if (!component) return;
        component->SetEnabled(false);
        engine::Destroy(component);
    };
    remove(paintableTexture.get());
    remove(paintable.get());
    remove(meshColliderForDecals.get());
    // The references are dropped now, though destruction waits for the end of the frame, so the
    // next AddPaintComponentsForStickers creates new components instead of reusing dying ones.
    paintableTexture.reset();
    paintable.reset();
    meshColliderForDecals.reset();
}

// Switches the car's own colliders on or off. They are collected on the first call only, so a
// collider added later, such as the decal mesh collider of the first bake, is not affected.
void CarCustomizationApplier::SetCollidersEnabled(bool enabled) {
    if (!collidersFound_) {
        collidersFound_ = true;
        for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true)) {
            auto* mesh = dynamic_cast<engine::MeshCollider*>(collider);
            // Non-convex mesh colliders stay out of the list and so keep their state throughout a
            // bake.
            if (mesh && !mesh->convex()) continue;
            colliders.emplace_back(collider);
        }
    }
    for (auto& collider : colliders)
        if (collider) collider->SetEnabled(enabled);
}

// Gives up this component's own reference; the texture slot of the body materials is not changed
// here.
void CarCustomizationApplier::CleanPaintedTexture() {
    paintedTexture.reset();
}

// Wipes the painted stickers back to the fresh colour. The two component flags let a caller create
// the painting components just for the wipe, while a bake passes false for both because it has
// made them and still needs them. A bake in the game scene skips the wipe entirely.
void CarCustomizationApplier::ClearLoadedDecals(bool calledFromBake, bool addComponents,
                                                bool removeComponents) {
    if (calledFromBake && SceneDeterminer::SceneType() == SceneType::Game) return;
    if (addComponents) AddPaintComponentsForStickers(false);
    PaintManager& manager = PaintManager::Get();
    manager.Process();
    if (paintable) paintable->ClearAll(engine::kits::PaintedTexture::kFreshColor);
    manager.Process();
    if (removeComponents) RemovePaintComponentsForStickers();
    manager.Process();
}

// Bakes the stickers, minus an optional one, into the body texture. If the car is inactive or a
// bake is running, the order is queued and the callback goes with it. Otherwise the bake runs to
// its end within this call and FinishBake is reached on success, on a caught exception and when
// there is nothing to do.
void CarCustomizationApplier::ApplyDecals(const std::shared_ptr<StickerList>& stickers,
                                          const std::shared_ptr<CarSticker>& dontIncludeThisSticker,
                                          std::function<void()> callback) {
    if (!bodyMaterialsCloned) BodyMaterials();
    if (!gameObject().activeInHierarchy() || applyingDecals) {
        ApplyDecalOrder order;
        // The queued order holds deep copies, so edits to the caller's list before its turn do not
        // change what gets painted.
        if (stickers) order.stickersToLoad = *Extensions::DeepCopySaveSystemObjectWithJson(stickers);
        if (dontIncludeThisSticker)
            order.dontIncludeThisSticker =
                Extensions::DeepCopySaveSystemObjectWithJson(*dontIncludeThisSticker);
        order.callback = std::move(callback);
        applyDecalOrders.push_back(std::move(order));
        return;
    }
    applyingDecals = true;
    // Drops pool entries whose component no longer exists. Erasing shifts the positions of later
    // entries, so it is done before this bake takes any.
    std::erase_if(StickerComponentPool.get(), [](const PoolableStickerComponent& entry) {
        return entry.isText ? !entry.decalText : !entry.paintDecal;
    });

    Bake bake;
    bake.stickers = stickers ? stickers : std::make_shared<StickerList>();
    bake.callback = std::move(callback);
    // Nothing to paint and nothing painted before: the callback and queue are served without
    // touching the car. An empty list after a non-empty one still bakes, because the old stickers
    // must disappear.
    if (bake.stickers->empty() && (!lastLoadedStickers || lastLoadedStickers->empty())) {
        FinishBake(bake);
        return;
    }
    try {
        bake.body = GetComponent<engine::Rigidbody>();
        if (bake.body) {
            // The old state is saved before the body is made kinematic, which holds it in place
            // while its colliders are off.
            bake.wasKinematic = bake.body->isKinematic();
            bake.body->SetIsKinematic(true);
        }
        bake.prepared = true;
        // The colliders go off before the decal mesh collider is added on the next line, so on the
        // car's first bake that collider is neither collected nor disabled.
        SetCollidersEnabled(false);
        AddPaintComponentsForStickers(true);
        ClearLoadedDecals(true, false, false);
        PaintStickers(bake, *bake.stickers, dontIncludeThisSticker);

        if (!paintableTexture || !paintableTexture->current())
            throw std::runtime_error("the body has no painted texture");
        // The car keeps its own copy: the painting components may stay for the next bake.
        const engine::Texture2D& painted = *paintableTexture->current();
        auto texture = std::make_shared<engine::Texture2D>(painted.width(), painted.height());
        texture->SetName(painted.name());
        texture->SetPixels32(painted.GetPixels32());
        texture->Apply();
        paintedTexture = texture;
        for (const auto& material : BodyMaterials()) material->SetTexture(_MainTex, paintedTexture);
        bake.baked = true;
    } catch (const std::exception& e) {
        engine::Log::Exception("CarCustomizationApplier.ApplyDecals: " + std::string(e.what()));
    }
    FinishBake(bake);
}

// Reserves a free entry of the wanted kind, or instantiates one, and returns its position. The
// position stays valid when the pool grows, while a reference to an entry may not.
size_t CarCustomizationApplier::TakeFromPool(bool isText) {
    for (size_t i = 0; i < StickerComponentPool.get().size(); ++i)
        if (StickerComponentPool.get()[i].canUseable && StickerComponentPool.get()[i].isText == isText) {
            StickerComponentPool.get()[i].canUseable = false;
            return i;
        }
    const std::string& path = isText ? decalTextPrefab : paintDecalPrefab;
    engine::GameObject* copy = engine::Instantiate(path);
    PoolableStickerComponent entry{false, isText, nullptr, nullptr};
    if (copy && isText) entry.decalText = copy->GetComponent<engine::kits::DecalText>();
    if (copy && !isText) entry.paintDecal = copy->GetComponent<engine::kits::DecalPainter>();
    // Thrown before the entry is added, so a prefab that fails to load leaves no empty entry in
    // the pool.
    if (isText ? !entry.decalText : !entry.paintDecal)
        throw std::runtime_error(std::string(isText ? "no text sticker at " : "no decal painter at ") + path);
    StickerComponentPool.get().push_back(entry);
    return StickerComponentPool.get().size() - 1;
}

// Sets up a decal painter for each usable sticker and then paints them all in list order. A
// sticker with an unknown id is skipped, but a missing database, renderer or prefab throws and
// ends the bake.
void CarCustomizationApplier::PaintStickers(Bake& bake, const StickerList& stickers,
                                            const std::shared_ptr<CarSticker>& leaveOut) {
    const CarPaintDB* db = CarPaintDB::Instance();
    if (!db) throw std::runtime_error("no CarPaintDB");
    engine::Transform* bodyTransform =
        bodyMaterial.Renderer() ? &bodyMaterial.Renderer()->transform() : nullptr;
    if (!bodyTransform) throw std::runtime_error("the car has no body renderer");
    std::vector<engine::kits::DecalPainter*> decals;

    for (const auto& sticker : stickers) {
        if (!sticker) continue;
        // Compared by id and not by pointer, because a queued order carries a copy of the left-out
        // sticker.
        if (leaveOut && sticker->Id() == leaveOut->Id()) continue;
        const CarPaintDecalItem* row = nullptr;
        const FontItem* font = nullptr;
        try {
            row = &db->FindStickerDataById(sticker->Id().value_or(""));
            // Both the sticker and its database row must be of the text kind; otherwise font stays
            // null and the row's sprite is painted.
            if (sticker->IsText() && row->carPaintUIItemType == CarPaintUIItemType::Text)
                font = &db->FindFontDataById(sticker->FontId().value_or(""));
        } catch (const std::exception& e) {
            // Ids may come from other players: the sticker is left out and the bake goes on.
            engine::Log::Warning("CarCustomizationApplier.ApplyDecals: " + std::string(e.what()));
            continue;
        }

        const size_t decalEntry = TakeFromPool(false);
        // Recorded straight away, so FinishBake returns the entry even if a later step throws.
        bake.usedDecals.push_back(decalEntry);
        PoolableStickerComponent& entry = StickerComponentPool.get()[decalEntry];
        // This refers to the component, not the pool entry. Taking a text entry below may grow the
        // pool and invalidate entry, but decal stays usable.
        engine::kits::DecalPainter& decal = *entry.paintDecal;

        decal.scale = sticker->Scale()->Vector3();
        // Parented first without keeping the world pose, so the saved position and rotation are
        // read in the body renderer's space.
        decal.transform().SetParent(bodyTransform, false);
        decal.transform().SetLocalPosition(sticker->Position()->Vector3());
        decal.transform().SetLocalRotation(RotationOf(sticker->Rotation()));
        decal.color = sticker->Color()->Color();

        if (font) {
            const size_t textEntry = TakeFromPool(true);
            bake.usedTexts.push_back(textEntry);
            engine::kits::DecalText& text = *StickerComponentPool.get()[textEntry].decalText;

            // The text's camera renders into this mask, and the decal uses the mask as its shape
            // with no texture, so the letters take the sticker's colour.
            auto mask = std::make_shared<engine::RenderTexture>(kDecalTextSize, kDecalTextSize, 24,
                                                                engine::RenderTextureFormat::ARGB32);
            mask->Create();
            bake.renderTextures.push_back(mask);
            decal.texture = nullptr;
            decal.shape = mask;
            text.SetText(sticker->Text().value_or(""), font->font, sticker->Bold(), sticker->Italic(),
                         sticker->TextCharacterSpacing());
            text.SetCameraRenderTexture(mask);
            text.gameObject().SetActive(true);
            text.SetActive(true);
        } else {
            decal.texture = row->sprite ? row->sprite->texture : nullptr;
            // Pooled painters are reused, so the shape is cleared here in case the painter last
            // served a text sticker.
            decal.shape = nullptr;
        }
        decal.gameObject().SetActive(true);
        decals.push_back(&decal);
    }

    PaintManager& manager = PaintManager::Get();
    // Painting starts only when every sticker is set up. Process() runs before the first decal is
    // painted and again after the last, ahead of ApplyDecals reading the texture.
    manager.Process();
    for (engine::kits::DecalPainter* decal : decals) decal->PaintNearby();
    manager.Process();
}

// Ends a bake on every path. The order matters: pool entries let go of the masks before these are
// released, the car is restored before the callback runs, and the next order starts last.
void CarCustomizationApplier::FinishBake(Bake& bake) {
    // The pool gets back what the bake took, also when the bake broke off.
    for (size_t index : bake.usedTexts) {
        if (index >= StickerComponentPool.get().size()) continue;
        PoolableStickerComponent& entry = StickerComponentPool.get()[index];
        entry.canUseable = true;
        if (engine::kits::DecalText* text = entry.decalText.get()) {
            text->gameObject().SetActive(false);
            // Unparented so that the pooled object does not stay attached to this car.
            text->transform().SetParent(nullptr);
            text->SetCameraRenderTexture(nullptr);
        }
    }
    for (size_t index : bake.usedDecals) {
        if (index >= StickerComponentPool.get().size()) continue;
        PoolableStickerComponent& entry = StickerComponentPool.get()[index];
        entry.canUseable = true;
        if (engine::kits::DecalPainter* decal = entry.paintDecal.get()) {
            decal->gameObject().SetActive(false);
            decal->transform().SetParent(nullptr);
            decal->shape = nullptr;
        }
    }
    for (auto& mask : bake.renderTextures) mask->Release();
    bake.renderTextures.clear();

    if (bake.prepared) {
        // The decal collider is made convex before the body can stop being kinematic below.
        if (meshColliderForDecals) meshColliderForDecals->SetConvex(true);
        // While the sticker editor is open, the painting components stay, the colliders stay off
        // and the body stays kinematic, ready for the next bake.
        if (!StickerEditorOpen()) {
            SetCollidersEnabled(true);
            RemovePaintComponentsForStickers();
            if (bake.body) bake.body->SetIsKinematic(bake.wasKinematic);
        }
    }

    // The callback runs while applyingDecals is still set, so an ApplyDecals call made inside it
    // is queued instead of nesting. An exception from it is logged and the queue still goes on.
    if (bake.callback) try {
            bake.callback();
        } catch (const std::exception& e) {
            engine::Log::Exception("CarCustomizationApplier.ApplyDecals callback: " + std::string(e.what()));
        }
    applyingDecals = false;
    if (bake.baked) lastLoadedStickers = Extensions::DeepCopySaveSystemObjectWithJson(bake.stickers);
    RunApplyDecalOrderIfExist();
}

void CarCustomizationApplier::RunApplyDecalOrderIfExist() {
    // One loop runs the orders; a bake that ends inside it leaves the next order to it, so each
    // callback has run before the next bake starts and the stack stays flat.
    if (runningOrders_) return;
    runningOrders_ = true;
    while (!applyDecalOrders.empty() && !applyingDecals && gameObject().activeInHierarchy()) {
        // The order is moved out and erased before it runs, because its callback may append to the
        // same vector.
        ApplyDecalOrder order = std::move(applyDecalOrders.front());
        applyDecalOrders.erase(applyDecalOrders.begin());
        auto stickers = std::make_shared<StickerList>(std::move(order.stickersToLoad));
        ApplyDecals(stickers, order.dontIncludeThisSticker, std::move(order.callback));
    }
    runningOrders_ = false;
}

void CarCustomizationApplier::OnEnable() {
    // Orders queued while the car was inactive are run from here once it is active again.
    applyingDecals = false;
    RunApplyDecalOrderIfExist();
}

void CarCustomizationApplier::OnDestroy() {
    CleanPaintedTexture();
}

// ---- Upgrades

namespace {
constexpr float kMaxEngineTorque = 1600;
constexpr float kMaxTopSpeed = 570;
constexpr float kMaxBrakeTorque = 14000;
constexpr float kMinGearShiftingDelay = 0.05f;
constexpr float kTurboVolume = 0.4f;

// The extra torque of the turbo or exhaust rows a stage owns.
template <typename Rows>
float ExtraTorque(const Rows& rows, int stage) {
    float extra = 0;
    // Stops at the end of the table: stage 5 with three rows adds up those three, and stage 0
    // gives 0.
    for (int i = 0; i < stage && i < static_cast<int>(rows.size()); ++i)
        extra += static_cast<float>(rows[static_cast<size_t>(i)].extraTorque);
    return extra;
}
}  // namespace

// Places a car on the engine upgrade ladder by its factory torque, from 0 to 4. Lower bounds are
// inclusive: 450 gives 2 and exactly 500 gives 3.
int CarCustomizationApplier::GenerateDefaultEngineState(float torque) {
    if (torque >= 800) return 4;
    if (torque >= 500) return 3;
    if (torque >= 400) return 2;
    if (torque >= 200) return 1;
    return 0;
}

// Works from the controller's factory torque and speed each time, so going back to a lower stage
// takes the gains away again. The order is engine percentages, then the flat turbo and exhaust
// torque, then the caps.
void CarCustomizationApplier::ApplyEngineUpgrade(int engineStage, int turboStage, int exhaustStage) {
    VehicleController* controller = Controller();
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    if (!controller || !table) return;
    float torque = controller->GetDefaultEngineTorque();
    float speed = controller->GetDefaultMaxSpeed();
    const auto& rows = table->engineUpgrades;
    // Each stage past the factory one compounds on the ones before; its gains are worked out in
    // 32-bit floats, value times percentage first and then over 100, and rounded up.
    for (int i = GenerateDefaultEngineState(torque); i < engineStage && i < static_cast<int>(rows.size());
         ++i) {
        // For a factory torque of 450 the loop starts at row 2. With 10 percent there, the torque
        // rises by 45 to 495; another 10 percent in row 3 gives 49.5, rounded up to 50, so 545.
        const auto& row = rows[static_cast<size_t>(i)];
        float speedGain = (speed * static_cast<float>(row.extraMaxSpeedRatio)) / 100.0f;
        float torqueGain = (torque * static_cast<float>(row.extraTorquePercentage)) / 100.0f;
        torque += std::ceil(torqueGain);
        speed += std::ceil(speedGain);
    }
    engine::kits::TurboSound* turbo = nullptr;
    // The turbo sound hangs under the engine sound, so without the latter it is not requested.
    if (EngineSound()) turbo = TurboSound();
    if (turboStage > 0) {
        // Added after the percentage gains, so the turbo torque is not itself multiplied by them.
        torque += ExtraTorque(table->turboUpgrades, turboStage);
        if (turbo) {
            turbo->masterVolume = kTurboVolume;
            turbo->gameObject().SetActive(true);
        }
    } else if (turbo) {
        turbo->gameObject().SetActive(false);
    }
    if (exhaustStage > 0) torque += ExtraTorque(table->exhaustUpgrades, exhaustStage);
    controller->useExhaustFlame = exhaustStage > 0;
    // Only the final sum is capped: 1500 from the engine plus 200 of extras ends at 1600.
    controller->engineTorque = std::min(torque, kMaxEngineTorque);
    controller->maxSpeed = std::min(speed, kMaxTopSpeed);
}

void CarCustomizationApplier::ApplyGearBoxUpgrade(int stage, float finalDriveRatio,
                                                  float gearShiftingThreshold) {
    VehicleController* controller = Controller();
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    if (!controller || !table) return;
    // Each stage removes a share of the delay still left, not of the factory one: 0.4 s with two
    // rows of 10 percent goes to 0.36 and then 0.324. The floor is applied at the end.
    float delay = controller->GetDefaultGearShiftingDelay();
    const auto& rows = table->gearboxUpgrades;
    for (int i = 0; i < stage && i < static_cast<int>(rows.size()); ++i)
        delay -= delay * rows[static_cast<size_t>(i)].lessShiftingTimePercentage / 100.0f;
    controller->finalRatio = finalDriveRatio;
    controller->gearShiftingThreshold = gearShiftingThreshold;
    controller->gearShiftingDelay = std::max(delay, kMinGearShiftingDelay);
}

void CarCustomizationApplier::ApplyBrakesUpgrade(int stage) {
    VehicleController* controller = Controller();
    const CarUpgradeManager* table = CarUpgradeManager::Instance();
    if (!controller || !table) return;
    // Brake rows are flat amounts added to the factory torque: 5000 with rows of 1000 and 1500
    // gives 7500 at stage 2.
    float brakes = controller->GetDefaultBrakeTorque();
    const auto& rows = table->brakeUpgrades;
    for (int i = 0; i < stage && i < static_cast<int>(rows.size()); ++i)
        brakes += static_cast<float>(rows[static_cast<size_t>(i)].extraBrakes);
    controller->brakeTorque = std::min(brakes, kMaxBrakeTorque);
}

// Searches the children once and remembers the outcome, including finding nothing, so an engine
// sound added later is not noticed.
engine::kits::EngineSoundSynth* CarCustomizationApplier::EngineSound() {
    if (!checkedEngineSound) {
        checkedEngineSound = true;
        engineSound = GetComponentInChildren<engine::kits::EngineSoundSynth>(true);
    }
    return engineSound.get();
}

// Makes one attempt to create the turbo sound, under the engine sound's transform, and does not
// repeat it on failure. A turboSound that is already set is used as it is.
engine::kits::TurboSound* CarCustomizationApplier::TurboSound() {
    if (!checkedTurboSound) {
        checkedTurboSound = true;
        if (engine::kits::EngineSoundSynth* sound = EngineSound(); sound && !turboSound) {
            engine::GameObject* copy = engine::Templates::Instantiate(turboSoundPrefab, &sound->transform());
            if (copy) turboSound = copy->GetComponentInChildren<engine::kits::TurboSound>(true);
            if (!turboSound)
                engine::Log::Warning("CarCustomizationApplier: no turbo sound at " + turboSoundPrefab);
        }
    }
    return turboSound.get();
}

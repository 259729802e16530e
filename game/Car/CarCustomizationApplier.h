#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Car/CarCustomizationPackData.h"
#include "Car/MaterialPickerForRenderer.h"
#include "Car/SpoilerPrefab.h"
#include "Car/WheelPrefab.h"
#include "SystemsAndManagers/SaveSystem/CarSticker.h"
#include "engine/core/Component.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/Transform.h"
#include "engine/kits/DecalPainter.h"
#include "engine/kits/DecalText.h"
#include "engine/kits/EngineSoundSynth.h"
#include "engine/kits/Paintable.h"
#include "engine/kits/PaintedTexture.h"
#include "engine/kits/TurboSound.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Texture2D.h"

class CarBehaviour;
class VehicleController;

// Turns customization values into the car's look and handling. The car template authors the parts
// it works on: the painted body slots, the window and neon slots and the spoiler mount. The applier
// owns the car's copies of the body materials, the wheel sets and spoilers it has built for the car
// (each built once and reused), and the baked sticker texture.
class CarCustomizationApplier : public engine::Component {
public:
    using CarSticker = SaveSystemDataArchitecture::CarSticker;
    using StickerList = std::vector<std::shared_ptr<CarSticker>>;

    static constexpr const char* _Metallic = "_Metallic";
    static constexpr const char* _Smoothness = "_Glossiness";
    static constexpr const char* _MainColor = "_Color";
    static constexpr const char* _MainTex = "_MainTex";
    // The sticker templates every car bakes with.
    static constexpr const char* kPaintDecalTemplate = "CarPaint/PaintDecal";
    static constexpr const char* kDecalTextTemplate = "CarPaint/DecalText";
    // Size of the picture a text sticker is drawn into.
    static constexpr int kDecalTextSize = 512;

    struct WheelGroup {
        std::string wheelId;
        engine::Ref<WheelPrefab> fl, fr, rl, rr;
    };
    // A bake waiting for the car to be active and idle.
    struct ApplyDecalOrder {
        StickerList stickersToLoad;
        std::shared_ptr<CarSticker> dontIncludeThisSticker;
        std::function<void()> callback;
    };
    // A decal painter or a text sticker's renderer, shared by every car's bakes.
    struct PoolableStickerComponent {
        bool canUseable = false;
        bool isText = false;
        engine::Ref<engine::kits::DecalPainter> paintDecal;
        engine::Ref<engine::kits::DecalText> decalText;
    };

    MaterialPickerForRenderer bodyMaterial;
    // Set once the body renderer has handed out its own material copies.
    bool bodyMaterialsCloned = false;
    MaterialPickerForRenderer glassMaterial;
    MaterialPickerForRenderer neonLightMaterial;
    // Where spoilers are mounted; none on cars that take no spoiler.
    engine::Ref<engine::Transform> spoilersParent;

    // Sticker baking.
    std::string paintDecalPrefab = kPaintDecalTemplate;
    std::string decalTextPrefab = kDecalTextTemplate;
    // The last baked texture; the car's own.
    std::shared_ptr<engine::Texture2D> paintedTexture;
    engine::Ref<engine::kits::Paintable> paintable;
    engine::Ref<engine::kits::PaintedTexture> paintableTexture;
    // For placing stickers: the body as a collider, while the painting components are on it.
    engine::Ref<engine::MeshCollider> meshColliderForDecals;
    std::vector<ApplyDecalOrder> applyDecalOrders;
    bool applyingDecals = false;
    // A copy of the list baked last; none before the first bake.
    std::shared_ptr<StickerList> lastLoadedStickers;
    static inline engine::RuntimeLocal<std::vector<PoolableStickerComponent>> StickerComponentPool;

    std::vector<WheelGroup> wheelPool;
    int currentWheelIndex = -1;
    std::vector<engine::Ref<SpoilerPrefab>> spoilerPool;
    int currentSpoilerIndex = -1;
    // The car's colliders switched off while baking (found once; non-convex mesh colliders left out).
    std::vector<engine::Ref<engine::Collider>> colliders;

    // The car's CarBehaviour, looked up on the same object once.
    ::CarBehaviour* CarBehaviour();

    // Dresses the car in a fixed order; the callback runs once the stickers are baked.
    void ApplyAll(const CarCustomizationPackData& data, std::function<void()> callback = nullptr);

    void ApplyCarPaint(float smoothness, float metallic, engine::Color color);
    void ApplyGlassPaint(engine::Color color);
    void ApplyNeonLight(engine::Color color);
    // A wheel id without a catalogue row changes nothing.
    void ApplyWheel(const std::string& wheelId, engine::Color color);
    // "NONE" and "" hide every spoiler; an unknown id shows none.
    void ApplySpoiler(const std::string& spoilerId, engine::Color color);
    void ApplyCamber(float front, float rear);
    void ApplySuspensions(float frontDistance, float rearDistance, float frontSpringForce,
                          float rearSpringForce, float frontDamper, float rearDamper);
    // "FWD", "RWD" or "AWD"; any other text drives the front wheels.
    void ApplyDrivetrain(const std::string& drivetrain);

    // Upgrades. Each starts from the car's factory values, so applying the same stages again gives
    // the same car. Stages beyond a list's end add nothing further; zero or negative ones nothing.
    // The template path of the turbo sound made for the car's engine sound.
    std::string turboSoundPrefab;
    // The engine stage a car has from the factory, by its factory torque.
    static int GenerateDefaultEngineState(float defaultEngineTorque);
    void ApplyEngineUpgrade(int engineStage, int turboStage, int exhaustStage);
    void ApplyGearBoxUpgrade(int stage, float finalDriveRatio, float gearShiftingThreshold);
    void ApplyBrakesUpgrade(int stage);
    // The engine sound among the car's children, looked up once (none when the car has none).
    engine::kits::EngineSoundSynth* EngineSound();
    // The turbo sound, made once from turboSoundPrefab under the engine sound's object.
    engine::kits::TurboSound* TurboSound();

    // Bakes the stickers into the body's texture, leaving out every sticker whose id is that of
    // `dontIncludeThisSticker`; the callback runs when the bake is done (also when there was nothing
    // to do). While the car is inactive or baking, the request waits its turn.
    void ApplyDecals(const std::shared_ptr<StickerList>& stickers,
                     const std::shared_ptr<CarSticker>& dontIncludeThisSticker,
                     std::function<void()> callback);
    void ClearLoadedDecals(bool calledFromBake, bool addComponents, bool removeComponents);
    void AddPaintComponentsForStickers(bool withMeshCollider);
    void RemovePaintComponentsForStickers();
    void SetCollidersEnabled(bool enabled);
    void CleanPaintedTexture();
    engine::kits::Paintable* Paintable() const { return paintable.get(); }

    // The body colour; opaque black when the body picker selects no material.
    engine::Color GetBodyColor();
    // The current values of the front-left (front) and rear-left (rear) wheel.
    float GetFrontSuspensionsDistance();
    float GetRearSuspensionsDistance();
    float GetFrontSpringForce();
    float GetRearSpringForce();
    float GetFrontDamper();
    float GetRearDamper();

    // Registers the sticker templates (once).
    static void RegisterStickerTemplates();

    void OnEnable() override;
    void OnDestroy() override;

private:
    VehicleController* Controller();
    const std::vector<std::shared_ptr<engine::Material>>& BodyMaterials();
    static void SetColorOfWheelRim(WheelGroup& group, engine::Color color);
    void RunApplyDecalOrderIfExist();
    // Steps of one bake; see ApplyDecals.
    struct Bake;
    // The first free pool entry of the kind, taken; made from its template when none is free.
    size_t TakeFromPool(bool isText);
    void PaintStickers(Bake& bake, const StickerList& stickers, const std::shared_ptr<CarSticker>& leaveOut);
    void FinishBake(Bake& bake);

    engine::Ref<::CarBehaviour> carBehaviour;
    bool checkedEngineSound = false;
    engine::Ref<engine::kits::EngineSoundSynth> engineSound;
    bool checkedTurboSound = false;
    engine::Ref<engine::kits::TurboSound> turboSound;
    bool collidersFound_ = false;
    bool runningOrders_ = false;
};

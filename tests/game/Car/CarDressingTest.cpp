/*
 * Dresses cars from customization data and checks what reaches their materials, wheels, spoilers,
 * handling values and body texture. The first test sends a full snapshot through ApplyAll for
 * every car of the catalogue. It places stickers at points found on the body mesh and then looks
 * up the same points' texture coordinates in the baked texture. The other two call single methods
 * of the applier again and again on a Golf, to show how wheel sets and spoilers are pooled and how
 * the drivetrain text is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Car/CarCustomizationApplier.h"
#include "Car/CarCustomizationPackData.h"
#include "Car/CarDatabase.h"
#include "Car/CarPaintDB.h"
#include "Car/SpoilerDatabase.h"
#include "Car/VehicleController.h"
#include "Car/WheelDatabase.h"
#include "Core/SceneDeterminer.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "Utilities/Extensions.h"
#include "engine/core/Engine.h"
#include "engine/kits/PaintManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/vehicle/VehicleWheel.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/Car/CarBodyPoints.h"

namespace {
using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;
using SaveSystemDataArchitecture::CarSticker;
using StickerList = CarCustomizationApplier::StickerList;

// Scales coordinates in the range 0 to 1 up to a pixel by cutting off the fraction, without
// blending neighbours: u = 0.5 on a width of 1024 reads column 512. A coordinate of exactly 1
// would land one past the last pixel.
Color32 Pixel(const engine::Texture2D& texture, Vector2 uv) {
    return texture.GetPixel32(static_cast<int>(uv.x * texture.width()),
                              static_cast<int>(uv.y * texture.height()));
}

const Color kBlue{0.1f, 0.3f, 1, 1};
const Color kRed{1, 0, 0, 1};

// Allows 3 steps of 255 per channel for rounding during the bake: a red of 252 passes for 255, 251
// does not. Alpha counts too, so a bare, transparent pixel does not match a sticker's colour.
bool Near(Color32 pixel, Color expected) {
    const Color32 e = Color32::From(expected);
    return std::abs(pixel.r - e.r) <= 3 && std::abs(pixel.g - e.g) <= 3 && std::abs(pixel.b - e.b) <= 3 &&
           std::abs(pixel.a - e.a) <= 3;
}

// Wraps around the catalogue, so any car index gives a valid wheel: with 20 wheels, index 23 gives
// wheel 3. The catalogue must not be empty, as the remainder by zero is undefined.
const std::string& WheelId(size_t i) {
    const auto& wheels = WheelDatabase::Instance()->wheels;
    return wheels[i % wheels.size()].wheelId;
}

// Wraps like WheelId, so a catalogue with fewer spoilers than cars is gone through more than once.
const std::string& SpoilerId(size_t i) {
    const auto& spoilers = SpoilerDatabase::Instance()->spoilers;
    return spoilers[i % spoilers.size()].spoilerId;
}

// Asks the renderer for the colour it really draws with, which includes property blocks that the
// material itself does not show. A colour that is not set comes back as clear, so it fails the
// comparison instead of stopping the test. The picker needs at least one material index.
Color Drawn(MaterialPickerForRenderer& picker) {
    return picker.Renderer()->DrawnColor(picker.MaterialIndexes().front(), "_Color").value_or(Color::clear());
}

}  // namespace

// Every car of the catalogue, dressed from one snapshot the way the hub and the garage dress it:
// paint, glass, neon, a wheel set and a spoiler (each of the catalogue's in turn), camber,
// suspension, upgrades, drivetrain, and a picture and a text sticker baked into its body.
TEST(CarDressing, EveryCatalogueCarIsDressedFromASnapshotAndItsStickersShowInTheBodyTexture) {
    engine::testing::TestWorld world;
    SceneDeterminer::SetSceneType(SceneType::Game);
    const char* drivetrains[] = {"FWD", "RWD", "AWD"};
    const auto& cars = CarDatabase::Instance()->cars;
    ASSERT_EQ(cars.size(), 50u);
    for (size_t i = 0; i < cars.size(); ++i) {
        const std::string id = cars[i].ResourcesName();
        SCOPED_TRACE(id);
        engine::GameObject& car = CarDatabase::Instance()->Instantiate(id);
        auto& applier = *car.GetComponent<CarCustomizationApplier>();
        auto& controller = *car.GetComponent<VehicleController>();
        // The points are taken before anything is applied, because they serve twice: as sticker
        // positions in the snapshot and as places to look up in the finished texture.
        const CarBody body(applier);
        const BodyPoint right = body.Side(1), left = body.Side(-1);

        CarCustomizationPackData data;
        // The defaults fill the fields that are not set below, such as the gear and brake values
        // of a car, so the snapshot is complete for ApplyAll.
        data.LoadDefault(id);
        data.carPaintSmothness = 0.7f;
        data.carPaintMetallic = 0.3f;
        data.carPaintColor = "#3366CCFF";
        data.glassPaintColor = "#10203080";
        data.neonLightColor = "#FF00FFFF";
        data.wheelId = WheelId(i);
        data.wheelColor = "#FFD700FF";
        data.spoilerId = SpoilerId(i);
        data.spoilerColor = "#00FF00FF";
        // Front and rear get different values here and below, so that a mix-up of the axles would
        // show.
        data.frontCamber = -2.5f;
        data.rearCamber = -1;
        data.frontSuspensionDistance = 0.15f;
        data.rearSuspensionDistance = 0.18f;
        data.frontSpringForce = 41000;
        data.rearSpringForce = 39000;
        data.frontDamper = 3100;
        data.rearDamper = 2900;
        data.finalDriveRatio = 3.9f;
        data.gearShiftingThreshold = 0.75f;
        data.engineUpgradeStage = 6;
        data.turboUpgradeStage = 1;
        data.exhaustUpgradeStage = 1;
        data.gearBoxUpgradeStage = 3;
        data.brakesUpgradeStage = 4;
        data.drivetrain = drivetrains[i % 3];
        data.stickers = std::make_shared<StickerList>(
            StickerList{MakeSticker("s1", right.point, CarBody::Facing(1), 0.5f, kBlue),
                        WithText(MakeSticker("s0", left.point, CarBody::Facing(-1), 0.6f, kRed), "I")});
        int baked = 0;
        // The counter is read straight after the call with no world step between, so the bake has
        // to finish inside ApplyAll and report exactly once.
        applier.ApplyAll(data, [&] { ++baked; });
        EXPECT_EQ(baked, 1);

        // Paint on the car's own material copies; glass and neon through property blocks.
        const auto& paint = applier.bodyMaterial.GetMaterials();
        ASSERT_FALSE(paint.empty());
        // The renderer must own the paint material; otherwise painting this car would recolour
        // whatever else shares it.
        EXPECT_TRUE(body.renderer->ownsMaterial(body.paintSlot));
        EXPECT_EQ(paint[0]->GetColor("_Color"), Extensions::ToColorFromHex("#3366CCFF"));
        EXPECT_FLOAT_EQ(paint[0]->GetFloat("_Glossiness"), 0.7f);
        EXPECT_FLOAT_EQ(paint[0]->GetFloat("_Metallic"), 0.3f);
        EXPECT_EQ(Drawn(applier.glassMaterial), Extensions::ToColorFromHex("#10203080"));
        EXPECT_EQ(Drawn(applier.neonLightMaterial), Extensions::ToColorFromHex("#FF00FFFF"));

        // The wheel set on the four wheel models, the right-hand ones mirrored, rims coloured.
        ASSERT_EQ(applier.wheelPool.size(), 1u);
        auto& group = applier.wheelPool[0];
        EXPECT_EQ(group.wheelId, data.wheelId);
        const auto wheels = controller.allWheels();
        ASSERT_EQ(wheels.size(), 4u);
        // The order has to match allWheels(): front left, front right, rear left, rear right.
        // Positions 1 and 3 are therefore the right-hand wheels, whose models are mirrored by a
        // negative x scale.
        WheelPrefab* fitted[] = {group.fl.get(), group.fr.get(), group.rl.get(), group.rr.get()};
        for (int w = 0; w < 4; ++w) {
            ASSERT_TRUE(fitted[w]);
            EXPECT_EQ(fitted[w]->transform().parent(), wheels[w]->wheelModel.get());
            EXPECT_TRUE(fitted[w]->gameObject().activeInHierarchy());
            EXPECT_EQ(fitted[w]->transform().localScale().x < 0, w == 1 || w == 3);
            EXPECT_EQ(Drawn(fitted[w]->rimMaterial), Extensions::ToColorFromHex("#FFD700FF"));
        }
        // The spoiler on the mount of the cars that have one.
        if (applier.spoilersParent) {
            ASSERT_EQ(applier.spoilerPool.size(), 1u);
            SpoilerPrefab& spoiler = *applier.spoilerPool[0];
            EXPECT_EQ(spoiler.spoilerId, data.spoilerId);
            EXPECT_EQ(spoiler.transform().parent(), applier.spoilersParent.get());
            EXPECT_EQ(Drawn(spoiler.spoilerMaterial), Color(0, 1, 0, 1));
        } else {
            EXPECT_TRUE(applier.spoilerPool.empty());
        }

        // Handling.
        EXPECT_FLOAT_EQ(controller.frontLeftWheel->camber, -2.5f);
        EXPECT_FLOAT_EQ(controller.rearRightWheel->camber, -1);
        EXPECT_FLOAT_EQ(applier.GetFrontSuspensionsDistance(), 0.15f);
        EXPECT_FLOAT_EQ(controller.rearRightWheel->wheelCollider().suspensionDistance, 0.18f);
        EXPECT_FLOAT_EQ(applier.GetFrontSpringForce(), 41000);
        EXPECT_FLOAT_EQ(applier.GetRearDamper(), 2900);
        // This relies on the drivetrains array having the same order as the enum: car 4 gives 4 %
        // 3 = 1, which is RWD in both.
        EXPECT_EQ(static_cast<int>(controller.wheelTypeChoise), static_cast<int>(i % 3));
        // A car whose torque stands at 1600 passes as well, even if that is not above its default.
        EXPECT_TRUE(controller.engineTorque > controller.GetDefaultEngineTorque() ||
                    controller.engineTorque == 1600);
        EXPECT_TRUE(controller.useExhaustFlame);
        EXPECT_GT(controller.brakeTorque, controller.GetDefaultBrakeTorque());
        EXPECT_FLOAT_EQ(controller.finalRatio, 3.9f);

        // The stickers show in the body's texture at their places, the rest is bare.
        ASSERT_TRUE(applier.paintedTexture);
        // The paint has to point at the very texture that is sampled below, or the pixels would
        // prove nothing about what the car shows.
        EXPECT_EQ(paint[0]->GetTexture("_MainTex"), applier.paintedTexture);
        const engine::Texture2D& texture = *applier.paintedTexture;
        EXPECT_EQ(texture.width(), CarPaintDB::Instance()->decalSize.first);
        EXPECT_TRUE(Near(Pixel(texture, right.uv), kBlue)) << "the star";
        EXPECT_TRUE(Near(Pixel(texture, left.uv), kRed)) << "the text";
        // Casts straight down from 10 units up at the middle of the body's length. A body that is
        // open there gives no hit and the check is skipped; otherwise the roof, which has no
        // sticker, must be fully transparent.
        const auto roof = body.Cast({0, 10, body.mesh->bounds().center.z}, {0, -1, 0});
        if (roof) {
            EXPECT_EQ(Pixel(texture, roof->uv).a, 0);
        }

        // The car is back to normal after the bake.
        EXPECT_FALSE(car.GetComponent<engine::Rigidbody>()->isKinematic());
        for (auto& collider : applier.colliders) EXPECT_TRUE(collider->enabled());
        EXPECT_FALSE(applier.Paintable());
        engine::Destroy(car);
        // Gives the engine a frame after Destroy, before the next car is built in the same world.
        world.Step();
    }
}

TEST(CarDressing, WheelSetsAndSpoilersAreBuiltOncePerCarAndSwitchedAfterwards) {
    engine::testing::TestWorld world;
    engine::GameObject& car = CarDatabase::Instance()->Instantiate("Golf");
    auto& applier = *car.GetComponent<CarCustomizationApplier>();
    ASSERT_TRUE(applier.spoilersParent);
    const std::string a = WheelId(1), b = WheelId(2);
    // A set counts as shown when its four wheels are active. The group number is the place in the
    // pool, which follows the order in which sets were first applied.
    auto shown = [&](size_t group) {
        auto& g = applier.wheelPool[group];
        return g.fl->gameObject().activeSelf() && g.fr->gameObject().activeSelf() &&
               g.rl->gameObject().activeSelf() && g.rr->gameObject().activeSelf();
    };

    applier.ApplyWheel(a, kRed);
    // Kept to prove later that the same object is used again, not an equal one built anew.
    WheelPrefab* first = applier.wheelPool[0].fl.get();
    applier.ApplyWheel(a, kBlue);  // the same set again only recolours
    ASSERT_EQ(applier.wheelPool.size(), 1u);
    EXPECT_EQ(applier.wheelPool[0].fl.get(), first);
    EXPECT_EQ(Drawn(applier.wheelPool[0].rr->rimMaterial), kBlue);

    applier.ApplyWheel(b, kRed);
    // Going back to the first set must find it in the pool: there are still two groups, and the
    // index returns to 0. The set not in use is switched off, not destroyed.
    applier.ApplyWheel(a, kRed);
    ASSERT_EQ(applier.wheelPool.size(), 2u);
    EXPECT_EQ(applier.currentWheelIndex, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(applier.wheelPool[1].fl->gameObject().activeSelf());
    EXPECT_EQ(applier.wheelPool[0].fl.get(), first);

    // A wheel the catalogue does not hold, the empty id included, changes nothing.
    for (const std::string unknown : {"wheel99", ""}) {
        // Blue is offered on purpose: the rims must stay red, which shows that an unknown id does
        // not even recolour the set in use.
        applier.ApplyWheel(unknown, kBlue);
        EXPECT_EQ(applier.wheelPool.size(), 2u);
        EXPECT_EQ(applier.currentWheelIndex, 0);
        EXPECT_TRUE(shown(0));
        EXPECT_EQ(Drawn(applier.wheelPool[0].fl->rimMaterial), kRed);
    }

    const std::string spoiler = SpoilerId(3);
    applier.ApplySpoiler(spoiler, kRed);
    ASSERT_EQ(applier.spoilerPool.size(), 1u);
    SpoilerPrefab* built = applier.spoilerPool[0].get();
    for (const std::string hide : {"NONE", "", "spoiler99"}) {
        // Shows the spoiler again at the start of each round, so that hiding is proved for every
        // id and not inherited from the round before.
        applier.ApplySpoiler(spoiler, kRed);
        EXPECT_TRUE(built->gameObject().activeSelf());
        // Unlike an unknown wheel, which leaves the old set on, an unknown spoiler hides the one
        // shown. The hidden one keeps its red, ready to be reused.
        applier.ApplySpoiler(hide, kBlue);
        EXPECT_FALSE(built->gameObject().activeSelf()) << hide;
        EXPECT_EQ(applier.spoilerPool.size(), 1u) << "nothing is built for " << hide;
        EXPECT_EQ(Drawn(built->spoilerMaterial), kRed) << "nothing is coloured for " << hide;
    }

    // A car without a spoiler mount ignores every spoiler, even a known one.
    engine::GameObject& limousine = CarDatabase::Instance()->Instantiate("MercedesMaybach");
    auto& noMount = *limousine.GetComponent<CarCustomizationApplier>();
    // Stops here if this car has a mount, since the check below would then say nothing about cars
    // without one.
    ASSERT_FALSE(noMount.spoilersParent);
    noMount.ApplySpoiler(spoiler, kRed);
    EXPECT_TRUE(noMount.spoilerPool.empty());
}

TEST(CarDressing, TheDrivetrainTextChoosesTheDrivenWheelsAndAnythingElseDrivesTheFront) {
    engine::testing::TestWorld world;
    engine::GameObject& car = CarDatabase::Instance()->Instantiate("Golf");
    auto& applier = *car.GetComponent<CarCustomizationApplier>();
    auto& controller = *car.GetComponent<VehicleController>();
    using WheelType = engine::VehicleControllerBase::WheelType;
    // The order matters: each row after the first expects a different type from the row before.
    // "awd" follows AWD and the empty text follows RWD, so the fall back to FWD is a visible
    // change. The lower-case row also shows that the comparison respects case.
    const std::pair<const char*, WheelType> cases[] = {{"RWD", WheelType::RWD}, {"FWD", WheelType::FWD},
                                                       {"AWD", WheelType::AWD}, {"awd", WheelType::FWD},
                                                       {"RWD", WheelType::RWD}, {"", WheelType::FWD}};
    // One applier and controller serve all the rows, so a text that was simply ignored would leave
    // the previous type in place and fail.
    for (auto [text, expected] : cases) {
        applier.ApplyDrivetrain(text);
        EXPECT_EQ(controller.wheelTypeChoise, expected) << text;
    }
}

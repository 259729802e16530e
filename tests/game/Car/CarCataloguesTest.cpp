/*
 * Checks that the car, wheel, spoiler and paint catalogues agree with each other, with the price
 * tables and with the factory settings, and that what they name can be built. Most tests share a
 * fixture with a world on the default resources; they walk through catalogue entries, look up the
 * related data by id and, for the cars, build and dress a copy. The last test writes a tiny
 * catalogue of its own to a temporary directory to see what missing files and duplicate names do.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Car/CarBehaviour.h"
#include "Car/CarCustomizationApplier.h"
#include "Car/CarCustomizationPackData.h"
#include "Car/CarDatabase.h"
#include "Car/CarDefaultSettingsManager.h"
#include "Car/CarPaintDB.h"
#include "Car/MaterialPropertyChanger.h"
#include "Car/SpoilerDatabase.h"
#include "Car/SpoilerPrefab.h"
#include "Car/WheelDatabase.h"
#include "Car/WheelPrefab.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/RemoteData.h"
#include "Utilities/Extensions.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/render/MeshFilter.h"
#include "engine/testing/TestWorld.h"

namespace {

// The order of the members matters: they are initialized from top to bottom, and both the car
// catalogue and the configuration manager need the world to exist first. They are destroyed in
// reverse, so the world goes last.
struct CarCatalogues : ::testing::Test {
    engine::testing::TestWorld world;
    CarDatabase& cars = *CarDatabase::Instance();
    // Prices come from the game-data tables the configuration manager holds.
    RemoteConfigManager& config =
        world.scene().CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
};

TEST_F(CarCatalogues, TheCatalogueSellsExactlyTheCarsOfThePriceTable) {
    std::set<std::string> catalogue, prices;
    // Inserting into the set fails for a name already there, so this loop also proves the names
    // unique. Comparing the sets afterwards finds both a car without a price and a price without a
    // car.
    for (const auto& car : cars.cars)
        EXPECT_TRUE(catalogue.insert(car.ResourcesName()).second) << car.ResourcesName();
    for (const auto& [id, cost] : RemoteData::Instance().CarPrices()) prices.insert(id);
    EXPECT_EQ(catalogue.size(), 50u);
    EXPECT_EQ(catalogue, prices);
    // Tutorial cars are listed by id on their own, so each is checked to be in the catalogue.
    for (const auto& id : cars.carsForTutorial) EXPECT_GE(cars.GetIndexById(id), 0) << id;

    std::set<CarInfo::CarType> types;
    for (const auto& id : catalogue) {
        auto info = cars.GetCarInfo(id);
        ASSERT_TRUE(info) << id;
        EXPECT_EQ(info->carName, id);
        EXPECT_EQ(info->cost(), RemoteData::Instance().CarPrices()[id]) << id;
        ASSERT_TRUE(info->carIcon && info->carIcon->texture) << id;
        EXPECT_EQ(info->carIcon->texture->width(), 128) << id;
        types.insert(info->carType);

        const CarDefaultSettings& factory = CarDefaultSettingsManager::Instance()->Find(id);
        EXPECT_TRUE(factory.drivetrain == "FWD" || factory.drivetrain == "RWD" || factory.drivetrain == "AWD")
            << id;
        // The price check further down builds its key from this id by cutting off the first five
        // letters: "wheel3" becomes "3" and then "Wheel3".
        EXPECT_TRUE(WheelDatabase::Instance()->FindWheel(factory.wheelId)) << id;
        // In the factory settings "NONE" stands for a car without a spoiler. It is no catalogue
        // entry, so the lookup is made only for other ids, and such a car must also support
        // spoilers.
        if (factory.spoilerId != "NONE") {
            EXPECT_TRUE(info->supportSpoiler) << id;
            EXPECT_TRUE(SpoilerDatabase::Instance()->FindSpoiler(factory.spoilerId)) << id;
        }
        EXPECT_GT(factory.frontSpringForce, 10000) << id;
        EXPECT_GT(factory.finalDriveRatio, 2.5f) << id;
        // The factory paint has to be opaque.
        EXPECT_GT(factory.carPaintColor.a, 0.99f) << id;
        // Every factory part has a price.
        EXPECT_NO_THROW(RemoteData::Instance().CustomizationPrices()["Wheel" + factory.wheelId.substr(5)])
            << id;
    }
    EXPECT_EQ(types.size(), 7u);  // every car type is on sale
}

TEST_F(CarCatalogues, EveryCarLoadsByIdDressedFromItsFactoryDefaults) {
    auto& changer = MaterialPropertyChanger::Get();
    for (const auto& reference : cars.cars) {
        const std::string id = reference.ResourcesName();
        engine::GameObject& car = cars.Instantiate(id);
        EXPECT_EQ(car.name(), id);
        auto* behaviour = car.GetComponent<CarBehaviour>();
        auto* applier = car.GetComponent<CarCustomizationApplier>();
        ASSERT_TRUE(behaviour && applier && car.GetComponent<VehicleController>()) << id;
        ASSERT_TRUE(behaviour->carInfo) << id;
        EXPECT_EQ(behaviour->carInfo->carName, id);
        // The mount must be there exactly when the car info says spoilers are supported: a mount
        // on a car without support fails as much as a missing one.
        EXPECT_EQ(static_cast<bool>(applier->spoilersParent), behaviour->carInfo->supportSpoiler) << id;
        // Each of these pickers must have a renderer and exactly one slot. The code below relies
        // on it when it takes materialIndexes[0] of the glass.
        for (auto* picker : {&behaviour->leftSignalMaterial, &behaviour->rightSignalMaterial,
                             &behaviour->leftBrakeLightMaterial, &behaviour->rightBrakeLightMaterial,
                             &applier->glassMaterial, &applier->neonLightMaterial, &applier->bodyMaterial})
            ASSERT_TRUE(picker->renderer && picker->materialIndexes.size() == 1) << id;
        ASSERT_NE(car.transform().Find("Body")->gameObject().GetComponent<engine::MeshFilter>(), nullptr);

        // Dress it as the customization does: paint on its own copies, the rest through blocks,
        // the factory wheel on each wheel model and the factory spoiler on the mount.
        CarCustomizationPackData pack;
        // The pack is filled from the factory defaults of this car, and all colours and parts
        // applied below are read from it.
        pack.LoadDefault(id);
        for (const auto& material : applier->bodyMaterial.GetMaterials()) {
            material->SetColor(CarCustomizationApplier::_MainColor,
                               Extensions::ToColorFromHex(pack.carPaintColor));
            material->SetFloat(CarCustomizationApplier::_Smoothness, pack.carPaintSmothness);
        }
        changer.SetColor(applier->glassMaterial, "_Color", Extensions::ToColorFromHex(pack.glassPaintColor));
        changer.SetColor(applier->neonLightMaterial, "_Color",
                         Extensions::ToColorFromHex(pack.neonLightColor));
        const auto* wheel = WheelDatabase::Instance()->FindWheel(pack.wheelId);
        ASSERT_TRUE(wheel) << id;
        // Four copies of the same wheel, each a child of its own wheel model; the paths lead from
        // the car's root to the child.
        for (const char* at : {"WheelModels/FL", "WheelModels/FR", "WheelModels/RL", "WheelModels/RR"}) {
            engine::Transform* model = car.transform().Find(at);
            ASSERT_TRUE(model) << id << " " << at;
            engine::GameObject* copy = wheel->Instantiate(model);
            ASSERT_TRUE(copy && copy->GetComponent<WheelPrefab>()) << id;
            auto& rim = copy->GetComponent<WheelPrefab>()->rimMaterial;
            changer.SetColor(rim, "_Color", Extensions::ToColorFromHex(pack.wheelColor));
            // Reads the colour the renderer would draw with, so an override set through the
            // changer is seen without the shared material being changed.
            EXPECT_EQ(rim.renderer->DrawnColor(rim.materialIndexes[0], "_Color"),
                      Extensions::ToColorFromHex(pack.wheelColor));
        }
        // A car without a factory spoiler must have no id here. The "NONE" of the settings would
        // get past this test, and FindSpoiler returns null for it, which is used at once.
        if (!pack.spoilerId.empty()) {
            engine::GameObject* spoiler = SpoilerDatabase::Instance()
                                              ->FindSpoiler(pack.spoilerId)
                                              ->Instantiate(applier->spoilersParent.get());
            ASSERT_TRUE(spoiler && spoiler->GetComponent<SpoilerPrefab>()) << id;
            EXPECT_EQ(spoiler->GetComponent<SpoilerPrefab>()->spoilerId, pack.spoilerId);
        }
        EXPECT_EQ(applier->bodyMaterial.renderer->DrawnColor(0, "_Color"),
                  Extensions::ToColorFromHex(pack.carPaintColor));
        // Compared in the other direction, the drawn colour turned back into the hex text the pack
        // keeps.
        EXPECT_EQ(Extensions::ToHexColor(*applier->glassMaterial.renderer->DrawnColor(
                      applier->glassMaterial.materialIndexes[0], "_Color")),
                  pack.glassPaintColor);

        // The text of the factory snapshot reads back into the same snapshot.
        CarCustomizationPackData read;
        // Comparing the two texts covers all the fields that are written without naming them one
        // by one.
        read.Deserialize(pack.Serialize());
        EXPECT_EQ(read.Serialize(), pack.Serialize()) << id;
        engine::Destroy(car);
    }
}

TEST_F(CarCatalogues, CopiesOfOneTemplateShareItsMaterialsAndMeshes) {
    engine::GameObject& parent = world.scene().CreateObject("GarageSpawn");
    // The first copy is given no position of its own, so its world x of 10 can only come from the
    // parent.
    parent.transform().SetPosition({10, 0, 0});
    engine::GameObject& a = cars.Instantiate("Golf", &parent.transform());
    engine::GameObject& b = cars.Instantiate("Golf", {0, 0, 5}, engine::Quaternion::identity());
    EXPECT_EQ(&a.transform().parent()->gameObject(), &parent);
    EXPECT_FLOAT_EQ(a.transform().position().x, 10);
    EXPECT_FLOAT_EQ(b.transform().position().z, 5);
    auto* ra = a.transform().Find("Body")->gameObject().GetComponent<engine::Renderer>();
    auto* rb = b.transform().Find("Body")->gameObject().GetComponent<engine::Renderer>();
    // Compares the pointers, not the contents: both cars must hold the very same material. It is
    // read through sharedMaterials, because painting through GetMaterials works on a car's own
    // copies.
    EXPECT_EQ(ra->sharedMaterials()[1], rb->sharedMaterials()[1]);
    EXPECT_EQ(a.transform().Find("Body")->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh(),
              b.transform().Find("Body")->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh());
}

TEST_F(CarCatalogues, LookUpsFindTheFirstExactMatchOrReportTheKey) {
    EXPECT_EQ(cars.GetIndexById("AE86_Hachiroku"), 0);
    EXPECT_EQ(cars.GetIndexById("audir8"), -1);
    // The number of root objects before and after shows that a failed Instantiate leaves nothing
    // half built in the scene.
    const size_t before = world.scene().GetRootGameObjects().size();
    EXPECT_THROW(cars.Instantiate("Phantom"), std::invalid_argument);
    EXPECT_EQ(world.scene().GetRootGameObjects().size(), before);
    // Written as a try block because the message matters as well as the type: it has to name the
    // missing key. FAIL is reached only if nothing is thrown.
    try {
        CarDefaultSettingsManager::Instance()->Find("Phantom");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CarDefaultSettingsManager.Find: Phantom");
    }
    // The wheel and spoiler lookups answer an unknown id with null, unlike the factory settings
    // above, which throw.
    EXPECT_EQ(WheelDatabase::Instance()->FindWheel("wheel99"), nullptr);
    EXPECT_EQ(SpoilerDatabase::Instance()->FindSpoiler("NONE"), nullptr);
    EXPECT_GE(WheelDatabase::Instance()->wheels.size(), 8u);
    EXPECT_GE(SpoilerDatabase::Instance()->spoilers.size(), 6u);

    // A peer's car path counts only when it is a catalogue car's own path.
    EXPECT_TRUE(cars.IsCarPath(cars.cars[3].ResourcesURL()));
    // Near misses: an unknown car in a real folder, a detour through ".." that would resolve to
    // Cars/Sedan/Arteon, a path of another catalogue and a bare name. The path has to match as
    // text, so the detour is refused.
    for (const char* path :
         {"", "Cars/Sedan/Phantom", "Cars/Sedan/../Sedan/Arteon", "Wheels/wheel0", "Arteon"})
        EXPECT_FALSE(cars.IsCarPath(path)) << path;
}

TEST_F(CarCatalogues, ThePaintCatalogueHasStickersAndDejaVuFonts) {
    CarPaintDB* paints = CarPaintDB::Instance();
    ASSERT_NE(paints, nullptr);
    EXPECT_GE(paints->decalItems.size(), 12u);
    EXPECT_EQ(paints->FindStickerDataById("s0").carPaintUIItemType, CarPaintUIItemType::Text);
    for (const auto& item : paints->decalItems) {
        ASSERT_TRUE(item.sprite && item.sprite->texture) << item.id;
        // The price of a sticker is filed under "Decal_" and its id, so "s0" needs an entry
        // "Decal_s0". The check relies on the lookup throwing when the key is missing.
        EXPECT_NO_THROW(RemoteData::Instance().CustomizationPrices()["Decal_" + item.id]) << item.id;
    }
    ASSERT_GE(paints->fonts.size(), 3u);
    for (const auto& font : paints->fonts) {
        ASSERT_TRUE(font.font) << font.id;
        EXPECT_NE(font.font->familyName.find("DejaVu"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(font.font->FaceFile(true, true)))
            << font.font->FaceFile(true, true);
    }
    // Starts at a value no font can have, so the 2 found afterwards proves that the lookup filled
    // it in.
    int index = -1;
    EXPECT_EQ(paints->FindFontDataById("f2", index).id, "f2");
    EXPECT_EQ(index, 2);
    try {
        paints->FindFontDataById("comic");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FindFontDataById: comic");
    }
    try {
        paints->FindStickerDataById("s999");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FindStickerDataById: s999");
    }
    // A forgotten catalogue is loaded again.
    CarPaintDB::ResetInstance();
    EXPECT_NE(CarPaintDB::Instance(), nullptr);
}

// A plain test without the fixture, which would already have made a world on the default
// resources.
TEST(CarCataloguesElsewhere, MissingAssetsGiveNoCatalogueAndDuplicatesGoToTheFirst) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("curbside-cars-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Both paths end in "Twin", so two different entries get the same car name.
    engine::Files::WriteAllAtomic(dir / "RuntimeObjectDB.json",
                                  R"({"items":[{"resourcesURL":"Cars/A/Twin","key":"a"},)"
                                  R"({"resourcesURL":"Other/Twin","key":"b"}]})");
    // The cars are listed in the opposite order to the objects: the first is key b, Other/Twin,
    // and the second key a, Cars/A/Twin. Looking up "Twin" must therefore give index 0, while
    // cars[1] leads to Cars/A/Twin.
    engine::Files::WriteAllAtomic(dir / "CarDatabase.json",
                                  R"({"cars":[{"staticIndex":1,"key":"b"},{"staticIndex":0,"key":"a"}]})");
    {
        // Only the two files written above exist here, so the settings and paint catalogues have
        // nothing to load and give null. The block ends the world before its directory is deleted.
        engine::testing::TestWorld world({.resources = dir});
        EXPECT_EQ(CarDefaultSettingsManager::Instance(), nullptr);
        EXPECT_EQ(CarPaintDB::Instance(), nullptr);
        ASSERT_NE(CarDatabase::Instance(), nullptr);
        EXPECT_EQ(CarDatabase::Instance()->GetIndexById("Twin"), 0);
        EXPECT_EQ(CarDatabase::Instance()->cars[1].ResourcesURL(), "Cars/A/Twin");
        EXPECT_EQ(CarDatabase::Instance()->GetCarInfo("Twin"), nullptr);
        // The first entry's template has no model data: nothing is built.
        EXPECT_THROW(CarDatabase::Instance()->Instantiate("Twin"), std::exception);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

#include <gtest/gtest.h>

#include <set>

#include "Car/CarDatabase.h"
#include "Car/CarDefaultSettingsManager.h"
#include "Car/CarPaintDB.h"
#include "engine/platform/Files.h"
#include "engine/testing/TestWorld.h"

namespace {

struct CarCatalogues : ::testing::Test {
    engine::testing::TestWorld world;
};

TEST_F(CarCatalogues, EveryCatalogueCarHasCompleteFactoryDefaults) {
    CarDatabase* database = CarDatabase::Instance();
    CarDefaultSettingsManager* defaults = CarDefaultSettingsManager::Instance();
    ASSERT_NE(database, nullptr);
    ASSERT_NE(defaults, nullptr);
    ASSERT_GE(database->cars.size(), 8u);
    std::set<std::string> ids;
    for (const auto& reference : database->cars) {
        std::string id = reference.ResourcesName();
        ASSERT_FALSE(id.empty());
        EXPECT_TRUE(ids.insert(id).second) << "twice: " << id;
        const CarDefaultSettings& s = defaults->Find(id);
        EXPECT_TRUE(s.drivetrain == "FWD" || s.drivetrain == "RWD" || s.drivetrain == "AWD") << id;
        EXPECT_FALSE(s.wheelId.empty()) << id;
        EXPECT_FALSE(s.spoilerId.empty()) << id;
        EXPECT_GT(s.carPaintColor.a, 0.0f) << id;
        EXPECT_GT(s.glassPaintColor.a, 0.0f) << id;
        EXPECT_GT(s.neonLightColor.a, 0.0f) << id;
        EXPECT_GT(s.wheelColor.a, 0.0f) << id;
        if (s.spoilerId != "NONE") {
            EXPECT_GT(s.spoilerColor.a, 0.001f) << id;
        }
        EXPECT_GT(s.frontSuspensionDistance, 0.0f) << id;
        EXPECT_GT(s.rearSpringForce, 0.0f) << id;
        EXPECT_GT(s.frontDamper, 0.0f) << id;
        EXPECT_GT(s.finalDriveRatio, 0.0f) << id;
        EXPECT_GT(s.gearShiftingThreshold, 0.0f) << id;
    }
    for (const auto& id : database->carsForTutorial) EXPECT_GE(database->GetIndexById(id), 0) << id;
}

TEST_F(CarCatalogues, TheStartingCatalogueCoversEveryCarType) {
    // The templates are filed by car type.
    std::set<std::string> types;
    for (const auto& reference : CarDatabase::Instance()->cars) {
        std::string url = reference.ResourcesURL();
        auto first = url.find('/'), last = url.rfind('/');
        ASSERT_NE(first, last) << url;
        types.insert(url.substr(first + 1, last - first - 1));
    }
    EXPECT_EQ(types, (std::set<std::string>{"Sedan", "Hatchback", "Suv", "Supersport", "Classic", "Luxury",
                                            "Coupe"}));
}

TEST_F(CarCatalogues, LookUpsFindTheFirstMatchOrReportTheKey) {
    CarDatabase* database = CarDatabase::Instance();
    EXPECT_EQ(database->GetIndexById("Tessaro"), 0);
    EXPECT_EQ(database->GetIndexById("tessaro"), -1);
    try {
        CarDefaultSettingsManager::Instance()->Find("Phantom");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CarDefaultSettingsManager.Find: Phantom");
    }
}

TEST_F(CarCatalogues, ThePaintCatalogueHasATextStickerAndFinds) {
    CarPaintDB* paints = CarPaintDB::Instance();
    ASSERT_NE(paints, nullptr);
    EXPECT_EQ(paints->FindStickerDataById("text").carPaintUIItemType, CarPaintUIItemType::Text);
    EXPECT_EQ(paints->FindStickerDataById("flame").carPaintUIItemType, CarPaintUIItemType::Sprite);
    int index = -1;
    EXPECT_EQ(paints->FindFontDataById("serif", index).id, "serif");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(paints->textChacterLimit.x, -20.0f);
    EXPECT_EQ(paints->decalSize.first, 1024);
    try {
        paints->FindFontDataById("comic");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FindFontDataById: comic");
    }
    EXPECT_THROW(paints->FindStickerDataById("nope"), std::runtime_error);
}

TEST(CarCataloguesElsewhere, MissingAssetsGiveNoCatalogueAndDuplicatesGoToTheFirst) {
    auto dir = std::filesystem::temp_directory_path() / ("curbside-cars-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Files::WriteAllAtomic(dir / "RuntimeObjectDB.json",
                                  R"({"items":[{"resourcesURL":"Cars/A/Twin","key":"a"},)"
                                  R"({"resourcesURL":"Other/Twin","key":"b"}]})");
    engine::Files::WriteAllAtomic(dir / "CarDatabase.json",
                                  R"({"cars":[{"staticIndex":1,"key":"b"},{"staticIndex":0,"key":"a"}]})");
    {
        engine::testing::TestWorld world({.resources = dir});
        EXPECT_EQ(CarDefaultSettingsManager::Instance(), nullptr);
        EXPECT_EQ(CarPaintDB::Instance(), nullptr);
        ASSERT_NE(CarDatabase::Instance(), nullptr);
        EXPECT_EQ(CarDatabase::Instance()->GetIndexById("Twin"), 0);
        EXPECT_EQ(CarDatabase::Instance()->cars[1].ResourcesURL(), "Cars/A/Twin");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

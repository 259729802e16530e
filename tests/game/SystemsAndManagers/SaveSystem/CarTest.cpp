/*
 * Checks how a car's save record stores what it is given, what it falls back on for missing
 * values, and which calls raise the save system's change flag. Records come from CarWithId, from
 * Read or from a plain Car, and the fallbacks are compared with the factory settings found for
 * "Golf". RaisesFlag lowers the shared flag before it runs its lambda, so setup outside the lambda
 * never counts towards the result. The last tests cover whole records, written to JSON text and
 * read back through the converter.
 */
#include <gtest/gtest.h>

#include "Car/CarDefaultSettingsManager.h"
#include "SystemsAndManagers/SaveSystem/Car.h"
#include "Utilities/Extensions.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/SaveSystem/ChangeFlag.h"

namespace {

using namespace SaveSystemDataArchitecture;

// Members initialise in declaration order, so the world is up before the settings lookup runs.
// GoogleTest builds a new fixture for each test, so no world is carried over from one test to the
// next.
struct CarRecord : ::testing::Test {
    engine::testing::TestWorld world;
    const CarDefaultSettings& factory = CarDefaultSettingsManager::Instance()->Find("Golf");

    // The id has to be set before a null colour or paint is passed in, because the setters find
    // the factory values through it.
    static std::shared_ptr<Car> CarWithId(const char* id) {
        auto car = std::make_shared<Car>();
        car->SetId(std::string(id));
        return car;
    }
    static std::shared_ptr<Car> Read(const std::string& json) {
        JsonValueConverterForSaveValues converter;
        return SaveRecordJson::Read<std::shared_ptr<Car>>(engine::Json::parse(json), converter);
    }
};

TEST_F(CarRecord, AnAbsentWheelColourTakesTheFactoryColourAndAlwaysMarksTheRecord) {
    auto car = CarWithId("Golf");
    car->SetWheelColor(std::make_shared<SerializableColor>(factory.wheelColor));
    // The wheel colour already equals the factory colour here, so the flag cannot come from a
    // changed value: passing null marks the record by itself.
    EXPECT_TRUE(RaisesFlag([&] { car->SetWheelColor(nullptr); }));
    EXPECT_TRUE(car->WheelColor()->Equals(factory.wheelColor));

    // With an id that has no settings, or with no id at all, the fallback is white.
    auto unknown = CarWithId("NoSuchCar");
    unknown->SetWheelColor(nullptr);
    EXPECT_TRUE(unknown->WheelColor()->Equals(engine::Color::white()));
    Car noId;
    noId.SetWheelColor(nullptr);
    EXPECT_TRUE(noId.WheelColor()->Equals(engine::Color::white()));
}

TEST_F(CarRecord, AnAbsentSpoilerColourIsStoredAbsentAndReadsAsZero) {
    auto car = CarWithId("Golf");
    EXPECT_TRUE(RaisesFlag([&] { car->SetSpoilerColor(nullptr); }));
    // Unlike the wheel colour, the spoiler colour does not take a factory value. The getter still
    // returns an object, so callers can use the result without a null test.
    EXPECT_TRUE(car->SpoilerColor()->Equals(engine::Color(0, 0, 0, 0)));
}

TEST_F(CarRecord, AnAbsentPaintTakesTheFactoryPaint) {
    auto car = CarWithId("Golf");
    car->SetBodyMaterialData(nullptr);
    EXPECT_TRUE(car->BodyMaterialData()->MainColor()->Equals(factory.carPaintColor));
    EXPECT_EQ(car->BodyMaterialData()->Metallic(), factory.carPaintMetallic);
    EXPECT_EQ(car->BodyMaterialData()->Smoothness(), factory.carPaintSmothness);

    car->SetGlassMaterialData(nullptr);
    car->SetNeonMaterialData(nullptr);
    EXPECT_TRUE(car->GlassMaterialData()->MainColor()->Equals(factory.glassPaintColor));
    // Only the colour of the glass comes from the factory settings. Metallic -1 and smoothness 0
    // are the values a new CarMaterialData has.
    EXPECT_EQ(car->GlassMaterialData()->Metallic(), -1.0f);
    EXPECT_EQ(car->GlassMaterialData()->Smoothness(), 0.0f);
    EXPECT_TRUE(car->NeonMaterialData()->MainColor()->Equals(factory.neonLightColor));

    auto unknown = CarWithId("NoSuchCar");
    unknown->SetBodyMaterialData(nullptr);
    EXPECT_TRUE(std::make_shared<CarMaterialData>()->Equals(unknown->BodyMaterialData()));
}

TEST_F(CarRecord, PaintSettersCompareByPaintEquality) {
    Car car;
    auto paint = std::make_shared<CarMaterialData>();
    // A new car's body paint already equals a default paint, so even the first set is no change.
    // Raising the smoothness from 0 to 0.5 is one.
    EXPECT_FALSE(RaisesFlag([&] { car.SetBodyMaterialData(paint); }));
    EXPECT_FALSE(RaisesFlag([&] { car.SetBodyMaterialData(paint); }));
    auto glossy = std::make_shared<CarMaterialData>();
    glossy->SetSmoothness(0.5f);
    EXPECT_TRUE(RaisesFlag([&] { car.SetBodyMaterialData(glossy); }));
    // The glass setter has no paint to compare with at first.
    EXPECT_TRUE(RaisesFlag([&] { car.SetGlassMaterialData(std::make_shared<CarMaterialData>()); }));
    // This is a different object with equal content, so the comparison goes by value and not by
    // pointer.
    EXPECT_FALSE(RaisesFlag([&] { car.SetGlassMaterialData(std::make_shared<CarMaterialData>()); }));
    EXPECT_FALSE(RaisesFlag([&] { car.SetNeonMaterialData(std::make_shared<CarMaterialData>()); }));
}

TEST_F(CarRecord, PaintEqualityAndHash) {
    auto a = std::make_shared<CarMaterialData>();
    auto b = std::make_shared<CarMaterialData>();
    // The two colours are separate objects with the same channels, so equality and hash must both
    // work on the content.
    a->SetMainColor(std::make_shared<SerializableColor>(engine::Color(1, 0, 0, 1)));
    b->SetMainColor(std::make_shared<SerializableColor>(engine::Color(1, 0, 0, 1)));
    EXPECT_TRUE(a->Equals(b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_TRUE(CarMaterialData::AreEqual(nullptr, nullptr));
    EXPECT_FALSE(CarMaterialData::AreEqual(a, nullptr));
    b->SetMetallic(0.2f);
    EXPECT_FALSE(CarMaterialData::AreEqual(a, b));
}

TEST_F(CarRecord, NullableNumbersDifferWhenOnlyOneSideIsPresent) {
    Car car;
    // An empty value and 0.0 are different states: going from one to the other marks the record,
    // though both might look like "no camber".
    EXPECT_TRUE(RaisesFlag([&] { car.SetFCamber(0.0f); }));
    car.SetFCamber(0.5f);
    EXPECT_FALSE(RaisesFlag([&] { car.SetFCamber(0.5f); }));
    EXPECT_TRUE(RaisesFlag([&] { car.SetFCamber(std::nullopt); }));
    EXPECT_FALSE(RaisesFlag([&] { car.SetFCamber(std::nullopt); }));
}

TEST_F(CarRecord, WheelsDrivetrainsAndStickersMarkTheRecordWhenCreatedSpoilersDoNot) {
    // This record holds nothing but an id, so the part lists are still absent. The first call of a
    // getter can therefore act as a write, while the second call of Wheels finds the list and
    // leaves the flag down.
    auto car = Read(R"({"Id":"Golf"})");
    EXPECT_FALSE(RaisesFlag([&] { car->Spoilers(); }));
    EXPECT_TRUE(RaisesFlag([&] { car->Wheels(); }));
    EXPECT_FALSE(RaisesFlag([&] { car->Wheels(); }));
    EXPECT_TRUE(RaisesFlag([&] { car->Drivetrains(); }));
    EXPECT_TRUE(RaisesFlag([&] { car->Stickers(); }));
}

TEST_F(CarRecord, PartListsCompareByElementIdentity) {
    Car car;
    auto wheel = std::make_shared<CarWheel>();
    // Each call wraps the same wheel in a new vector, so a comparison of the list pointers would
    // report a change where there is none.
    car.SetWheels(std::make_shared<std::vector<std::shared_ptr<CarWheel>>>(std::vector{wheel}));
    EXPECT_FALSE(RaisesFlag([&] {
        car.SetWheels(std::make_shared<std::vector<std::shared_ptr<CarWheel>>>(std::vector{wheel}));
    }));
    // The new wheel has the same default content as the old one but is another object, which is
    // enough to count as a change.
    EXPECT_TRUE(RaisesFlag([&] {
        car.SetWheels(std::make_shared<std::vector<std::shared_ptr<CarWheel>>>(
            std::vector{std::make_shared<CarWheel>()}));
    }));
    EXPECT_FALSE(RaisesFlag([&] { car.SetWheels(car.Wheels()); }));
    EXPECT_TRUE(RaisesFlag([&] { car.SetWheels(nullptr); }));
}

TEST_F(CarRecord, ANewCarIsWrittenWithZeroColoursEmptyListsAndNulls) {
    Car car;
    std::string text;
    // Writing the record raises the flag too, in keeping with the list getters that mark the
    // record on first use.
    EXPECT_TRUE(RaisesFlag([&] { text = Extensions::SerializeSaveSystemObject(car); }));
    // The whole text is compared, so key order matters, and so does the form of numbers: floats
    // are written 0.0 and stages 0.
    const std::string zero = R"({"r":0.0,"g":0.0,"b":0.0,"a":0.0})";
    const std::string paint = R"({"Metallic":-1.0,"Smoothness":0.0,"MainColor":)" + zero + "}";
    EXPECT_EQ(text,
              R"({"Id":null,"IsActive":false,"WheelColor":)" + zero + R"(,"SpoilerColor":)" + zero +
                  R"(,"Wheels":[],"Spoilers":[],"Drivetrains":[],"Stickers":[],"EngineStage":0,)"
                  R"("BrakesStage":0,"GearboxStage":0,"FinalDriveRatio":0.0,"GearShiftingThreshold":0.0,)"
                  R"("TurboStage":0,"ExhaustStage":0,"BodyMaterialData":)" +
                  paint + R"(,"GlassMaterialData":)" + paint + R"(,"NeonMaterialData":)" + paint +
                  R"(,"FCamber":null,"RCamber":null,"FSuspensionDistance":null,"RSuspensionDistance":null,)"
                  R"("FSuspensionDamper":null,"RSuspensionDamper":null,"FSuspensionSpringForce":null,)"
                  R"("RSuspensionSpringForce":null})");
}

TEST_F(CarRecord, NullColoursAndPaintsInASaveTakeTheFactoryDefaults) {
    auto car = Read(R"({"Id":"Golf","WheelColor":null,"BodyMaterialData":null,"GlassMaterialData":null,)"
                    R"("SpoilerColor":{"r":"0,25","g":"0.5","b":"1/5","a":1}})");
    EXPECT_TRUE(car->WheelColor()->Equals(factory.wheelColor));
    EXPECT_TRUE(car->BodyMaterialData()->MainColor()->Equals(factory.carPaintColor));
    EXPECT_EQ(car->BodyMaterialData()->Metallic(), factory.carPaintMetallic);
    EXPECT_TRUE(car->GlassMaterialData()->MainColor()->Equals(factory.glassPaintColor));
    // Comma, point and slash all serve as decimal separators, so "1/5" reads as 1.5 and not as the
    // fraction 0.2.
    EXPECT_TRUE(car->SpoilerColor()->Equals(engine::Color(0.25f, 0.5f, 1.5f, 1)));
}

TEST_F(CarRecord, AValueThatDoesNotConvertFailsTheReadingAndNamesThePath) {
    try {
        // The first sticker is valid and the second is not, so the reported path must hold the
        // zero-based index [1].
        Read(R"({"Id":"Golf","Stickers":[{"Id":"flame"},{"Position":{"x":"left"}}]})");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Stickers > [1] > Position > x > "), std::string::npos)
            << e.what();
    }
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. The next two lines put an
    // object where a list belongs and a list where the record belongs.
    EXPECT_THROW(Read(R"({"EngineStage":4294967297})"), std::runtime_error);
    EXPECT_THROW(Read(R"({"Wheels":{"Id":"wheel0"}})"), std::runtime_error);
    EXPECT_THROW(Read(R"([1,2])"), std::runtime_error);
}

}  // namespace

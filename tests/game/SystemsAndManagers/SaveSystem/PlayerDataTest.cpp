/*
 * Fixes how a player record behaves as JSON text and how its setters mark changes. Builder
 * functions at the top assemble a richly filled record, which the tests write, read back, encrypt
 * or copy and then compare, mostly through the written text because that covers the whole tree at
 * once. Other tests start from a new record and wrap single calls in RaisesFlag to see whether
 * they count as a change. The order of calls matters there, since an earlier setter, and even some
 * getters, alter what the next call is compared with.
 */
#include <gtest/gtest.h>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "Utilities/EncryptionAndDecryption.h"
#include "Utilities/Extensions.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/SaveSystem/ChangeFlag.h"

namespace {

using namespace SaveSystemDataArchitecture;
using Region = ServerRegion::Region;
using Reward = FreeRewardButtonUI::RewardType;

// T has to be named by the caller, as it cannot be deduced from a braced list. Every call makes a
// new list but keeps the element pointers it was given, so two lists can hold the same car; the
// identity test depends on that.
template <typename T>
std::shared_ptr<std::vector<std::shared_ptr<T>>> ListOf(std::vector<std::shared_ptr<T>> items) {
    return std::make_shared<std::vector<std::shared_ptr<T>>>(std::move(items));
}

std::shared_ptr<SerializableColor> ColorOf(float r, float g, float b, float a) {
    return std::make_shared<SerializableColor>(engine::Color(r, g, b, a));
}

// Works for any type with SetId and SetIsActive, which lets wheels, spoilers and drivetrains share
// one builder.
template <typename Part>
std::shared_ptr<Part> PartOf(const char* id, bool active) {
    auto part = std::make_shared<Part>();
    part->SetId(std::string(id));
    part->SetIsActive(active);
    return part;
}

// With text false, the text, font, style and spacing setters are never called, so the record also
// covers stickers whose text fields were left unset.
std::shared_ptr<CarSticker> Sticker(const char* id, bool text) {
    auto s = std::make_shared<CarSticker>();
    s->SetId(std::string(id));
    s->SetPosition(std::make_shared<SerializableVector3>(engine::Vector3(0.1f, -0.35f, 1.25f)));
    s->SetRotation(std::make_shared<SerializableQuaternion>(engine::Quaternion::Euler(10, 20, 30)));
    s->SetScale(std::make_shared<SerializableVector3>(engine::Vector3(0.5f, 0.5f, 1)));
    s->SetColor(ColorOf(1, 0.2f, 0.3f, 0.9f));
    s->SetIsText(text);
    if (text) {
        // The characters take two, three or four bytes in UTF-8 or fewer: the letters outside
        // ASCII take two each and the car takes four, so the text reaches beyond the 16-bit range.
        s->SetText(std::string("\xC3\x87ok h\xC4\xB1zl\xC4\xB1 \xF0\x9F\x9A\x97"));  // Çok hızlı 🚗
        s->SetFontId(std::string("serif"));
        s->SetItalic(true);
        s->SetBold(true);
        s->SetTextCharacterSpacing(12.5f);
    }
    return s;
}

// The seed makes cars tell apart after a round trip: 0.5 gives a wheel colour with red 0.5 and a
// final drive ratio of 4.2. The neon material is left unset, so an absent object is written too.
std::shared_ptr<Car> CarOf(const char* id, bool active, float seed) {
    auto car = std::make_shared<Car>();
    car->SetId(std::string(id));
    car->SetIsActive(active);
    car->SetWheelColor(ColorOf(seed, 0.1f, 1.0f / 3.0f, 1));
    car->SetSpoilerColor(ColorOf(0, seed, 0, 0.5f));
    car->SetWheels(ListOf<CarWheel>({PartOf<CarWheel>("wheel0", false), PartOf<CarWheel>("wheel3", true)}));
    car->SetSpoilers(ListOf<CarSpoiler>({PartOf<CarSpoiler>("spoiler2", true)}));
    car->SetDrivetrains(
        ListOf<CarDrivetrain>({PartOf<CarDrivetrain>("RWD", true), PartOf<CarDrivetrain>("AWD", false)}));
    car->SetStickers(ListOf<CarSticker>({Sticker("flame", false), Sticker("text", true)}));
    car->SetEngineStage(3);
    car->SetBrakesStage(2);
    car->SetGearboxStage(1);
    car->SetFinalDriveRatio(3.7f + seed);
    car->SetGearShiftingThreshold(0.85f);
    car->SetTurboStage(1);
    car->SetExhaustStage(2);
    auto body = std::make_shared<CarMaterialData>();
    body->SetMainColor(ColorOf(0.1f, 0.2f, 0.3f, 1));
    // Small enough to be written with an exponent, which the round trip test looks for as 1E-07.
    body->SetMetallic(1e-7f);
    body->SetSmoothness(0.95f);
    car->SetBodyMaterialData(body);
    auto glass = std::make_shared<CarMaterialData>();
    glass->SetMainColor(ColorOf(0, 0, 0, 0.6f));
    car->SetGlassMaterialData(glass);
    car->SetFCamber(-1.5f);
    car->SetRCamber(-0.75f);
    car->SetFSuspensionDistance(0.2f);
    car->SetRSuspensionDistance(0.21f);
    car->SetFSuspensionDamper(2600);
    // The front damper has a number and the rear one none, so a reader that turned a missing value
    // into 0 would be noticed.
    car->SetRSuspensionDamper(std::nullopt);
    car->SetFSuspensionSpringForce(45000.5f);
    car->SetRSuspensionSpringForce(43000);
    return car;
}

std::shared_ptr<PlayerData> FullRecord() {
    auto data = std::make_shared<PlayerData>();
    data->SetUserID(std::string("u-1029"));
    // The literal is split because e is a hex digit: written in one piece, the escape would run on
    // as \x9Fe and no longer fit a char.
    data->SetUsername(
        std::string("Ay\xC5\x9F"
                    "e"));  // Ayşe
    data->SetGold(150);
    // The lowest 32-bit int is written as a subtraction because 2147483648 alone does not fit an
    // int.
    data->SetCash(-2147483647 - 1);
    data->SetUserLevel(12);
    data->SetAppVersionHistory(
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"1.0.0", "1.1.0"}));
    auto testDrive = std::make_shared<TestDriveCar>();
    testDrive->SetCarId(std::string("Chiron"));
    testDrive->SetAvailableTestDriveCount(1);
    data->SetTestDriveCars(ListOf<TestDriveCar>({testDrive}));
    data->SetCars(ListOf<Car>(
        {CarOf("Golf", true, 0.25f), CarOf("McLaren", false, 0.5f), CarOf("Mustang_Premium", false, 0.75f)}));

    // The getter hands out the section the record itself holds, so writes through this reference
    // land in the record without a setter call on it. The other sections are filled the same way.
    auto& exp = *data->ExpData();
    exp.SetTotalExp(5400);
    exp.SetCurrentExp(400);
    exp.SetNextLevelExp(1200);
    auto& settings = *data->SettingsData();
    settings.SetTrafficOn(true);
    settings.SetAbsOn(true);
    settings.SetMusicOn(true);
    settings.SetSelectedLanguage(std::string("Turkish"));
    settings.SetCarControlType(SettingsPreferences::Control::Tilting);
    settings.SetGasPedalType(SettingsPreferences::GasPedal::Normal);
    settings.SetSpeedUnitType(SettingsPreferences::SpeedUnit::MPH);
    settings.SetGraphic(SettingsPreferences::GraphicsSettings::Low);
    settings.SetResolution(SettingsPreferences::Resolution::Max);
    settings.SetFps(60);
    data->TutorialData()->SetTutorialCompleted(true);
    data->TutorialData()->SetInGameTutorialCompleted(true);
    data->LevelSystemData()->SetUnlockedDriftLevelCount(4);
    data->LevelSystemData()->SetUnlockedParkingLevelCount(37);
    auto& daily = *data->DailySystemsData();
    daily.SetCollectedTodaysReward(true);
    daily.SetTimeDifference(-3);
    daily.SetPlayedDayCountForRewards(17);
    daily.SetOldPlayDateForRewards(std::string("2024-03-05"));
    daily.SetOldOrActiveMissionsJson(std::string(R"([{"MissionType":2,"Done":false}])"));
    auto& events = *data->EventSystemData();
    events.SetIndexesOfFoundedMysteryRewardsInCity(
        std::make_shared<std::vector<int>>(std::vector<int>{4, 7}));
    events.IndexesOfFoundedMysteryRewardsInMountain()->push_back(2);
    events.SetTimeEventLastUnlockedLevel(3);
    events.SetParkourEventLastUnlockedLevel(2);
    events.SetCheckpointEventLastUnlockedLevel(1);
    data->NetworkData()->SetServerRegion(Region::Japan);
    auto& other = *data->OtherData();
    // False is the telling value here, since a new record starts with true.
    other.SetCanShowRateDialog(false);
    other.SetPlayedBefore(true);
    other.SetFreeRewardsGetted(
        std::make_shared<std::vector<Reward>>(std::vector{Reward::Instagram, Reward::Tiktok}));
    other.SetMainMenuViewCount(22);
    other.SetTotalKMInFreeDrive(310);
    other.TakenPromos()->push_back("WELCOME");
    return data;
}

// Gives every test its own TestWorld, built before the test body and destroyed after it.
struct PlayerRecord : ::testing::Test {
    engine::testing::TestWorld world;
};

// The whole text is compared, so key order, spacing and each default are fixed together. Unset
// values differ by field: UserID and SelectedLanguage are null, while Username is an empty string.
TEST_F(PlayerRecord, ANewRecordIsWrittenWithDefaultsEverywhere) {
    PlayerData data;
    EXPECT_EQ(
        SaveSystem::SerializeData(data),
        R"({"UserID":null,"Username":"","Gold":0,"Cash":0,"UserLevel":0,"AppVersionHistory":[],)"
        R"("TestDriveCars":[],"Cars":[],"ExpData":{"TotalExp":0,"CurrentExp":0,"NextLevelExp":0},)"
        R"("SettingsData":{"TrafficOn":false,"DriftModeOn":false,"SteeringHelperOn":false,"AbsOn":false,)"
        R"("EspOn":false,"TcsOn":false,"MusicOn":false,"SoundOn":false,"SelectedLanguage":null,)"
        R"("CarControlType":0,"GasPedalType":0,"SpeedUnitType":0,"Graphic":0,"Resolution":0,"Fps":0},)"
        R"("TutorialData":{"TutorialCompleted":false,"FreeDriveTutorialCompleted":false,)"
        R"("InGameTutorialCompleted":false},"LevelSystemData":{"UnlockedDriftLevelCount":0,)"
        R"("UnlockedParkingLevelCount":0},"DailySystemsData":{"CollectedTodaysReward":false,)"
        R"("TimeDifference":null,"PlayedDayCountForRewards":0,"OldPlayDateForRewards":null,)"
        R"("OldOrActiveMissionsJson":null},"EventSystemData":{"IndexesOfFoundedMysteryRewardsInCity":[],)"
        R"("IndexesOfFoundedMysteryRewardsInMountain":[],"TimeEventLastUnlockedLevel":0,)"
        R"("ParkourEventLastUnlockedLevel":0,"CheckpointEventLastUnlockedLevel":0},)"
        R"("NetworkData":{"ServerRegion":0},"OtherData":{"CanShowRateDialog":true,"PlayedBefore":false,)"
        R"("FreeRewardsGetted":[],"MainMenuViewCount":0,"TotalKMInFreeDrive":0,"TakenPromos":[]}})");
    // Reading UserID is not neutral: the getter turns the unset id into an empty string, and the
    // next write shows "" instead of null. The full comparison above therefore has to come first.
    EXPECT_EQ(data.UserID(), "");
    EXPECT_NE(SaveSystem::SerializeData(data).find(R"("UserID":"")"), std::string::npos);
}

// Equal texts alone would not reveal a field that the writer leaves out, as it would be missing
// both times. The checks on single fields close that gap.
TEST_F(PlayerRecord, AFullRecordRoundTripsFieldForField) {
    auto data = FullRecord();
    std::string text = SaveSystem::SerializeData(*data);
    auto back = SaveSystem::DeserializeData(text);
    EXPECT_EQ(SaveSystem::SerializeData(*back), text);
    EXPECT_NE(text.find(R"("Metallic":1E-07)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("FSuspensionSpringForce":45000.5)"), std::string::npos);

    EXPECT_EQ(back->Username(),
              "Ay\xC5\x9F"
              "e");
    EXPECT_EQ(back->Cash(), -2147483647 - 1);
    ASSERT_EQ(back->Cars()->size(), 3u);
    auto& car = *(*back->Cars())[1];
    EXPECT_EQ(car.Id(), "McLaren");
    // Floats are compared exactly, without tolerance, so the written digits must be enough to
    // restore the same float.
    EXPECT_EQ(car.WheelColor()->b, 1.0f / 3.0f);
    EXPECT_EQ(car.BodyMaterialData()->Metallic(), 1e-7f);
    // McLaren was built with seed 0.5, and the sum is repeated as CarOf computes it so that both
    // sides round alike.
    EXPECT_EQ(car.FinalDriveRatio(), 3.7f + 0.5f);
    EXPECT_EQ(car.FSuspensionSpringForce(), 45000.5f);
    EXPECT_EQ(car.RSuspensionDamper(), std::nullopt);
    auto& sticker = *(*car.Stickers())[1];
    EXPECT_EQ(sticker.Text(), "\xC3\x87ok h\xC4\xB1zl\xC4\xB1 \xF0\x9F\x9A\x97");
    EXPECT_EQ(sticker.Rotation()->Quaternion(), engine::Quaternion::Euler(10, 20, 30));
    EXPECT_EQ(sticker.TextCharacterSpacing(), 12.5f);
    EXPECT_EQ(back->SettingsData()->Graphic(), SettingsPreferences::GraphicsSettings::Low);
    EXPECT_EQ(back->DailySystemsData()->TimeDifference(), -3);
    EXPECT_EQ(*back->EventSystemData()->IndexesOfFoundedMysteryRewardsInCity(), (std::vector<int>{4, 7}));
    EXPECT_EQ(back->NetworkData()->ServerRegion(), Region::Japan);
    EXPECT_EQ(*back->OtherData()->FreeRewardsGetted(), (std::vector{Reward::Instagram, Reward::Tiktok}));
    EXPECT_FALSE(back->OtherData()->CanShowRateDialog());
}

TEST_F(PlayerRecord, TextsOutsideAsciiAreEscapedSoTheCipherCanTakeThem) {
    auto data = FullRecord();
    std::string text = SaveSystem::SerializeData(*data);
    // The loop variable is unsigned because a plain char may be signed; a byte such as 0xC5 would
    // then be negative and pass the check.
    for (unsigned char c : text) ASSERT_LT(c, 0x80);
    EXPECT_NE(text.find(R"("Username":"Ay\u015fe")"), std::string::npos);
    // The car is U+1F697, beyond 16 bits, so it becomes a surrogate pair: 0xF697 remains after
    // taking off 0x10000, its upper ten bits give d83d and its lower ten de97.
    EXPECT_NE(text.find(R"(\u00c7ok h\u0131zl\u0131 \ud83d\ude97)"), std::string::npos);
    // A save written with the characters themselves still reads.
    auto plain = SaveSystem::DeserializeData(R"({"Username":"Ay)"
                                             "\xC5\x9F"
                                             R"(e"})");
    EXPECT_EQ(plain->Username(),
              "Ay\xC5\x9F"
              "e");
}

TEST_F(PlayerRecord, ARecordWithTextsOutsideAsciiGoesThroughTheCipher) {
    auto data = FullRecord();
    auto sealed = EncryptionAndDecryption::Encrypt(SaveSystem::SerializeData(*data));
    // ASSERT ends the test here, as the next line dereferences the optional.
    ASSERT_TRUE(sealed.has_value());
    // A result can be present and still be "-", so that value is ruled out separately before
    // decrypting.
    ASSERT_NE(*sealed, "-");
    std::string opened;
    ASSERT_TRUE(EncryptionAndDecryption::TryDecrypt(*sealed, opened));
    auto back = SaveSystem::DeserializeData(opened);
    EXPECT_EQ(back->Username(),
              "Ay\xC5\x9F"
              "e");
    EXPECT_EQ((*(*back->Cars())[0]->Stickers())[1]->Text(),
              "\xC3\x87ok h\xC4\xB1zl\xC4\xB1 \xF0\x9F\x9A\x97");
}

// This also needs engine::Json to keep the order it parsed; an object sorted by key would start
// with AppVersionHistory.
TEST_F(PlayerRecord, TheKeysAreWrittenInDeclarationOrder) {
    PlayerData data;
    auto json = engine::Json::parse(SaveSystem::SerializeData(data));
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "UserID", "Username", "Gold", "Cash", "UserLevel", "AppVersionHistory",
                        "TestDriveCars", "Cars", "ExpData", "SettingsData", "TutorialData", "LevelSystemData",
                        "DailySystemsData", "EventSystemData", "NetworkData", "OtherData"}));
}

TEST_F(PlayerRecord, SettersMarkTheRecordOnlyWhenAValueChanges) {
    PlayerData data;
    // Sets the starting value outside RaisesFlag, so that the next call is a true repeat.
    data.SetGold(10);
    EXPECT_FALSE(RaisesFlag([&] { data.SetGold(10); }));
    EXPECT_TRUE(RaisesFlag([&] { data.SetGold(11); }));
    // An empty name on a new record counts as a change, although a new record already writes
    // Username as "".
    EXPECT_TRUE(RaisesFlag([&] { data.SetUsername(std::string()); }));
    // The user id is the exception: a new value is stored, as the next line shows, but does not
    // raise the flag.
    EXPECT_FALSE(RaisesFlag([&] { data.SetUserID(std::string("abc")); }));
    EXPECT_EQ(data.UserID(), "abc");
    // Swapping a whole section, even for null, is not marked, and neither are these two getters on
    // a new record.
    EXPECT_FALSE(RaisesFlag([&] {
        data.SetSettingsData(std::make_shared<SettingsData>());
        data.SetOtherData(nullptr);
        data.ExpData();
        data.Cars();
    }));
    // The section was set to null above, yet the getter returns one with the defaults, so callers
    // can dereference it.
    EXPECT_TRUE(data.OtherData()->CanShowRateDialog());
    // Records only ever raise the flag.
    SaveSystem::anyUpdateForServer = true;
    // Raised by hand first, because a setter that stored its comparison result straight into the
    // flag would lower it on an unchanged value.
    data.SetGold(data.Gold());
    data.SetUserID(std::nullopt);
    EXPECT_TRUE(SaveSystem::anyUpdateForServer);
}

// Cars are compared by pointer: a new list around the same car is no change, while a list with
// another car is one, even though both cars are freshly made and hold the same values.
TEST_F(PlayerRecord, ListsCompareByTheIdentityOfTheirElements) {
    PlayerData data;
    auto car = std::make_shared<Car>();
    data.SetCars(ListOf<Car>({car}));
    EXPECT_FALSE(RaisesFlag([&] { data.SetCars(ListOf<Car>({car})); }));
    EXPECT_TRUE(RaisesFlag([&] { data.SetCars(ListOf<Car>({std::make_shared<Car>()})); }));
    EXPECT_FALSE(RaisesFlag([&] { data.SetCars(data.Cars()); }));

    data.AppVersionHistory()->push_back("1.0");
    EXPECT_FALSE(RaisesFlag([&] { data.SetAppVersionHistory(data.AppVersionHistory()); }));
    // Lists of strings follow a stricter rule. The new list holds the same "1.0" but is another
    // list object, and that alone raises the flag; only handing back the record's own list does
    // not.
    EXPECT_TRUE(RaisesFlag([&] {
        data.SetAppVersionHistory(
            std::make_shared<std::vector<std::string>>(std::vector<std::string>{"1.0"}));
    }));
    EXPECT_TRUE(RaisesFlag([&] { data.SetAppVersionHistory(nullptr); }));
}

TEST_F(PlayerRecord, SectionSettersFollowTheirOwnRules) {
    DailySystemsData daily;
    // No value and 0 are different states here, so setting 0 on a new section is a change.
    EXPECT_TRUE(RaisesFlag([&] { daily.SetTimeDifference(0); }));
    DailySystemsData fresh;
    // A second section is needed because the first now holds 0, and clearing that would not be a
    // repeat.
    EXPECT_FALSE(RaisesFlag([&] { fresh.SetTimeDifference(std::nullopt); }));
    daily.SetTimeDifference(3);
    EXPECT_FALSE(RaisesFlag([&] { daily.SetTimeDifference(3); }));

    EventSystemData events;
    events.SetIndexesOfFoundedMysteryRewardsInCity(
        std::make_shared<std::vector<int>>(std::vector<int>{4, 7}));
    // Integer lists are compared by content and order, unlike the string lists: another list with
    // 4, 7 is no change, while 7, 4 is one.
    EXPECT_FALSE(RaisesFlag([&] {
        events.SetIndexesOfFoundedMysteryRewardsInCity(
            std::make_shared<std::vector<int>>(std::vector<int>{4, 7}));
    }));
    EXPECT_TRUE(RaisesFlag([&] {
        events.SetIndexesOfFoundedMysteryRewardsInCity(
            std::make_shared<std::vector<int>>(std::vector<int>{7, 4}));
    }));
    // Appending through the getter goes past the setter, so nothing marks the change. Code that
    // edits a list this way cannot count on the flag.
    EXPECT_FALSE(RaisesFlag([&] { events.IndexesOfFoundedMysteryRewardsInMountain()->push_back(1); }));

    OtherData other;
    other.TakenPromos()->push_back("CODE");
    // The promo list is compared by list object again, so an equal copy still raises the flag.
    EXPECT_TRUE(RaisesFlag([&] {
        other.SetTakenPromos(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"CODE"}));
    }));
    EXPECT_TRUE(RaisesFlag([&] {
        other.SetFreeRewardsGetted(std::make_shared<std::vector<Reward>>(std::vector{Reward::Youtube}));
    }));

    SettingsData settings;
    // An unset language differs from an empty one, just as with the user name.
    EXPECT_TRUE(RaisesFlag([&] { settings.SetSelectedLanguage(std::string()); }));
    // SteeringWheel is what a new section already holds, so setting it changes nothing.
    EXPECT_FALSE(
        RaisesFlag([&] { settings.SetCarControlType(SettingsPreferences::Control::SteeringWheel); }));

    TestDriveCar testDrive;
    EXPECT_TRUE(RaisesFlag([&] { testDrive.SetCarId(std::string("Tessaro")); }));
    EXPECT_FALSE(RaisesFlag([&] { testDrive.SetCarId(std::string("Tessaro")); }));
    EXPECT_TRUE(RaisesFlag([&] { testDrive.SetAvailableTestDriveCount(2); }));
    EXPECT_FALSE(RaisesFlag([&] { testDrive.SetAvailableTestDriveCount(2); }));
}

// The reader is lenient about form: the string "25" becomes a number, "True" a bool, and "medium"
// matches its enumerator despite the lower case. A null in the car list keeps its place as a null
// pointer, so code walking the cars must expect one.
TEST_F(PlayerRecord, ReadingSkipsUnknownKeysAndTakesEnumerationNumbers) {
    auto data = SaveSystem::DeserializeData(
        R"({"Gold":"25","Extra":{"deep":[1,2]},"NetworkData":{"ServerRegion":100},"Cars":[null,{"Id":"MercedesA180"}],)"
        R"("SettingsData":{"Graphic":"medium","MusicOn":"True"}})");
    EXPECT_EQ(data->Gold(), 25);
    EXPECT_EQ(data->NetworkData()->ServerRegion(), Region::None);
    ASSERT_EQ(data->Cars()->size(), 2u);
    EXPECT_EQ((*data->Cars())[0], nullptr);
    EXPECT_EQ(data->SettingsData()->Graphic(), SettingsPreferences::GraphicsSettings::Medium);
    EXPECT_TRUE(data->SettingsData()->MusicOn());
    // Unknown keys are not carried along, so reading a save and writing it again drops them.
    EXPECT_EQ(SaveSystem::SerializeData(*data).find("Extra"), std::string::npos);
}

// Reading goes through the same change marking as the setters, so loading a save that differs from
// a new record can leave the flag raised. Zero gold and a true CanShowRateDialog match the
// defaults and stay quiet; 5 gold does not.
TEST_F(PlayerRecord, AReadRaisesTheFlagWhereValuesDifferFromANewRecord) {
    EXPECT_FALSE(RaisesFlag(
        [] { SaveSystem::DeserializeData(R"({"Gold":0,"OtherData":{"CanShowRateDialog":true}})"); }));
    EXPECT_TRUE(RaisesFlag([] { SaveSystem::DeserializeData(R"({"Gold":5})"); }));
    EXPECT_FALSE(RaisesFlag([] { SaveSystem::DeserializeData(R"({"Cars":[{"Id":null}]})"); }));
    // Reading a car's wheel list goes through its getter, which marks the record as it creates the list.
    EXPECT_TRUE(RaisesFlag([] { SaveSystem::DeserializeData(R"({"Cars":[{"Wheels":[]}]})"); }));
}

// One bad value anywhere makes the whole read throw, rather than yielding a partly filled record.
// 3000000000 is well-formed JSON but exceeds the int maximum of 2147483647, and "Mars" names no
// region. Callers have to be ready for an exception, and the test leaves its type open.
TEST_F(PlayerRecord, ABrokenSaveTextFailsTheWholeReading) {
    for (const char* text :
         {"", "{", "null", "[]", R"({"Gold":3000000000})", R"({"Gold":1.5e10})",
          R"({"ExpData":{"TotalExp":"many"}})", R"({"NetworkData":{"ServerRegion":"Mars"}})",
          R"({"Cars":[{"FCamber":"wide"}]})", R"({"AppVersionHistory":"1.0"})"})
        EXPECT_ANY_THROW(SaveSystem::DeserializeData(text)) << text;
}

// Equal text shows that the contents match; the pointer comparisons then show that the car, its
// colour, its sticker list and the stickers are separate objects, so editing the copy cannot reach
// the source.
TEST_F(PlayerRecord, DeepCopiesShareNothingWithTheSource) {
    auto source = FullRecord();
    auto copy = Extensions::DeepCopySaveSystemObjectWithJson(*source);
    EXPECT_EQ(SaveSystem::SerializeData(*copy), SaveSystem::SerializeData(*source));
    auto& a = *(*source->Cars())[0];
    auto& b = *(*copy->Cars())[0];
    EXPECT_NE(&a, &b);
    EXPECT_NE(a.WheelColor(), b.WheelColor());
    EXPECT_NE(a.Stickers(), b.Stickers());
    EXPECT_NE((*a.Stickers())[0], (*b.Stickers())[0]);

    // Copies a list on its own rather than a whole record; its elements have to be new objects as
    // well, not just the list around them.
    auto stickers = Extensions::DeepCopySaveSystemObjectWithJson(a.Stickers());
    ASSERT_EQ(stickers->size(), 2u);
    EXPECT_NE((*stickers)[1], (*a.Stickers())[1]);
    EXPECT_EQ((*stickers)[1]->Text(), (*a.Stickers())[1]->Text());
    auto single = Extensions::DeepCopyObjectWithJson(*(*a.Stickers())[1]);
    EXPECT_EQ(Extensions::SerializeObject(*single), Extensions::SerializeObject(*(*a.Stickers())[1]));
}

TEST_F(PlayerRecord, IndentedAndCompactTextsReadBackAlike) {
    auto source = FullRecord();
    std::string indented = Extensions::SerializeSaveSystemObject(*source, true);
    // JSON escapes line breaks inside strings, so a raw one can only come from the layout. This
    // proves that the indented form was really produced.
    EXPECT_NE(indented.find('\n'), std::string::npos);
    // Both sides are written compactly, which takes the layout out of the comparison and leaves
    // the values.
    EXPECT_EQ(SaveSystem::SerializeData(*SaveSystem::DeserializeData(indented)),
              SaveSystem::SerializeData(*source));
}

}  // namespace

/*
 * Fills a player record in place with a large, fixed set of values. Single values go in through
 * setters, while lists and sections are reached through getters and extended where they stand, so
 * those getters must not return null. Each car is built from the inside out: its parts and
 * stickers are hung on it first, then the car is appended to the record. That makes 1000 wheels,
 * 600 spoilers, 200 drivetrains and 1500 stickers. Nothing is random, so two new records filled
 * this way hold the same values.
 */
#pragma once
// The largest record a player can build: 50 cars with every wheel, spoiler and drivetrain owned,
// 30 stickers on each with long texts, every section filled. The save benchmark and the test that
// holds the save file's text to the record writer's both use it.
#include <memory>
#include <string>
#include <vector>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"

namespace save_testing {

// Lists are appended to, not replaced, so the sizes hold only for a record whose lists start out
// empty. A second call on the same record would leave 100 cars with every id twice.
inline void FillMaximal(SaveSystemDataArchitecture::PlayerData& record) {
    namespace R = SaveSystemDataArchitecture;
    // Each call makes a new object, so no two cars or stickers share a colour and changing one
    // leaves the others alone.
    auto color = [](float r, float g, float b) {
        return std::make_shared<R::SerializableColor>(engine::Color(r, g, b, 1));
    };
    // One shade drives both smoothness and colour: 0.2 gives smoothness 0.55 and the colour (0.2,
    // 0.4, 1/3). The third has no finite decimal form, so the writer has to round it.
    auto paint = [&](float metallic, float shade) {
        auto material = std::make_shared<R::CarMaterialData>();
        material->SetMetallic(metallic);
        material->SetSmoothness(0.35f + shade);
        material->SetMainColor(color(shade, 0.5f - shade / 2, 1.0f / 3.0f));
        return material;
    };
    record.SetUserID(std::string("u-4029117"));
    record.SetUsername(std::string("Longest Name Of All"));
    // This is 647 below the 32-bit signed maximum of 2147483647, so the number takes its full ten
    // digits.
    record.SetGold(2147483000);
    record.SetCash(1999999999);
    record.SetUserLevel(99);
    for (int i = 0; i < 12; ++i) record.AppVersionHistory()->push_back("1." + std::to_string(i) + ".0");
    for (int i = 0; i < 50; ++i) {
        auto testDrive = std::make_shared<R::TestDriveCar>();
        testDrive->SetCarId("Car" + std::to_string(i));
        testDrive->SetAvailableTestDriveCount(i % 3);
        record.TestDriveCars()->push_back(testDrive);
    }
    for (int c = 0; c < 50; ++c) {
        auto car = std::make_shared<R::Car>();
        // Runs from 0 to 0.98 in steps of 0.02, which gives the cars differing float values.
        const float shade = static_cast<float>(c) / 50.0f;
        car->SetId("Car" + std::to_string(c));
        car->SetIsActive(c == 0);
        car->SetWheelColor(color(0.1f + shade / 2, 0.2f, 0.3f));
        car->SetSpoilerColor(color(0.7f, shade, 0.05f));
        for (int w = 0; w < 20; ++w) {
            auto wheel = std::make_shared<R::CarWheel>();
            wheel->SetId("Wheel" + std::to_string(w));
            // Exactly one wheel per car is active, because c % 20 stays within the 20 ids: car 23
            // has Wheel3 active.
            wheel->SetIsActive(w == c % 20);
            car->Wheels()->push_back(wheel);
        }
        for (int s = 0; s < 12; ++s) {
            auto spoiler = std::make_shared<R::CarSpoiler>();
            spoiler->SetId("Spoiler" + std::to_string(s));
            // The same scheme over 12 ids: car 23 has Spoiler11 active.
            spoiler->SetIsActive(s == c % 12);
            car->Spoilers()->push_back(spoiler);
        }
        for (int d = 0; d < 4; ++d) {
            auto drivetrain = std::make_shared<R::CarDrivetrain>();
            drivetrain->SetId("Drivetrain" + std::to_string(d));
            drivetrain->SetIsActive(d == 1);
            car->Drivetrains()->push_back(drivetrain);
        }
        for (int k = 0; k < 30; ++k) {
            auto sticker = std::make_shared<R::CarSticker>();
            const float at = static_cast<float>(k) / 30.0f;
            sticker->SetId("Sticker" + std::to_string(k));
            sticker->SetIsText(k % 2 == 0);
            // The start is 20 to 22 characters and each repeat adds 55, so four repeats end every
            // text at 240 to 242. Each repeat holds a backslash and two quotes, so one text brings
            // twelve characters that JSON must escape.
            std::string text = "Sticker " + std::to_string(k) + " of car " + std::to_string(c) + ": ";
            while (text.size() < 240) text += "the quick brown fox jumps over the lazy dog \\ \"quoted\" ";
            sticker->SetText(text);
            sticker->SetFontId("Font" + std::to_string(k % 5));
            sticker->SetItalic(k % 3 == 0);
            sticker->SetBold(k % 4 == 0);
            sticker->SetTextCharacterSpacing(0.1f * static_cast<float>(k % 7));
            // For k = 0 the last coordinate is -1.25 times zero, which is negative zero in
            // floating point. For k = 15 the position is (0, 0.85, -0.625).
            sticker->SetPosition(std::make_shared<R::SerializableVector3>(
                engine::Vector3(at - 0.5f, 0.35f + at, -1.25f * at)));
            sticker->SetRotation(std::make_shared<R::SerializableQuaternion>(
                engine::Quaternion::Euler(engine::Vector3(10.0f * at, 90.0f, 33.3f))));
            sticker->SetScale(
                std::make_shared<R::SerializableVector3>(engine::Vector3(0.5f + at, 0.5f + at, 1.0f)));
            sticker->SetColor(color(at, 1.0f - at, 0.5f));
            car->Stickers()->push_back(sticker);
        }
        car->SetEngineStage(5);
        car->SetBrakesStage(5);
        car->SetGearboxStage(5);
        car->SetTurboStage(5);
        car->SetExhaustStage(5);
        car->SetFinalDriveRatio(3.95f + shade);
        car->SetGearShiftingThreshold(0.85f);
        car->SetBodyMaterialData(paint(0.8f, shade));
        car->SetGlassMaterialData(paint(0.1f, 0.2f));
        car->SetNeonMaterialData(paint(0.0f, 0.9f));
        car->SetFCamber(-2.5f);
        car->SetRCamber(-1.5f);
        car->SetFSuspensionDistance(0.2f);
        car->SetRSuspensionDistance(0.25f);
        car->SetFSuspensionDamper(3500.0f);
        car->SetRSuspensionDamper(3200.0f);
        car->SetFSuspensionSpringForce(35000.0f);
        car->SetRSuspensionSpringForce(32000.0f);
        record.Cars()->push_back(car);
    }
    record.ExpData()->SetTotalExp(9999999);
    record.ExpData()->SetCurrentExp(12345);
    record.ExpData()->SetNextLevelExp(50000);
    record.SettingsData()->SetSelectedLanguage(std::string("English"));
    record.SettingsData()->SetFps(60);
    record.TutorialData()->SetTutorialCompleted(true);
    record.TutorialData()->SetFreeDriveTutorialCompleted(true);
    record.LevelSystemData()->SetUnlockedDriftLevelCount(60);
    record.LevelSystemData()->SetUnlockedParkingLevelCount(120);
    record.DailySystemsData()->SetTimeDifference(-3);
    record.DailySystemsData()->SetPlayedDayCountForRewards(365);
    record.DailySystemsData()->SetOldPlayDateForRewards(std::string("05.03.2024 14:07:09"));
    // JSON kept as a plain string, so its own quotes are escaped once more when the record is
    // written.
    record.DailySystemsData()->SetOldOrActiveMissionsJson(std::string(R"({"missions":[1,2,3]})"));
    for (int i = 0; i < 40; ++i) {
        record.EventSystemData()->IndexesOfFoundedMysteryRewardsInCity()->push_back(i);
        record.EventSystemData()->IndexesOfFoundedMysteryRewardsInMountain()->push_back(i * 2);
    }
    record.EventSystemData()->SetTimeEventLastUnlockedLevel(30);
    record.OtherData()->SetMainMenuViewCount(5000);
    record.OtherData()->SetTotalKMInFreeDrive(123456);
    for (int i = 0; i < 20; ++i) record.OtherData()->TakenPromos()->push_back("PROMO" + std::to_string(i));
}

}  // namespace save_testing

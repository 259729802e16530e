/*
 * Fills the player record with starting values once and then applies the debug test values.
 * Everything runs through SetPlayerDefaultData, which returns early until start-up has run and a
 * logged-in player's data exists. The record's played-before flag separates the one-time part from
 * the test values, which are written again at each call. The graphics preset comes from a vote
 * over three device readings.
 */
#include "SystemsAndManagers/DefaultSettings.h"

#include <array>

#include "Car/CarDatabase.h"
#include "Core/Currency.h"
#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "SystemsAndManagers/DebugSettings.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "engine/platform/DeviceInfo.h"

namespace {

using Graphics = SettingsPreferences::GraphicsSettings;

// Votes, counted by preset: Low, Medium, High, Ultra.
enum Vote { LowVote, MediumVote, HighVote, UltraVote };

// The bounds are inclusive and must rise from low to high. With 6, 8 and 10, a reading of 8 is a
// Medium vote, 9 a High one and 11 an Ultra one.
Vote VoteOf(int reading, int lowUpTo, int mediumUpTo, int highUpTo) {
    if (reading <= lowUpTo) return LowVote;
    if (reading <= mediumUpTo) return MediumVote;
    if (reading <= highUpTo) return HighVote;
    return UltraVote;
}

void ShowLevelOnTopPanel() {
    if (auto* topPanel = MainMenuTopPanel::Instance()) topPanel->UpdateLevelUI();
}

// Three readings give one vote each, and the presets are then tested from the top down. With 8
// processors, graphics memory 3000 and system memory 6000 the votes are Medium, Ultra and High,
// one each. Ultra ties with High and High ties with Medium, so both fail; Medium beats Low by 1 to
// 0 and is chosen.
Graphics DeviceVote() {
    std::array<int, 4> votes{};
    ++votes[VoteOf(engine::DeviceInfo::processorCount(), 6, 8, 10)];
    ++votes[VoteOf(engine::DeviceInfo::graphicsMemorySize(), 400, 1100, 2300)];
    ++votes[VoteOf(engine::DeviceInfo::systemMemorySize(), 2200, 4200, 7200)];
    // Each test weighs a preset against the one below it only; a tie goes to the lower one.
    if (votes[UltraVote] > votes[HighVote]) return Graphics::Ultra;
    if (votes[HighVote] > votes[MediumVote]) return Graphics::High;
    if (votes[MediumVote] > votes[LowVote]) return Graphics::Medium;
    return Graphics::Low;
}

}  // namespace

int DefaultSettings::DefaultCash() const {
    return RemoteData::Instance().InitialMoney();
}

int DefaultSettings::DefaultGold() const {
    return RemoteData::Instance().InitialGold();
}

bool DefaultSettings::TestMode() const {
    return DebugSettings::TestMode();
}

void DefaultSettings::Awake() {
    SingletonComponent::Awake();
    if (Initializer::Initialized) SetPlayerDefaultData();
}

// Replaces whatever preset is stored, and does nothing without player data.
void DefaultSettings::SetOptimalGraphicsSettings() {
    if (auto data = SaveSystem::PlayerData()) data->SettingsData()->SetGraphic(DeviceVote());
}

void DefaultSettings::SetPlayerDefaultData() {
    if (!Initializer::Initialized) return;
    SaveSystem* saveSystem = SaveSystem::Instance();
    if (!saveSystem || !saveSystem->logined) return;
    if (saveSystem->loginInfo && saveSystem->loginInfo->loginMethod == LoginInfo::LoginMethod::None) return;
    auto data = SaveSystem::PlayerData();
    if (!data) return;

    // Guards the one-time part: running it for a returning player would reset cash, gold, level,
    // unlocked levels and settings.
    if (!data->OtherData()->PlayedBefore()) {
        data->SetCash(DefaultCash());
        data->SetGold(DefaultGold());
        data->SetUserLevel(1);
        const auto& levels = data->LevelSystemData();
        levels->SetUnlockedParkingLevelCount(0);
        levels->SetUnlockedDriftLevelCount(0);
        const auto& settings = data->SettingsData();
        settings->SetCarControlType(defaultControl);
        settings->SetMusicOn(defaultMusic == SettingsPreferences::Music::On);
        settings->SetSoundOn(defaultSound == SettingsPreferences::Sound::On);
        settings->SetGasPedalType(defaultGasPedal);
        settings->SetSpeedUnitType(defaultSpeedUnit);
        settings->SetFps(defaultFPS);
        SetOptimalGraphicsSettings();
        settings->SetTrafficOn(true);
        settings->SetDriftModeOn(false);
        settings->SetAbsOn(defaultABS);
        settings->SetEspOn(defaultESP);
        settings->SetTcsOn(defaultTCS);
        settings->SetSteeringHelperOn(defaultSteeringHelper);
        const auto& exp = data->ExpData();
        exp->SetTotalExp(0);
        exp->SetCurrentExp(0);
        // Together with the two zeros above, a new player stands at 0 of 100 experience on level
        // 1.
        exp->SetNextLevelExp(defaultNextLevelExp);
        // Set after the starting values are written; until then a further call would write them
        // all again.
        data->OtherData()->SetPlayedBefore(true);
        ShowLevelOnTopPanel();
    }

    DebugSettings* debug = DebugSettings::Instance();
    // From here on the played-before flag no longer matters. With the test mode and setCash on,
    // cash that was spent goes back to testCash at the next call.
    if (!debug || !debug->testMode) return;
    if (debug->setCash) {
        data->SetCash(debug->testCash);
        // The record is written first, so a listener that reads the player's cash finds the new
        // amount.
        if (CurrencyTransaction::OnCurrencyUpdate)
            CurrencyTransaction::OnCurrencyUpdate.Invoke(debug->testCash, debug->testCash, Currency::Money);
    }
    if (debug->setGold) {
        data->SetGold(debug->testGold);
        if (CurrencyTransaction::OnCurrencyUpdate)
            CurrencyTransaction::OnCurrencyUpdate.Invoke(debug->testGold, debug->testGold, Currency::Gold);
    }
    if (debug->tutorialCompleted) data->TutorialData()->SetTutorialCompleted(true);
    if (debug->unlockAllParkingLevels) data->LevelSystemData()->SetUnlockedParkingLevelCount(99);
    if (debug->unlockAllDriftLevels) data->LevelSystemData()->SetUnlockedDriftLevelCount(19);
    // The top panel is refreshed by hand after the level changes; without a panel that step is
    // skipped.
    if (debug->setUserLevel) {
        data->SetUserLevel(debug->testUserLevel);
        ShowLevelOnTopPanel();
    }
    // Without a car catalogue no car is unlocked, and the other test values stay applied.
    if (debug->unlockAllCars)
        if (CarDatabase* catalogue = CarDatabase::Instance())
            for (const auto& car : catalogue->cars)
                SaveSystemExtensions::UnlockCar(data->Cars(), car.ResourcesName());
}

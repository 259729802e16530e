/*
 * Halts play when a parking or drift level is failed and offers to skip it. The in-game hub drives
 * it through separate events, one to open the screen and one per mode to set the reason, so the
 * reason text can change without the screen being opened again. Opening prepares the skip button
 * and the interstitial for the current mode and ends by stopping game time. Closing only hides the
 * content and leaves the time scale as it is.
 */
#include "UI/Windows/ParkingAndDriftFailScreen.h"

#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "UI/Windows/LevelInterstitialRule.h"
#include "UI/Windows/PauseScreen.h"
#include "Utilities/EnumTraits.h"
#include "Utilities/Extensions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
using GameMode = GameModeManager::GameMode;

// Without a language manager the key itself is returned, so the text still shows something.
std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : key;
}
}  // namespace

void ParkingAndDriftFailScreen::ChangeFailReasonText(const std::string& reason) {
    if (failReasonText) failReasonText->SetText(Localized("reason") + ": " + Localized(reason));
}

void ParkingAndDriftFailScreen::Open() {
    PauseScreen::CloseIfPaused();
    ScreenBase::Open();
    GameModeManager* modes = GameModeManager::Instance();
    // With no mode manager the price is worked out for index 0, and the skip button keeps its
    // state.
    const int levelIndex = modes ? modes->levelIndex : 0;
    if (skipLevelPriceText)
        skipLevelPriceText->SetText("-" + std::to_string(InGameScreenButtons::SkipLevelPrice(levelIndex)));
    // Skipping needs a level to go to, so the button depends on the next index in the current
    // mode's own map table: with 10 maps, index 8 can skip to 9, but index 9 cannot. Other modes
    // leave the button alone.
    if (modes && skipLevelButton) {
        if (modes->gameMode == GameMode::PARKING)
            skipLevelButton->SetInteractable(Extensions::HaveIndex(modes->parkingLevelMaps, levelIndex + 1));
        else if (modes->gameMode == GameMode::DRIFT)
            skipLevelButton->SetInteractable(Extensions::HaveIndex(modes->driftLevelMaps, levelIndex + 1));
    }
    if (modes && modes->gameMode == GameMode::DRIFT)
        LevelInterstitialRule::Apply(LevelInterstitialRule::Kind::Drift);
    if (modes && modes->gameMode == GameMode::PARKING)
        LevelInterstitialRule::Apply(LevelInterstitialRule::Kind::Parking);
    // Comes last, so whatever the calls above did to the time scale, the screen ends up with time
    // stopped.
    engine::Time::SetTimeScale(0);
}

void ParkingAndDriftFailScreen::Close() {
    // Missing content is logged with the scene, mode and map to help find the faulty setup; a name
    // that can't be resolved becomes empty text.
    if (!content) {
        GameModeManager* modes = GameModeManager::Instance();
        engine::Log::Error(
            "ParkingAndDriftFailScreen.content=null : " + SceneTypeName(SceneDeterminer::SceneType()) +
            " : " + std::string(modes ? EnumName(modes->gameMode).value_or("") : "") + " : " +
            std::string(modes ? EnumName(modes->map).value_or("") : ""));
        return;
    }
    // Content that is already hidden is left alone, so a repeated close does nothing.
    if (content->activeSelf()) ShowContent(false);
}

void ParkingAndDriftFailScreen::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openParkingAndDriftFailScreen.Add(this, [this] { Open(); });
    // Both modes' reason lists lead to the same method, and each has its own removal in
    // UnsubscribeInGameManager.
    inGameManager.parkingChangeFailReasonText.Add(
        this, [this](const std::string& reason) { ChangeFailReasonText(reason); });
    inGameManager.driftChangeFailReasonText.Add(
        this, [this](const std::string& reason) { ChangeFailReasonText(reason); });
}

void ParkingAndDriftFailScreen::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openParkingAndDriftFailScreen.Remove(this);
    inGameManager.parkingChangeFailReasonText.Remove(this);
    inGameManager.driftChangeFailReasonText.Remove(this);
}

void ParkingAndDriftFailScreen::SubscribeParkingAndDriftFailScreen(InGameScreenButtons& screenButtons) {
    screenButtons.closeFailScreen.Add(this, [this] { Close(); });
}

void ParkingAndDriftFailScreen::UnsubscribeParkingAndDriftFailScreen(InGameScreenButtons& screenButtons) {
    screenButtons.closeFailScreen.Remove(this);
}

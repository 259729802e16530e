/*
 * Presents a finished parking level: reward, time and experience appear row by row, and the
 * buttons come only after the last row has settled. The hub's event hands in the time text, Open
 * fills the title, and one tween sequence runs the rows and calls OnRevealed at its end. From
 * there the player can leave for the main menu, watch a video for an extra reward, or go on to the
 * next level, which first writes that level's data into the mode manager and then changes scene.
 */
#include "UI/Windows/ParkingLevelCompletedScreen.h"

#include "Core/CurrencyTransaction.h"
#include "Core/SceneLoader.h"
#include "Native/ADSManager.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Game/ParkingSensorManager.h"
#include "UI/Windows/CountingText.h"
#include "UI/Windows/LevelInterstitialRule.h"
#include "UI/Windows/PauseScreen.h"
#include "Utilities/Extensions.h"
#include "Utilities/NumberFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
namespace tween = engine::tween;
using GameMode = GameModeManager::GameMode;

std::string Localized(const std::string& key) {
    LanguageManager* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : key;
}

// Hidden, transparent and empty until the reveal builds.
void HideRow(const engine::Ref<engine::ui::CanvasGroup>& group) {
    if (!group) return;
    group->gameObject().SetActive(false);
    group->SetAlpha(0);
}

void Clear(const engine::Ref<engine::ui::Text>& text) {
    if (text) text->SetText("");
}
}  // namespace

// Level indexes count from zero and the title from one, so index 0 reads as level 1, which is also
// the result without a mode manager.
std::string ParkingLevelCompletedScreen::TitleLine() {
    GameModeManager* modes = GameModeManager::Instance();
    return Localized("completed") + ": " + Localized("level") + " " +
           std::to_string((modes ? modes->levelIndex : 0) + 1);
}

void ParkingLevelCompletedScreen::Open(const std::string& time) {
    PauseScreen::CloseIfPaused();
    ScreenBase::Open();
    if (levelNumberText) levelNumberText->SetText(TitleLine());
    OpeningAnimation(time);
}

void ParkingLevelCompletedScreen::OpeningAnimation(const std::string& time) {
    Clear(rewardText);
    Clear(timeText);
    Clear(expText);
    // The buttons are hidden along with the rows, but no row brings them back; OnRevealed does.
    for (auto* group : {&rewardGroup, &timeGroup, &expGroup, &buttonsGroup}) HideRow(*group);

    InGameManager* hub = InGameManager::Instance();
    // The figures come from the hub. With no reward the amount is formatted from 0 and the reward
    // image keeps its sprite.
    const auto reward = hub ? hub->levelReward : std::optional<Cost>{};
    const std::string amount = CurrencyTransaction::CurrencyAmountToString(reward ? reward->price : 0);
    if (reward && rewardImage)
        if (auto* currency = CurrencyTransaction::Instance()) currency->SetCurrencyUI(*rewardImage, *reward);
    const std::string exp = NumberFormat::EnUS().FormatGrouped(hub ? hub->levelEXPReward : 0);

    const float d = duration;
    const auto p = static_cast<float>(animPositionChange);
    // A reveal still running from an earlier opening is stopped first, so its steps and its
    // completion call don't mix with the new one.
    reveal_.Kill();
    reveal_ = tween::Sequence::Create();
    reveal_.SetTarget(*this);
    // One row: it fades in p above its place, then slides down while its figure counts up.
    auto row = [&](const engine::Ref<engine::ui::CanvasGroup>& group,
                   const engine::Ref<engine::ui::Text>& text, const std::string& finalText, float fadeAt) {
        // A row without a group adds nothing to the sequence, and the others still run.
        if (!group) return;
        group->gameObject().SetActive(true);
        auto& rect = engine::ui::RectTransform::Of(group->gameObject());
        // The resting place must be read before the shift. With y at 100 and p at 40, the row
        // starts at 140 and slides back to 100.
        const engine::Vector2 place = rect.anchoredPosition();
        rect.SetAnchoredPosition({place.x, place.y + p});
        // The fade sits at a fixed time, while the slide is appended at the sequence's current end
        // and the count joins the slide. With d = 1, the first row fades from 0 to 0.7 and slides
        // from 0.7 to 1.7; the second fades from 1 to 1.7 and slides until 2.7; the third ends at
        // 3.7. Each fade thus finishes just as the previous slide does. d has to be above 0.3 for
        // the fade to have a length.
        reveal_.Insert(fadeAt, tween::Fade(*group, 1, d - 0.3f).SetEase(tween::Ease::InOutQuad));
        reveal_.Append(tween::AnchorPosY(rect, place.y, d).SetEase(animEase));
        if (text) reveal_.Join(CountingText::Make(*text, finalText, d).SetEase(animEase));
    };
    row(rewardGroup, rewardText, amount, 0);
    row(timeGroup, timeText, time, d);
    row(expGroup, expText, exp, 2 * d);
    // The completion call tests this reference, so a screen destroyed during the reveal is left
    // alone.
    engine::Ref<ParkingLevelCompletedScreen> self(this);
    reveal_.OnComplete([self] {
        if (self) self->OnRevealed();
    });
}

// Runs once the last row has settled. The interstitial rule and the next-level button are dealt
// with while the buttons are still inactive, so the button already has its final state when it
// fades in.
void ParkingLevelCompletedScreen::OnRevealed() {
    GameModeManager* modes = GameModeManager::Instance();
    if (modes && modes->gameMode == GameMode::PARKING) {
        LevelInterstitialRule::Apply(LevelInterstitialRule::Kind::Parking);
        // The last level has nowhere to go on to.
        if (nextLevelButton && !Extensions::HaveIndex(modes->parkingLevelMaps, modes->levelIndex + 1))
            nextLevelButton->SetInteractable(false);
    }
    if (!buttonsGroup) return;
    buttonsGroup->gameObject().SetActive(true);
    tween::Fade(*buttonsGroup, 1, duration + 0.3f).SetEase(tween::Ease::InOutQuad);
}

// Both ways out to another scene call this before loading, to end the vehicle's signal tweens and
// the parking sensor sounds. A missing hub, vehicle or sensor manager is skipped.
void ParkingLevelCompletedScreen::StopCarSounds() {
    InGameManager* hub = InGameManager::Instance();
    if (hub && hub->localVehicleBehaviour) hub->localVehicleBehaviour->DestroySignalTweens();
    if (auto* sensors = ParkingSensorManager::Instance()) sensors->DestroySounds();
}

void ParkingLevelCompletedScreen::OnClickMainMenuButton() {
    StopCarSounds();
    if (auto* loader = SceneLoader::Instance()) loader->ChangeScene(std::string("MainMenu"));
}

void ParkingLevelCompletedScreen::OnClickDoubleRewardButton() {
    ADSManager* ads = ADSManager::Instance();
    // One video at a time: the flag is set before the request and cleared in its callback, so
    // further clicks in between are ignored.
    if (!ads || videoPending_) return;
    videoPending_ = true;
    if (doubleRewardButton) doubleRewardButton->SetInteractable(false);
    engine::Ref<ParkingLevelCompletedScreen> self(this);
    ads->ShowRewarded([self](bool rewarded) {
        // The video may end after the screen is gone; then nothing below runs, the reward
        // included.
        if (!self) return;
        self->videoPending_ = false;
        // Only a video that gave no reward makes the button usable again. After a granted one it
        // stays disabled, so this opening pays the extra reward once.
        if (!rewarded) {
            if (self->doubleRewardButton) self->doubleRewardButton->SetInteractable(true);
            if (LanguageManager::Instance()) DialogSystem::Notify(Localized("couldNotGetReward"));
            return;
        }
        PluginCenter::Send(AnalyticsEvents::DoubleReward_LevelFinish);
        // The sum paid is the mode manager's level reward, while the figure on screen was read
        // from the hub.
        if (auto* modes = GameModeManager::Instance(); modes && modes->levelReward)
            CurrencyTransaction::Add(*modes->levelReward, true);
        if (auto* missions = DailyMissionsManager::Instance())
            missions->AddValue(DailyMissionsManager::MissionType::DoubleYourRewardByWatchingAVideo, 1);
    });
}

void ParkingLevelCompletedScreen::OnClickNextLevelButton() {
    GameModeManager* modes = GameModeManager::Instance();
    if (!modes) return;
    // From index 4 this moves to 5. Map, reward and experience are looked up with the new index,
    // not the stored one, which still names the finished level until SetLevelIndex.
    const int index = modes->levelIndex + 1;
    // Every table is read before anything is written.
    const GameModeManager::Map map = modes->GetParkingLevelMapAt(index);
    const Cost reward = modes->GetParkingLevelRewardAt(index);
    const int exp = modes->GetParkingLevelEXPRewardAt(index);
    modes->SetLevelIndex(index);
    modes->SetReward(reward);
    modes->SetExpReward(exp);
    modes->ChooseMap(map);
    StopCarSounds();
    // The scene is chosen from the map just read, and loading starts only after the mode manager
    // holds the new level's data.
    if (auto* loader = SceneLoader::Instance())
        loader->ChangeScene(InGameManager::GetNextSceneName(static_cast<int>(map)));
}

void ParkingLevelCompletedScreen::SubscribeInGameManager(InGameManager& inGameManager) {
    // The event carries the finished time as text, which becomes the figure the time row counts up
    // to.
    inGameManager.openParkingLevelCompletedScreen.Add(this, [this](const std::string& time) { Open(time); });
}

void ParkingLevelCompletedScreen::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openParkingLevelCompletedScreen.Remove(this);
}

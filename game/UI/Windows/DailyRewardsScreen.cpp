/*
 * Asks the server for the date at start, compares it with the date in the player's save and
 * derives the streak day, whether the reward is still open and whether the screen opens by itself.
 * Control runs from Start through CheckInternetAndDate to DailyCheck, which may start
 * TryToOpenDailyRewardsMenu. The saved day counter begins at 1 while tile positions begin at 0, so
 * position is counter minus one throughout. Both ways of claiming end in CollectReward, which
 * pays, marks the day as claimed and returns to the main screen.
 */
#include "UI/Windows/DailyRewardsScreen.h"

#include <chrono>
#include <cstdio>

#include "Core/CurrencyTransaction.h"
#include "Native/ADSManager.h"
#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DailyMissionsManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/RemoteConfigManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "SystemsAndManagers/SwitchTextWithLanguage.h"
#include "SystemsAndManagers/TimeModelForJson.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/DeviceClock.h"
#include "engine/ui/Text.h"

namespace {
using namespace std::chrono;

// A missing save system or login record counts as not logged in, just like the method None.
bool HasLoginMethod() {
    SaveSystem* save = SaveSystem::Instance();
    return save && save->loginInfo && save->loginInfo->loginMethod != LoginInfo::LoginMethod::None;
}

bool IsTutorialActive() {
    MainMenuTutorialManager* tutorial = MainMenuTutorialManager::Instance();
    return tutorial && tutorial->isTutorialActive;
}

std::string Localized(const std::string& key) {
    auto* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : "NAN";
}

std::shared_ptr<SaveSystemDataArchitecture::DailySystemsData> DailyData() {
    auto record = SaveSystem::PlayerData();
    return record ? record->DailySystemsData() : nullptr;
}

bool SeasonOn() {
    // The remote data is consulted only when its manager exists; until then the season counts as
    // off.
    return RemoteConfigManager::Exists() && RemoteData::Instance().RamadanEventActive();
}

// Pads with zeros, so 5 March 2024 becomes 2024-03-05, the form in which DailyCheck stores the
// date and reads it back.
std::string DateText(local_days day) {
    year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// Leaves the choice of a substitute for unreadable text to the caller.
std::optional<DateTime> ReadDate(const std::string& text) {
    auto read = TimeModelForJson::ReadDateTime(text);
    if (!read) return std::nullopt;
    return read->value;
}

void Play(ClipType clip) {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(clip);
}
}  // namespace

std::string DailyRewardsScreen::UrlDate() {
    return engine::Settings::GetString("dailyRewardsDateHost") + "/DUNVEX/DateTime.php";
}

void DailyRewardsScreen::Start() {
    const bool season = SeasonOn();
    for (auto& object : ramadanObjects)
        if (object) object->SetActive(season);
    for (auto& object : nonRamadanObjects)
        if (object) object->SetActive(!season);
    StartRoutine(CheckInternetAndDate(UrlDate()));
    // Stays off until CheckInternetAndDate has a date from the server.
    if (auto* panel = MainMenuTopPanel::Instance())
        if (panel->dailyRewardsButton) panel->dailyRewardsButton->SetInteractable(false);
}

// The address is taken by value because the coroutine outlives the call: a reference to the
// temporary from UrlDate would dangle after the first suspension.
engine::Routine DailyRewardsScreen::CheckInternetAndDate(std::string url) {
    engine::http::HttpRequest request =
        engine::http::HttpClient::Get(url, TimeModelForJson::RequestTimeOutSeconds());
    co_await request;
    std::optional<TimeModelForJson> reply = TimeModelForJson::FromReply(request.result());
    // Without a usable reply the day counter is not touched and the menu button stays disabled.
    if (!reply) {
        engine::Log::Error("NETWORK ERROR!");
        internetActive = false;
        co_return;
    }
    internetActive = true;
    DateTime today =
        DailyMissionsManager::TodayFromServerTime(*reply, AnalyticsEvents::RewardsDateUnreadable);
    // Dropping the time of day makes later differences count calendar days rather than 24-hour
    // spans.
    date = DateText(floor<days>(today));
    auto record = SaveSystem::PlayerData();
    // During the tutorial the button stays off, but the day check below still runs.
    if (record && record->TutorialData()->TutorialCompleted())
        if (auto* panel = MainMenuTopPanel::Instance())
            if (panel->dailyRewardsButton) panel->dailyRewardsButton->SetInteractable(true);
    // Has to follow the assignment of the date, which DailyCheck reads.
    DailyCheck();
}

void DailyRewardsScreen::DailyCheck() {
    auto daily = DailyData();
    if (!daily) {
        ArrangeDayUIs();
        return;
    }
    const std::optional<std::string>& stored = daily->OldPlayDateForRewards();
    // No stored date means a first visit: the streak begins at day 1 with its reward unclaimed.
    if (!stored || stored->empty()) {
        daily->SetOldPlayDateForRewards(date);
        daily->SetPlayedDayCountForRewards(1);
        daily->SetCollectedTodaysReward(false);
    } else {
        DateTime today = ReadDate(date).value_or(engine::DeviceClock::LocalNow());
        // An unreadable stored date is replaced by today, which gives a difference of 0 and so
        // leaves the streak as it is instead of resetting it.
        DateTime previous = ReadDate(*stored).value_or(today);
        // Stored 2024-02-28 and today 2024-02-29 give 1 and continue the streak; today 2024-03-01
        // gives 2 and restarts it.
        const auto d = duration_cast<days>(today - previous).count();  // truncated toward zero
        if (d == 1) {
            daily->SetPlayedDayCountForRewards(daily->PlayedDayCountForRewards() + 1);
            daily->SetCollectedTodaysReward(false);
        } else if (d >= 2) {
            daily->SetPlayedDayCountForRewards(1);
            daily->SetCollectedTodaysReward(false);
            StartRoutine(TryToOpenDailyRewardsMenu());
        } else {
            // Reached when the day is the same, or when the stored date lies ahead of today. The
            // counter stays, and the saved flag decides what the buttons look like.
            if (daily->CollectedTodaysReward()) {
                // Copied from the save before the routine below starts, because that routine reads
                // this field and does not look at the save.
                collectedTodaysReward = true;
                DisableClaimButton();
            } else {
                EnableClaimButton();
            }
            StartRoutine(TryToOpenDailyRewardsMenu());
        }
        // Becomes the reference for the next visit, whichever branch was taken.
        daily->SetOldPlayDateForRewards(DateText(floor<days>(today)));
    }
    // Comes before the counter is displayed because it may set a counter past the last tile back
    // to 1.
    ArrangeDayUIs();
    SetDayCountText(daily->PlayedDayCountForRewards());
}

engine::Routine DailyRewardsScreen::TryToOpenDailyRewardsMenu() {
    // Ends at once if the screen is already open or nobody is logged in, so no routine is left
    // waiting in those cases.
    if (isOpen || !HasLoginMethod()) co_return;
    while (true) {
        auto* screens = ScreenManager::Instance();
        // Waits for a calm moment: no screen transition, the main screen in front and no tutorial
        // running.
        if (!(screens && screens->screenTransitioning) && MainScreen::Instance()->isOpen &&
            !IsTutorialActive())
            break;
        co_await engine::NextFrame{};
    }
    // Tested again because the wait can last many frames, in which the reward may have been
    // claimed or the login may have changed.
    if (!collectedTodaysReward && HasLoginMethod()) Open();
}

void DailyRewardsScreen::OnShow(const WindowData&) {
    ArrangeDayUIs();
}

void DailyRewardsScreen::OnClickBackButton() {
    Play(ClipType::Back);
    MainScreen::Instance()->Open();
}

void DailyRewardsScreen::ArrangeDayUIs() {
    for (auto& tile : dailyRewards)
        if (tile) tile->CheckAvailability();
    // The tiles are refreshed in any case, but the saved counter is corrected only when player
    // state may be written.
    if (!DailyMissionsManager::CanWritePlayerState()) return;
    auto daily = DailyData();
    if (!daily) return;
    const int position = daily->PlayedDayCountForRewards() - 1;
    // With seven tiles a counter of 8 gives position 7, one past the end, so the calendar starts
    // over at day 1.
    if (position < 0 || position >= static_cast<int>(dailyRewards.size()))
        daily->SetPlayedDayCountForRewards(1);
}

void DailyRewardsScreen::EnableClaimButton() {
    if (collectRewardsButton) {
        collectRewardsButton->SetInteractable(true);
        SetCollectCaption("claim");
    }
    if (doubleRewardsButton) doubleRewardsButton->SetInteractable(true);
}

void DailyRewardsScreen::DisableClaimButton() {
    if (collectRewardsButton) {
        collectRewardsButton->SetInteractable(false);
        SetCollectCaption("claimed");
    }
    // Locked together with the collect button, so that claiming in one way also closes the other.
    if (doubleRewardsButton) doubleRewardsButton->SetInteractable(false);
}

// Expects the collect button to exist; both callers check it first.
void DailyRewardsScreen::SetCollectCaption(const std::string& key) {
    auto* caption = collectRewardsButton->GetComponentInChildren<engine::ui::Text>(true);
    if (!caption) return;
    caption->SetText(Localized(key));
    // A caption that follows the language keeps the new key through a change of language.
    if (auto* follower = caption->GetComponent<SwitchTextWithLanguage>()) follower->id = key;
}

// Writes to the main menu's top panel, not to this screen.
void DailyRewardsScreen::SetDayCountText(int dayCount) {
    auto* panel = MainMenuTopPanel::Instance();
    if (panel && panel->dailyRewardsDayCountText)
        panel->dailyRewardsDayCountText->SetText(std::to_string(dayCount));
}

void DailyRewardsScreen::PutFrame(int index) {
    for (size_t i = 0; i < dailyRewards.size(); ++i)
        if (dailyRewards[i] && dailyRewards[i]->frame)
            dailyRewards[i]->frame->gameObject().SetActive(static_cast<int>(i) == index);
}

DailyRewardUI& DailyRewardsScreen::Tile(int index) {
    // The bounds are compared as signed numbers before the cast, since a negative index would turn
    // into a huge one. The message prefix is the same for every getter that comes through here.
    if (index < 0 || index >= static_cast<int>(dailyRewards.size()) ||
        !dailyRewards[static_cast<size_t>(index)])
        throw std::runtime_error("IsCarReward: " + std::to_string(index));
    return *dailyRewards[static_cast<size_t>(index)];
}

bool DailyRewardsScreen::IsCarReward(int index) {
    try {
        return Tile(index).Reward().RewardCurrency == RemoteData::DailyRewardDay::RewardType::Car;
    } catch (const std::exception&) {
        throw std::runtime_error("IsCarReward: " + std::to_string(index));
    }
}

std::string DailyRewardsScreen::GetCarRewardName(int index) {
    return Tile(index).Reward().CarName.value_or("");
}

Currency DailyRewardsScreen::GetRewardCurrency(int index) {
    // Whatever is not cash comes out as gold, a car included, so CollectReward asks IsCarReward
    // first.
    return Tile(index).Reward().RewardCurrency == RemoteData::DailyRewardDay::RewardType::Cash
               ? Currency::Money
               : Currency::Gold;
}

int DailyRewardsScreen::GetRewardAmount(int index) {
    return Tile(index).RewardAmount();
}

void DailyRewardsScreen::CollectReward(bool isDoubleRewarded) {
    auto daily = DailyData();
    int position = daily ? daily->PlayedDayCountForRewards() - 1 : 0;
    // Repeats the correction of ArrangeDayUIs, which may have been barred from writing. If there
    // are no tiles at all, reading position 0 below still throws.
    if (position < 0 || position >= static_cast<int>(dailyRewards.size())) {
        if (daily) daily->SetPlayedDayCountForRewards(1);
        position = 0;
    }
    if (IsCarReward(position)) {
        if (auto data = SaveSystem::PlayerData())
            SaveSystemExtensions::UnlockCar(data->Cars(), GetCarRewardName(position));
    } else {
        int amount = GetRewardAmount(position);
        // A reward of 500 pays 1000 after the video. Cars take the other branch, where doubling
        // has no effect.
        if (isDoubleRewarded) amount *= 2;
        CurrencyTransaction::Add(amount, GetRewardCurrency(position));
    }
    DisableClaimButton();
    // The saved flag is for the next visit's DailyCheck; the field below keeps a still waiting
    // TryToOpenDailyRewardsMenu from opening the screen again.
    if (daily) daily->SetCollectedTodaysReward(true);
    collectedTodaysReward = true;
    if (auto* missions = DailyMissionsManager::Instance())
        missions->AddValue(DailyMissionsManager::MissionType::CollectDailyReward, 1);
    MainScreen::Instance()->Open();
    Play(ClipType::GoldMoneyEarn);
}

void DailyRewardsScreen::OnClickDoubleReward() {
    // The result can arrive long after the click, so the callback holds a handle and tests it
    // before touching the screen.
    engine::Ref<DailyRewardsScreen> self(this);
    auto onResult = [self](bool isRewarded) {
        if (!self) return;
        if (!isRewarded) {
            DialogSystem::Notify(Localized("couldNotGetReward"));
            return;
        }
        PluginCenter::Send(AnalyticsEvents::DoubleReward_DailyRewards);
        self->CollectReward(true);
        // Counts for the video mission, in addition to the daily reward mission that CollectReward
        // has already advanced.
        if (auto* missions = DailyMissionsManager::Instance())
            missions->AddValue(DailyMissionsManager::MissionType::DoubleYourRewardByWatchingAVideo, 1);
    };
    // Without an ads manager the player gets the same notice as after a video that earned nothing.
    if (auto* ads = ADSManager::Instance())
        ads->ShowRewarded(onResult);
    else
        onResult(false);
}

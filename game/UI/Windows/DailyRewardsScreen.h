#pragma once
#include <string>
#include <vector>

#include "Core/Currency.h"
#include "DailyRewards/DailyRewardUI.h"
#include "UI/Windows/ScreenFadeAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

// The calendar of daily rewards for consecutive days of play. Each main-menu visit asks the server
// for its date and moves the day counter: one day later it advances, two or more days later it
// starts again at day 1. Today's tile is claimed once, doubled through a rewarded video and doubled
// again during the seasonal event.
class DailyRewardsScreen : public ScreenFadeAnimation<DailyRewardsScreen> {
public:
    // Authored.
    engine::Ref<engine::GameObject> dailyRewardsParent;
    // The tiles in day order.
    std::vector<engine::Ref<DailyRewardUI>> dailyRewards;
    // Claims once; its caption is a text child.
    engine::Ref<engine::ui::Button> collectRewardsButton;
    engine::Ref<engine::ui::Button> doubleRewardsButton;
    engine::ui::SpriteHandle goldSprite, cashSprite;
    engine::Color goldColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    engine::Color cashColor{0, 1, 0, 1};
    engine::Color normalTextColor{0, 0, 0, 1};
    std::vector<engine::Ref<engine::GameObject>> ramadanObjects, nonRamadanObjects;

    // This visit knows that today's reward is claimed.
    bool collectedTodaysReward = false;
    // The server date arrived at this visit.
    bool internetActive = false;
    // This visit's server-based date, "yyyy-MM-dd".
    std::string date;

    // The setting "dailyRewardsDateHost" followed by "/DUNVEX/DateTime.php".
    static std::string UrlDate();

    void OnShow(const WindowData& data) override;
    void OnClickBackButton() override;
    void OnClosedAfterAnimation() override {}

    // Claims today's tile; the collect button claims without doubling.
    void CollectReward(bool isDoubleRewarded);
    // The double button: claims doubled after an earned rewarded video.
    void OnClickDoubleReward();
    // Moves the day counter once the date has arrived.
    void DailyCheck();
    // Refreshes every tile and starts the counter again when it is past the last tile.
    void ArrangeDayUIs();
    void EnableClaimButton();
    void DisableClaimButton();
    void SetDayCountText(int dayCount);
    // Frames the tile at that position only; -1 frames none.
    void PutFrame(int index);
    // Read the tile at a position; fail with "IsCarReward: " and the position when it cannot be read.
    bool IsCarReward(int index);
    std::string GetCarRewardName(int index);
    Currency GetRewardCurrency(int index);
    int GetRewardAmount(int index);

    engine::Routine CheckInternetAndDate(std::string url);
    engine::Routine TryToOpenDailyRewardsMenu();

    void Start() override;

private:
    // The collect button's caption: the key's text in the player's language.
    void SetCollectCaption(const std::string& key);
    DailyRewardUI& Tile(int index);
};

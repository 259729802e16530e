#pragma once
#include <optional>

#include "SystemsAndManagers/RemoteData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DailyRewardsScreen;

// One day's tile of the daily rewards calendar. Its day is the number in its object's name ("Day 7").
class DailyRewardUI : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Text> dayNumberText;
    engine::Ref<engine::ui::Text> rewardAmountText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    // Marks today's tile.
    engine::Ref<engine::ui::Image> frame;
    engine::Ref<DailyRewardsScreen> dailyRewardsScreen;
    // The tile's position among its siblings.
    int dayIndex = 0;

    // The calendar's entry for the tile's day; fails when the table has none.
    const RemoteData::DailyRewardDay& Reward();
    // The entry's amount, doubled while the seasonal popup is in the scene and the season is on.
    int RewardAmount();

    // Names the tile after its position and shows the day, the amount and the reward's icon.
    void SetReferences();
    // Dims past days, brightens coming ones and frames today's unless it was claimed.
    void CheckAvailability();

    void Start() override;

private:
    int Day();
    std::optional<int> day;
};

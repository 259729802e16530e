#pragma once
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Car/CarInfo.h"
#include "Core/Cost.h"
#include "UI/Windows/PopupBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The Easter egg game of the main menu: three eggs are shuffled, the player stops them, and the
// egg in the middle gives one prize (a car, Money or Gold), once.
class EasterPopup : public PopupBase<EasterPopup> {
public:
    static constexpr const char* PreferencesKey = "ShowedEasterPopup";
    // Horizontal anchored positions of the three places.
    static constexpr float RightEggPosition = 315;
    static constexpr float CenterEggPosition = 0;
    static constexpr float LeftEggPosition = -315;

    struct Egg {
        engine::Ref<engine::ui::RectTransform> rectTransform;
        engine::Ref<engine::ui::Image> eggImage;
    };
    // A whole-number range, x included and y excluded.
    struct Range {
        int x = 0;
        int y = 0;
    };
    enum class Prize : int { Car = 0, Cash = 1, Gold = 2 };

    engine::Ref<engine::ui::Image> flashImage;
    engine::Ref<engine::GameObject> eastersPanel;
    engine::Ref<engine::GameObject> rewardsPanel;
    // The three eggs, and the same eggs by place: left, centre, right.
    std::vector<Egg> eggs;
    std::vector<Egg> eggsOrders;
    // Prize weights; they must total exactly 100.
    float giveCarChances = 10;
    float giveCashChances = 60;
    float giveGoldChances = 30;
    std::vector<std::shared_ptr<const CarInfo>> giveableCars;
    // Money is cut down to a multiple of 10000 and Gold to a multiple of 10.
    Range cashLimit{1000, 2000};
    Range goldLimit{100, 200};
    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Text> rewardValueText;
    engine::Color eggSelectedColor{1, 1, 1, 1};
    engine::Color eggNonSelectedColor{0.5660378f, 0.5660378f, 0.5660378f, 1};

    // Game time at the first swap; -1 before.
    float eggAnimationStartTime = -1;
    bool lastEggMotionIsLeft = false;
    int sameMotionCount = 0;
    // The player asked to stop; the shuffle has ended.
    bool eggSelected = false;
    bool eggAnimationCompleted = false;
    bool giveCurrency = false;
    std::optional<std::string> carToGive;
    std::optional<Cost> currencyToGive;

    // The season is off, or the prize was drawn.
    static bool ShowedBefore();
    // Opens the popup when the season is on, the prize was not drawn and the tutorial is done;
    // waits for the remote configuration.
    void ShowIfItsTime();
    // Stops the shuffle after the running swap, once it has run for 1.7 s.
    void OnClickSelectEggButton();
    // The prize was paid when it was drawn: this only closes.
    void OnClickClaimButton();
    // Draws the prize, marks the popup, shows the prize and pays it.
    void DrawPrize();

    void OnShow(const WindowData& data) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine ShuffleIE();
    engine::Routine SelectCenterEggIE();
    // A direction with equal chance, never more than three times in a row the same way.
    bool DrawDirection();
    // Shakes the anchored position around where it is, fading out, and ends there.
    void ShakeAnchorPos(engine::ui::RectTransform& rect, float duration, float strength, int vibrato,
                        float randomness);
    void StyleEggsByPlace();
    int DrawFrom(Range range, int step, const char* what);

    std::mt19937 random_{std::random_device{}()};
    engine::RoutineHandle shuffle_;
};

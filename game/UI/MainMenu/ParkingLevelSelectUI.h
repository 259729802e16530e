#pragma once
#include <functional>

#include "Core/Cost.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "Utilities/SingletonComponent.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

// The info panel of a parking level (reward, experience, map and the play button), opened beside
// the pressed level button.
class ParkingLevelSelectUI : public SingletonComponent<ParkingLevelSelectUI> {
public:
    engine::Ref<engine::ui::Text> rewardAmountText;
    engine::Ref<engine::ui::Image> rewardCurrencyImage;
    engine::Ref<engine::ui::Text> expReward;
    engine::Ref<engine::ui::Text> mapName;
    engine::Ref<engine::ui::Image> mapImage;
    engine::Ref<engine::ui::Button> playButton;
    engine::Color cityColor{0, 1, 1, 1};
    engine::Color mountainColor{0, 0, 0, 1};
    engine::ui::SpriteHandle citySprite;
    engine::ui::SpriteHandle mountainSprite;
    // The panel opens a screen width divided by this beside the button.
    float divider = 10;
    // Fades the panel and blocks input behind it while it shows.
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    void OpenLevelInfoPanel(int levelIndex, GameModeManager::Map map, const Cost& reward, int expReward,
                            std::function<void()> action, engine::ui::RectTransform& buttonTransform);
    void CloseInfoPanel();
    // To the right of the button, to its left for the last two levels.
    engine::Vector2 PanelOffset(int levelIndex) const;
    bool IsShown() const;

    void Awake() override;

private:
    engine::tween::Tween fade_;
};

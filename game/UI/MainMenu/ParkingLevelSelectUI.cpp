/*
 * Fills and fades one info panel that all callers share through its singleton instance. Opening
 * places it beside the pressed button, writes the level's data and binds the play button to the
 * caller's action. Closing turns input off first and then fades out, so the canvas group's raycast
 * flag, not its alpha, tells whether the panel counts as shown.
 */
#include "UI/MainMenu/ParkingLevelSelectUI.h"

#include <string>

#include "Core/CurrencyTransaction.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kFadeSeconds = 0.2f;
}  // namespace

void ParkingLevelSelectUI::Awake() {
    SetInstance();
}

engine::Vector2 ParkingLevelSelectUI::PanelOffset(int levelIndex) const {
    // On a screen 1920 wide with a divider of 10, the panel moves 192 to the right, or 192 to the
    // left for indices 98 and 99.
    const float x = static_cast<float>(engine::Screen::width()) / divider;
    return {levelIndex == 98 || levelIndex == 99 ? -x : x, 0};
}

bool ParkingLevelSelectUI::IsShown() const {
    // False as soon as closing begins, even while the panel is still fading out.
    return canvasGroup && canvasGroup->blocksRaycasts();
}

void ParkingLevelSelectUI::OpenLevelInfoPanel(int levelIndex, GameModeManager::Map map, const Cost& reward,
                                              int exp, std::function<void()> action,
                                              engine::ui::RectTransform& buttonTransform) {
    MenuHelpers::Play(ClipType::PopupOpen);
    // The panel sits beside the button, in the same parent as the level buttons.
    auto& panel = engine::ui::RectTransform::Of(gameObject());
    panel.SetAnchoredPosition(buttonTransform.anchoredPosition() + PanelOffset(levelIndex));
    // Moves the panel behind its siblings in order, so that it is drawn over the level buttons.
    transform().SetAsLastSibling();
    if (canvasGroup) {
        // Each opening fades in from 0, also when the panel was already showing another level. The
        // old fade is killed so that a closing one cannot pull the alpha back down.
        canvasGroup->SetAlpha(0);
        canvasGroup->SetInteractable(true);
        canvasGroup->SetBlocksRaycasts(true);
        fade_.Kill();
        fade_ = engine::tween::Fade(*canvasGroup, 1, kFadeSeconds).SetEase(engine::tween::Ease::Linear);
    }
    if (rewardAmountText && rewardCurrencyImage)
        if (auto* transaction = CurrencyTransaction::Instance())
            transaction->SetCurrencyUI(*rewardAmountText, *rewardCurrencyImage, reward);
    if (expReward) expReward->SetText(std::to_string(exp));
    const bool city = map == GameModeManager::Map::CITY;
    // A race-track level is named as such; it is drawn as the mountain's.
    const char* mapKey = city ? "city" : map == GameModeManager::Map::RACETRACK ? "racetrack" : "mountain";
    if (mapName) mapName->SetText(MenuHelpers::Localized(mapKey));
    if (mapImage) mapImage->SetSprite(city ? citySprite : mountainSprite);
    if (playButton) {
        if (auto* graphic = playButton->targetGraphic()) graphic->SetColor(city ? cityColor : mountainColor);
        // The panel is reused for every level, so without this a press would also run the actions
        // of levels opened earlier.
        playButton->onClick.RemoveAllListeners();
        playButton->onClick.AddListener([action = std::move(action)] {
            if (action) action();
            MenuHelpers::Play(ClipType::Forward);
        });
    }
}

void ParkingLevelSelectUI::CloseInfoPanel() {
    // Without a canvas group there is nothing to fade or block, and the panel stays as it is.
    if (!canvasGroup) return;
    canvasGroup->SetInteractable(false);
    canvasGroup->SetBlocksRaycasts(false);
    fade_.Kill();
    fade_ = engine::tween::Fade(*canvasGroup, 0, kFadeSeconds).SetEase(engine::tween::Ease::Linear);
}

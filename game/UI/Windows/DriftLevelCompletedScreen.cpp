/*
 * Shows the result of a drift level as one timed sequence: score, reward, time and experience,
 * then the buttons. Open blanks the texts, hides the panels, formats the figures and builds the
 * sequence, whose completion calls OnRevealed. That step applies the interstitial rule, settles
 * the next-level button and fades the buttons in. The in-game manager triggers Open through a
 * subscription keyed by this screen.
 */
#include "UI/Windows/DriftLevelCompletedScreen.h"

#include "Core/CurrencyTransaction.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Windows/CountingText.h"
#include "UI/Windows/LevelInterstitialRule.h"
#include "UI/Windows/ParkingLevelCompletedScreen.h"
#include "UI/Windows/PauseScreen.h"
#include "Utilities/Extensions.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {
namespace tween = engine::tween;

// Null when the panel or its canvas group is missing; callers then leave out the fade.
engine::ui::CanvasGroup* GroupOf(const engine::Ref<engine::Transform>& panel) {
    return panel ? panel->gameObject().GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

void HidePanel(const engine::Ref<engine::Transform>& panel) {
    if (!panel) return;
    panel->gameObject().SetActive(false);
    // The fades run towards 1, so without this reset a reopened screen would show its rows at full
    // strength straight away.
    if (auto* group = GroupOf(panel)) group->SetAlpha(0);
}
}  // namespace

void DriftLevelCompletedScreen::Open(int finalScore, const std::string& time) {
    PauseScreen::CloseIfPaused();
    ScreenBase::Open();
    ShowContent(true);
    if (levelNumberText) levelNumberText->SetText(ParkingLevelCompletedScreen::TitleLine());
    for (auto* text : {&rewardText, &timeText, &expText, &scoreText})
        if (*text) (*text)->SetText("");
    for (auto* panel : {&scorePanel, &rewardPanel, &timePanel, &expPanel, &buttonsParent}) HidePanel(*panel);

    GameModeManager* modes = GameModeManager::Instance();
    // The conditional produces a copy, which the reference keeps alive until Open ends; later
    // changes to the manager's reward do not reach it.
    const auto& reward = modes ? modes->levelReward : std::optional<Cost>{};
    const NumberFormat& format = NumberFormat::EnUS();
    const std::string score = format.FormatGrouped(finalScore);
    const std::string amount = format.FormatGrouped(reward ? reward->price : 0);
    if (reward && rewardCurrencyImage)
        if (auto* currency = CurrencyTransaction::Instance())
            currency->SetCurrencyUI(*rewardCurrencyImage, *reward);
    const std::string exp = format.FormatGrouped(modes ? modes->levelExpReward : 0);

    const float d = duration;
    // Ends the reveal of an earlier opening, so that two sequences do not drive the same panels.
    reveal_.Kill();
    reveal_ = tween::Sequence::Create();
    reveal_.SetTarget(*this);
    // Row n fades in from nd and counts its figure from (n + 1)d - 0.3.
    auto row = [&](const engine::Ref<engine::Transform>& panel, const engine::Ref<engine::ui::Text>& text,
                   const std::string& finalText, int n) {
        // A missing panel leaves its time slot empty; the other rows keep their times because n is
        // passed in.
        if (!panel) return;
        panel->gameObject().SetActive(true);
        // With d = 0.75, row 1 fades from 0.75 to 1.2 and starts counting at 1.2, just as its fade
        // ends. The duration must stay above 0.3 or the fade would have no length.
        if (auto* group = GroupOf(panel))
            reveal_.Insert(n * d, tween::Fade(*group, 1, d - 0.3f).SetEase(tween::Ease::InOutQuad));
        if (text)
            reveal_.Insert((n + 1) * d - 0.3f, CountingText::Make(*text, finalText, d).SetEase(animEase));
    };
    row(scorePanel, scoreText, score, 0);
    row(rewardPanel, rewardText, amount, 1);
    row(timePanel, timeText, time, 2);
    row(expPanel, expText, exp, 3);
    engine::Ref<DriftLevelCompletedScreen> self(this);
    reveal_.OnComplete([self] {
        if (self) self->OnRevealed();
    });
}

void DriftLevelCompletedScreen::OnRevealed() {
    LevelInterstitialRule::Apply(LevelInterstitialRule::Kind::Drift);
    GameModeManager* modes = GameModeManager::Instance();
    // On the last of ten maps the index is 9, index 10 does not exist, and the button is switched
    // off.
    if (nextLevelButton && modes && !Extensions::HaveIndex(modes->driftLevelMaps, modes->levelIndex + 1))
        nextLevelButton->SetInteractable(false);
    if (!buttonsParent) return;
    buttonsParent->gameObject().SetActive(true);
    // This fade is not part of the reveal sequence; it lasts 1.05 seconds with the default
    // duration.
    if (auto* group = GroupOf(buttonsParent))
        tween::Fade(*group, 1, duration + 0.3f).SetEase(tween::Ease::InOutQuad);
}

void DriftLevelCompletedScreen::Close() {
    ShowContent(false);
}

void DriftLevelCompletedScreen::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openDriftLevelCompletedScreen.Add(
        this, [this](int finalScore, const std::string& time) { Open(finalScore, time); });
}

void DriftLevelCompletedScreen::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.openDriftLevelCompletedScreen.Remove(this);
}

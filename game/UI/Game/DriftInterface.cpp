/*
 * Shows the drift level's clock, combo and total, all pushed in by the drift manager's lists,
 * while the hub's lists open and close the content. It keeps no score of its own: each handler
 * formats the values it is given and writes them to the texts. Unset references are skipped.
 */
#include "UI/Game/DriftInterface.h"

#include <cmath>

#include "Game/DriftManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "Utilities/NumberFormat.h"

namespace {
// Rounds up, so any score above zero shows at least "1": 0.2 becomes "1" and 1234.2 becomes
// "1,235".
std::string Points(float points) {
    return NumberFormat::EnUS().FormatGrouped(static_cast<long long>(std::ceil(points)));
}
}  // namespace

void DriftInterface::Open(int scoreGoal) {
    InGameInterfaceBase::Open();
    ShowContent(true);
    // No combo is running when the level opens; DisplayCurrentScore brings the display back at the
    // first points above zero.
    if (currentScoreDisplayer) currentScoreDisplayer->SetActive(false);
    if (ScoreGoalText) ScoreGoalText->SetText(std::to_string(scoreGoal));
}

void DriftInterface::Close() {
    ShowContent(false);
}

void DriftInterface::DisplayCurrentScore(float currentPoint, const std::string& multiplier) {
    if (currentScoreDisplayer) currentScoreDisplayer->SetActive(currentPoint > 0);
    if (currentPointText) currentPointText->SetText(Points(currentPoint));
    if (multiplierDisplayer) multiplierDisplayer->SetActive(!multiplier.empty());
    // An empty multiplier leaves the old text in place, which goes unseen because its displayer
    // has just been hidden.
    if (!multiplier.empty() && multiplierText) multiplierText->SetText(multiplier);
}

// The colour is decided on the raw values and not on the rounded text. With a goal of 1000, a
// total of 999.5 shows "1,000" but does not turn green, while 1000.2 shows "1,001" and does.
void DriftInterface::OnTotalPointChanged(float totalPoint, float scoreGoal) {
    if (!totalPointText) return;
    totalPointText->SetText(Points(totalPoint));
    // Green only above the goal: a finish at the goal itself fails.
    if (totalPoint > scoreGoal) totalPointText->SetColor(kGreen);
}

void DriftInterface::ChangeTimeText(bool isLastFiveSeconds, const std::string& time) {
    if (!timerText) return;
    timerText->SetText(time);
    // Set on every call, so the text returns to white when a new clock follows one that ended in
    // red.
    timerText->SetColor(isLastFiveSeconds ? kRed : kWhite);
}

void DriftInterface::SubscribeDriftManager(DriftManager& driftManager) {
    driftManager.changeTimerText.Add(
        this, [this](bool last, const std::string& time) { ChangeTimeText(last, time); });
    driftManager.changeTotalPointText.Add(
        this, [this](float total, float goal) { OnTotalPointChanged(total, goal); });
    driftManager.changeDriftText.Add(this, [this](float points, const std::string& multiplier) {
        DisplayCurrentScore(points, multiplier);
    });
}

void DriftInterface::UnsubscribeDriftManager(DriftManager& driftManager) {
    driftManager.changeTimerText.Remove(this);
    driftManager.changeTotalPointText.Remove(this);
    driftManager.changeDriftText.Remove(this);
}

void DriftInterface::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.showDriftInterface.Add(this, [this](int goal) { Open(goal); });
    inGameManager.closeDriftInterface.Add(this, [this] { Close(); });
}

void DriftInterface::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.showDriftInterface.Remove(this);
    inGameManager.closeDriftInterface.Remove(this);
}

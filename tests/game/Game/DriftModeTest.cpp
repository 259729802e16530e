#include <gtest/gtest.h>

#include <cmath>

#include "Game/DriftLevel.h"
#include "Game/DriftManager.h"
#include "Game/LevelTemplates.h"
#include "UI/Game/DriftInterface.h"
#include "engine/core/Time.h"
#include "game/Game/Autopilot.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// A drift level of the generated content, played from the menus.
struct DriftGame {
    MapGame game;
    bool started = false;

    explicit DriftGame(int levelIndex) {
        LevelTemplates::Register();  // the real levels, not the hub tests' stand-ins
        started = game.Play(GameMode::DRIFT, Map::RACETRACK, levelIndex);
    }
    DriftManager& drift() { return *DriftManager::Instance(); }
    DriftInterface& hud() { return *DriftInterface::Instance(); }
    Autopilot Driver() { return Autopilot(*MobileDriveButtons::Instance(), *game.car()); }
    engine::Vector3 Finish() { return drift().spawnedLevel->finishPoint->transform().position(); }
};

// Drives down the start straight throwing the car into slides, one side after the other, until
// the points are in, then on to the finish. Returns whether the finish was reached.
bool DriftToTheFinish(DriftGame& g, Autopilot& driver, float points, float seconds) {
    const engine::Vector3 finish = g.Finish();
    float kickUntil = -1, settleUntil = 0;
    // A kick: full lock for 1 s with the handbrake pulled for the first 0.6 s, from 75 km/h.
    const float hb = 0.6f, total = 1.0f, fast = 75;
    int side = 1;
    return g.game.world.RunUntil(
        [&] {
            const float now = engine::Time::time();
            const engine::Vector3 at = g.game.car()->transform().position();
            const bool enough = g.drift().totalDriftPoint + g.drift().currentDriftPoint > points;
            const engine::Vector3 ahead{std::min(at.x + 25, finish.x + 30), at.y, finish.z};
            if (g.drift().OutcomeDecided()) return true;
            if (now < kickUntil) {
                driver.Steer(static_cast<float>(side));
                driver.Handbrake(total - (kickUntil - now) < hb);
                driver.Gas(true);
                return false;
            }
            driver.Handbrake(false);
            driver.SteerTowards(ahead, 3);
            driver.KeepSpeed(fast + 10);
            if (!enough && now > settleUntil && driver.speed() > fast && std::fabs(at.z - finish.z) < 4) {
                kickUntil = now + total;
                settleUntil = now + 3.0f;
                side = -side;
            }
            return false;
        },
        seconds);
}

TEST(DriftMode, TheAutopilotDriftsThroughLevel1ToTheFinishWithAScore) {
    DriftGame g(0);
    ASSERT_TRUE(g.started);
    ASSERT_TRUE(g.drift().spawnedLevel);
    EXPECT_EQ(g.drift().scoreGoal, 600);
    EXPECT_EQ(g.drift().GetTotalTime(), 60);
    EXPECT_TRUE(g.hud().content->activeSelf());
    EXPECT_EQ(g.hud().ScoreGoalText->text(), "600");
    EXPECT_FALSE(g.hud().currentScoreDisplayer->activeSelf());
    // The interface follows the combo while the car slides.
    bool comboShown = false;
    g.drift().changeDriftText.Add(g.game.recorder, [&](float points, const std::string&) {
        comboShown = comboShown || (points > 0 && g.hud().currentScoreDisplayer->activeSelf());
    });
    Autopilot driver = g.Driver();
    ASSERT_TRUE(DriftToTheFinish(g, driver, 900, 55));
    EXPECT_TRUE(comboShown);
    EXPECT_TRUE(g.drift().stopTimer);
    g.game.world.RunFor(2);
    ASSERT_EQ(g.game.recorder->scores.size(), 2u) << "the goal, then the final score";
    EXPECT_GT(g.game.recorder->scores[1], 600);
    EXPECT_EQ(g.game.recorder->scores[1], static_cast<int>(g.drift().totalDriftPoint));
    EXPECT_TRUE(g.game.recorder->reasons.empty());
    EXPECT_EQ(g.game.data()->LevelSystemData()->UnlockedDriftLevelCount(), 1);
    EXPECT_EQ(g.game.recorder->Count("closeDriftInterface"), 1);
    // The finish again neither pays nor ends the level a second time.
    g.drift().OnReachedFinish();
    g.game.world.RunFor(2);
    EXPECT_EQ(g.game.recorder->scores.size(), 2u);
}

TEST(DriftMode, AFinishAtTheGoalItselfFailsAndOnePointMoreSucceeds) {
    for (float total : {600.0f, 601.0f}) {
        DriftGame g(0);
        ASSERT_TRUE(g.started);
        g.drift().totalDriftPoint = total;
        g.drift().OnReachedFinish();
        g.game.world.RunFor(2);
        if (total > 600) {
            EXPECT_TRUE(g.game.recorder->reasons.empty());
            EXPECT_EQ(g.game.recorder->scores.back(), 601);
        } else {
            EXPECT_EQ(g.game.recorder->reasons, std::vector<std::string>{"scoreFailed"});
        }
    }
}

TEST(DriftMode, RunningOutOfTimeFailsOnceAndEachContinueGivesThirtySecondsMore) {
    DriftGame g(0);
    ASSERT_TRUE(g.started);
    DriftInterface& hud = g.hud();
    ASSERT_TRUE(g.game.world.RunUntil([&] { return g.drift().TimeLeft() < 45; }, 20));
    EXPECT_EQ(hud.timerText->text(), "00:45");
    EXPECT_EQ(hud.timerText->color(), DriftInterface::kWhite);
    ASSERT_TRUE(g.game.world.RunUntil([&] { return !g.game.recorder->reasons.empty(); }, 50));
    EXPECT_EQ(g.game.recorder->reasons, std::vector<std::string>{"timeFinished"});
    // The last five seconds were red, and the text stays at the last one shown (under half a second
    // left reads 00:00).
    EXPECT_EQ(hud.timerText->text(), "00:00");
    EXPECT_EQ(hud.timerText->color(), DriftInterface::kRed);
    EXPECT_TRUE(g.drift().isGameOver);
    // The fail screen stops the game: its seconds do not count.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const float atFail = g.drift().TimeLeft();
    g.game.world.RunFor(3);
    EXPECT_EQ(g.game.recorder->reasons.size(), 1u);
    EXPECT_FLOAT_EQ(g.drift().TimeLeft(), atFail);

    // The continue: 30 s on the clock, which runs again with the game.
    g.drift().SetTotalTime(DriftManager::kContinueTime);
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(g.drift().isGameOver);
    g.game.world.RunFor(1);
    EXPECT_NEAR(g.drift().TimeLeft(), atFail + 30 - 1, 0.1f);
    EXPECT_EQ(hud.timerText->color(), DriftInterface::kWhite);
    // A second continue gives another 30 s.
    g.drift().SetTotalTime(DriftManager::kContinueTime);
    EXPECT_NEAR(g.drift().TimeLeft(), atFail + 60 - 1, 0.1f);
    EXPECT_FALSE(g.drift().OutcomeDecided()) << "a later time-out fails the level again";
}

TEST(DriftMode, TheTotalTurnsGreenOnlyAboveTheGoal) {
    DriftGame g(0);
    ASSERT_TRUE(g.started);
    DriftInterface& hud = g.hud();
    const engine::Color before = hud.totalPointText->color();
    hud.OnTotalPointChanged(600, 600);
    EXPECT_EQ(hud.totalPointText->text(), "600");
    EXPECT_EQ(hud.totalPointText->color(), before);
    hud.OnTotalPointChanged(1250.2f, 600);
    EXPECT_EQ(hud.totalPointText->text(), "1,251");
    EXPECT_EQ(hud.totalPointText->color(), DriftInterface::kGreen);
    hud.DisplayCurrentScore(7.2f, "x2.5");
    EXPECT_EQ(hud.currentPointText->text(), "08");
    EXPECT_TRUE(hud.currentScoreDisplayer->activeSelf());
    EXPECT_EQ(hud.multiplierText->text(), "x2.5");
    hud.DisplayCurrentScore(0, "");
    EXPECT_FALSE(hud.currentScoreDisplayer->activeSelf());
}

}  // namespace

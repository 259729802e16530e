#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Car/ParkingSensorInfo.h"
#include "UI/Game/ParkingSensorManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;

// The city's Building_32 stands south of the street at z = 0; its north wall is at z = -20.54
// between x = 68 and x = 104.
constexpr float kWallZ = -20.54f;
constexpr float kWallX = 86;

struct ParkingSensors : MapGame {
    float loadedAt = -1;
    engine::Object loadWatch;  // owns the handler that notes when the map loaded

    ParkingSensors() {
        engine::SceneManager::sceneLoaded.Add(loadWatch, [this](engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.name().rfind("Map_", 0) == 0) loadedAt = engine::Time::time();
        });
    }
    ~ParkingSensors() { engine::SceneManager::sceneLoaded.Remove(loadWatch); }

    ParkingSensorManager& display() { return *ParkingSensorManager::Instance(); }
    ParkingSensorInfo& sensors() { return *car()->GetComponent<ParkingSensorInfo>(); }
    bool DisplayShown() { return display().parkingSensorObject->activeInHierarchy(); }

    static int Bars(const std::vector<engine::Ref<engine::GameObject>>& sector) {
        int lit = 0;
        for (const auto& bar : sector) lit += bar->activeSelf();
        return lit;
    }
    int FrontBars() { return Bars(display().topMiddleSensorImages); }

    // Puts the car on the street with its nose to the wall, its front sensors `distance` metres
    // from it, standing still.
    void FaceWall(float distance) {
        auto& body = *car()->Rigidbody();
        body.SetPosition({kWallX, car()->transform().position().y, kWallZ + distance});
        body.SetRotation(engine::Quaternion::Euler(0, 180, 0));
        body.SetVelocity({0, 0, 0});
        body.SetAngularVelocity({0, 0, 0});
        // The car's transform follows its body at the next physics step.
        world.Step(0.02f);
        world.Step(0.02f);
    }
    // How far the front sensors are from the wall now.
    float FrontDistance() { return sensors().topMiddle.raycastOriginTransform->position().z - kWallZ; }

    // The game times of the beeps since the test began.
    std::vector<long> BeepFrames() const {
        std::vector<long> frames;
        for (const auto& played : engine::audio::AudioDevice::History())
            if (played.clip == "ParkingSensorBeep") frames.push_back(played.frame);
        return frames;
    }
};

float Seconds(long frames) {
    return static_cast<float>(frames) * engine::testing::TestWorld::kFrame;
}
}  // namespace

TEST(ParkingSensors, ThreeLevelsAsTheCarDrivesTowardsAWallAndTheBeepsComeFaster) {
    ParkingSensors game;
    ASSERT_TRUE(game.Play(GameMode::PARKING, Map::CITY));
    ASSERT_TRUE(game.sensors().activeSystem);
    game.FaceWall(8);
    game.world.RunFor(2);  // past the quiet time after the load
    ASSERT_TRUE(game.DisplayShown());
    EXPECT_EQ(game.FrontBars(), 0);
    EXPECT_TRUE(game.BeepFrames().empty());

    // Roll slowly towards the wall; every sector but the front ones stays dark.
    auto& body = *game.car()->Rigidbody();
    struct Seen {
        float distance;
        int bars;
    };
    std::vector<Seen> seen;
    const long start = engine::Time::frameCount();
    while (game.FrontDistance() > 2.6f && engine::Time::frameCount() - start < 60 * 20) {
        body.SetVelocity({0, body.velocity().y, -1.2f});
        game.world.Step();
        seen.push_back({game.FrontDistance(), game.FrontBars()});
        ASSERT_EQ(ParkingSensors::Bars(game.display().bottomMiddleSensorImages), 0);
        ASSERT_EQ(ParkingSensors::Bars(game.display().bottomLeftSensorImages), 0);
    }
    ASSERT_LE(game.FrontDistance(), 2.6f) << "the car did not reach the wall";
    for (const Seen& s : seen) {
        // A frame's move (2 cm) on each side of a boundary may fall either way.
        int expected = -1;
        if (s.distance > 5.12f) expected = 0;
        if (s.distance < 5.08f && s.distance > 4.32f) expected = 1;
        if (s.distance < 4.28f && s.distance > 3.47f) expected = 2;
        if (s.distance < 3.43f) expected = 3;
        if (expected >= 0) {
            EXPECT_EQ(s.bars, expected) << s.distance;
        }
    }
    // The side sensors see the wall too, at an angle.
    EXPECT_EQ(ParkingSensors::Bars(game.display().topLeftSensorImages), 3);
    EXPECT_EQ(ParkingSensors::Bars(game.display().topRightSensorImages), 3);

    // The first beep came as soon as the wall was in range (the display may hear of it a frame
    // late), then faster and faster.
    const std::vector<long> beeps = game.BeepFrames();
    ASSERT_GE(beeps.size(), 4u);
    size_t firstSeen = 0;
    while (firstSeen < seen.size() && seen[firstSeen].bars == 0) ++firstSeen;
    const long detected = start + 1 + static_cast<long>(firstSeen);
    EXPECT_GE(beeps.front(), detected);
    EXPECT_LE(beeps.front(), detected + 1);
    EXPECT_GT(Seconds(beeps[1] - beeps[0]), Seconds(beeps.back() - beeps[beeps.size() - 2]));
}

struct Still {
    float distance;
    int bars;
    float period;  // 0: no beep
};
class ParkingSensorsStandingBy : public ::testing::TestWithParam<Still> {};

TEST_P(ParkingSensorsStandingBy, LightTheirBarsAndBeepAtTheLevelsPeriod) {
    const Still c = GetParam();
    ParkingSensors game;
    ASSERT_TRUE(game.Play(GameMode::PARKING, Map::CITY));
    game.FaceWall(c.distance);
    game.world.RunFor(2);
    const size_t before = game.BeepFrames().size();
    game.world.RunFor(4);
    EXPECT_EQ(game.FrontBars(), c.bars) << game.FrontDistance();
    const std::vector<long> beeps = game.BeepFrames();
    if (c.period == 0) {
        EXPECT_EQ(beeps.size(), before);
        return;
    }
    ASSERT_GE(beeps.size(), before + 2);
    for (size_t i = before + 1; i < beeps.size(); ++i)
        EXPECT_NEAR(Seconds(beeps[i] - beeps[i - 1]), c.period, 1.5f * engine::testing::TestWorld::kFrame);

    // The result screens stop the beep that sounds.
    game.world.RunUntil([&] { return game.BeepFrames().size() > beeps.size(); }, 2);
    game.display().DestroySounds();
    for (const auto& voice : game.display().parkingSensorSounds) EXPECT_FALSE(voice->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(, ParkingSensorsStandingBy,
                         ::testing::Values(Still{3.0f, 3, 0.35f}, Still{3.9f, 2, 0.7f}, Still{4.7f, 1, 1.3f},
                                           Still{5.6f, 0, 0}));

TEST(ParkingSensors, SortDistancesIntoLevelsAtTheirBoundaries) {
    const ParkingSensorInfo::SensorInfo sensor;
    struct Case {
        float distance;
        int level;
    };
    for (const Case c : {Case{0, 2}, Case{3.45f, 2}, Case{3.46f, 1}, Case{4.3f, 1}, Case{4.31f, 0},
                         Case{5.09f, 0}, Case{5.1f, -1}, Case{7, -1}})
        EXPECT_EQ(sensor.Level(c.distance), c.level) << c.distance;
}

TEST(ParkingSensors, StayQuietJustAfterTheLoadAndGoAwayAtSpeed) {
    ParkingSensors game;
    ASSERT_TRUE(game.Play(GameMode::PARKING, Map::CITY));
    ASSERT_GE(game.loadedAt, 0);
    game.FaceWall(3);
    ASSERT_LT(engine::Time::time() - game.loadedAt, 1.0f);
    // The beeps keep their pace but make no sound until 1.5 s after the load.
    ASSERT_TRUE(game.world.RunUntil([&] { return !game.BeepFrames().empty(); }, 3));
    const float firstBeep = engine::Time::time() - game.loadedAt;
    EXPECT_GT(firstBeep, 1.5f);
    EXPECT_LT(firstBeep, 1.5f + 0.35f + 2 * engine::testing::TestWorld::kFrame);

    // Faster than 25 km/h the display hides and the beeping stops; slow again, it is back.
    auto& body = *game.car()->Rigidbody();
    game.FaceWall(20);
    ASSERT_TRUE(game.world.RunUntil(
        [&] {
            body.SetVelocity({0, body.velocity().y, -9});
            return game.car()->CarController()->speed > 26;
        },
        2));
    game.world.Step();
    EXPECT_FALSE(game.DisplayShown());
    EXPECT_EQ(game.display().nearestSensorUrgencyType, -1);
    game.FaceWall(3);
    game.world.Step();
    EXPECT_TRUE(game.DisplayShown());
    EXPECT_EQ(game.FrontBars(), 3);
}

class ParkingSensorsElsewhere : public ::testing::TestWithParam<GameMode> {};

TEST_P(ParkingSensorsElsewhere, NeverShow) {
    ParkingSensors game;
    ASSERT_TRUE(game.Play(GetParam(), Map::CITY));
    ASSERT_NE(game.car(), nullptr);
    EXPECT_FALSE(game.sensors().activeSystem);
    game.FaceWall(3);
    game.world.RunFor(3);
    EXPECT_FALSE(game.DisplayShown());
    EXPECT_TRUE(game.BeepFrames().empty());
}

INSTANTIATE_TEST_SUITE_P(, ParkingSensorsElsewhere,
                         ::testing::Values(GameMode::DRIFT, GameMode::FREEDRIVE, GameMode::TESTDRIVE));

/*
 * Drives a simulated car and checks what its two sound components play. Each test puts the
 * component on a child object of the car, holds the controls until the engine reaches a wanted
 * state, then reads playing state, pitch and volume from the audio sources. The sound follows the
 * car's state as the world steps, so the driving has to come before the checks.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/kits/EngineSoundSynth.h"
#include "engine/kits/TurboSound.h"
#include "engine/vehicle/TestCar.h"

using namespace vehicle_test;
using engine::kits::EngineSoundSynth;
using engine::kits::TurboSound;

namespace {
EngineSoundSynth& AddEngineSound(VehicleControllerBase& car) {
    auto& object = car.gameObject().CreateChild("EngineSound");
    auto& synth = object.AddComponent<EngineSoundSynth>();
    // The number beside each clip is the engine speed at which it plays at pitch 1: at 5700 rpm
    // the 6000 layer has pitch 5700 / 6000 = 0.95.
    synth.layers = {{audio::AudioClip::Create("EngineIdle", 2), 900},
                    {audio::AudioClip::Create("EngineLow", 2), 3000},
                    {audio::AudioClip::Create("EngineHigh", 2), 6000}};
    return synth;
}
}  // namespace

TEST(EngineSoundSynth, EngineSpeedAndLoadBecomePitchAndVolume) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    auto& synth = AddEngineSound(car);
    Hold(world, car, kNothing, 1);
    auto sources = synth.sources();
    ASSERT_EQ(sources.size(), 3u);
    // Idling: the idle recording alone, near its own pitch.
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_NEAR(sources[0]->pitch(), car.engineRPM / 900, 1e-3f);
    EXPECT_FALSE(sources[2]->isPlaying());
    float idleVolume = sources[0]->volume();

    // Revving high under load: the high recording takes over, louder than the idle was.
    HoldUntil(
        world, car, kFullGas, [&] { return car.engineRPM > 5500 && car.engineLoad() > 0.5f; }, 10);
    // Ends the test if the revs were not reached, since the checks below hold only at high speed.
    ASSERT_GT(car.engineRPM, 5500);
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[2]->isPlaying());
    EXPECT_GT(sources[2]->volume(), idleVolume);
    EXPECT_NEAR(sources[2]->pitch(), car.engineRPM / 6000, 1e-3f);

    car.KillEngine();
    world.Step(kStep);
    for (auto* s : sources) EXPECT_FALSE(s->isPlaying()) << "silent with the engine off";
}

TEST(TurboSound, WhistlesWithTheEngineUnderLoadAtItsMasterVolumeWhileActive) {
    engine::testing::TestWorld world;
    FlatGround();
    auto& car = MakeCar();
    auto& object = car.gameObject().CreateChild("Turbo");
    auto& turbo = object.AddComponent<TurboSound>();
    turbo.clip = audio::AudioClip::Create("Turbo", 1);
    turbo.masterVolume = 0.4f;
    HoldUntil(
        world, car, kFullGas, [&] { return car.engineLoad() > 0.8f; }, 5);
    ASSERT_NE(turbo.source(), nullptr);
    EXPECT_TRUE(turbo.source()->isPlaying());
    EXPECT_GT(turbo.source()->volume(), 0.1f);
    EXPECT_LE(turbo.source()->volume(), 0.4f);
    // No step follows, so the source must stop within the deactivation itself.
    object.SetActive(false);
    EXPECT_FALSE(turbo.source()->isPlaying());
}

// Sound through OpenAL: the device's voices follow what the audio sources play. OpenAL Soft's own
// null back end stands for a sound card, so the test hears nothing and needs none.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/display/SoundOutput.h"
#include "engine/testing/TestWorld.h"

namespace {
struct OpenAlDrivers {
    explicit OpenAlDrivers(const char* drivers) { setenv("ALSOFT_DRIVERS", drivers, 1); }
    ~OpenAlDrivers() { unsetenv("ALSOFT_DRIVERS"); }
};
}  // namespace

TEST(SoundOutput, VoicesFollowTheSourcesAndEndWithThem) {
    OpenAlDrivers drivers("null");
    engine::testing::TestWorld world;
    auto output = engine::display::SoundOutput::Open();
    ASSERT_NE(output, nullptr);

    auto& object = world.scene().CreateObject("Car");
    auto& engineSound = object.AddComponent<engine::audio::AudioSource>();
    engineSound.SetClip(engine::audio::AudioClip::Create("EngineIdle", 2.0f));
    engineSound.SetLoop(true);
    engineSound.Play();
    engineSound.PlayOneShot(engine::audio::AudioClip::Create("ButtonClick", 0.1f));
    world.Step();
    output->Update();
    EXPECT_EQ(output->voiceCount(), 2);

    // The click's length passes; the loop goes on until the source stops.
    world.RunFor(0.5f);
    output->Update();
    EXPECT_EQ(output->voiceCount(), 1);
    engineSound.Stop();
    world.Step();
    output->Update();
    EXPECT_EQ(output->voiceCount(), 0);

    // A destroyed source's voices go with it.
    engineSound.Play();
    world.Step();
    output->Update();
    EXPECT_EQ(output->voiceCount(), 1);
    engine::Destroy(object);
    world.Step();
    output->Update();
    EXPECT_EQ(output->voiceCount(), 0);
}

TEST(SoundOutput, NoDeviceLeavesTheNullDeviceAlone) {
    // OpenAL reads its back ends once per process: the check runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Every back end switched off, as on a machine without sound.
            setenv("ALSOFT_DRIVERS", "-pipewire,-pulse,-alsa,-jack,-oss,-sndio,-port,-sdl2,-wave,-null", 1);
            std::exit(engine::display::SoundOutput::Open() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

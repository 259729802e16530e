/*
 * Checks that an ambient mixer plays its layers in a loop and follows its enabled state.
 */
#include <gtest/gtest.h>

#include "engine/kits/CityAmbientMixer.h"
#include "engine/testing/TestWorld.h"

using namespace engine;

TEST(CityAmbientMixer, ItsLayersLoopWhileItIsEnabledAndStopWhenDisabled) {
    engine::testing::TestWorld world;
    auto& go = world.scene().CreateObject("CityAmbience");
    // Kept inactive while the layers are filled in, so that they are complete when the mixer is
    // enabled.
    go.SetActive(false);
    auto& mixer = go.AddComponent<kits::CityAmbientMixer>();
    mixer.layers = {{audio::AudioClip::Create("Traffic", 2.0f), 0.6f},
                    {audio::AudioClip::Create("Birds", 3.0f), 0.3f},
                    {nullptr, 1.0f}};
    go.SetActive(true);
    // The layer without a clip gets no source.
    ASSERT_EQ(mixer.sources().size(), 2u);
    EXPECT_TRUE(mixer.isPlaying());
    EXPECT_FLOAT_EQ(mixer.sources()[0]->volume(), 0.6f);
    // Ten seconds outlast both clips, so sources still playing must have looped.
    world.RunFor(10.0f, 0.5f);
    EXPECT_TRUE(mixer.sources()[0]->isPlaying());
    EXPECT_TRUE(mixer.sources()[1]->isPlaying());

    mixer.SetEnabled(false);
    EXPECT_FALSE(mixer.isPlaying());
    mixer.SetEnabled(true);
    EXPECT_TRUE(mixer.isPlaying());
    EXPECT_EQ(mixer.sources().size(), 2u);
}

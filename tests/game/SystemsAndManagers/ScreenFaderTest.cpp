/*
 * Runs the screen fader over a menu button and watches two things: the alpha of the cover and
 * whether a click still reaches the button. Fades start through static calls, advance as the world
 * steps and report their end through a callback. The default fade lasts 0.4 seconds, and the tests
 * step 0.05 seconds at a time to stop before, inside and after it.
 */
#include <gtest/gtest.h>

#include "SystemsAndManagers/ScreenFader.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ui = engine::ui;

namespace {
// A menu button under the fader's full-screen cover.
struct FaderScene {
    engine::testing::TestWorld world;
    ScreenFader* fader = nullptr;
    ui::Image* cover = nullptr;
    ui::Button* button = nullptr;

    FaderScene() {
        // Holds back waking until the constructor ends, so the fader wakes with its fadeImage
        // already set.
        engine::DeferAwake defer;
        auto& menu = world.scene().CreateObject("Menu");
        menu.AddComponent<ui::Canvas>();
        auto& play = menu.CreateChild("Play");
        play.AddComponent<ui::Image>();
        button = &play.AddComponent<ui::Button>();

        auto& root = world.scene().CreateObject("ScreenFader");
        // The high order puts the cover above the menu, so it can take the touches meant for the
        // button.
        root.AddComponent<ui::Canvas>().SetSortingOrder(500);
        auto& image = root.CreateChild("Cover");
        ui::RectTransform::Of(image).StretchToParent();
        cover = &image.AddComponent<ui::Image>();
        // The cover starts opaque, so a clear screen in the tests is the work of the fader's
        // waking.
        cover->SetColor(engine::Color::black());
        fader = &root.AddComponent<ScreenFader>();
        fader->fadeImage = cover;
    }
    float alpha() const { return cover->color().a; }
};
}  // namespace

TEST(ScreenFader, WakesTransparentAndLetsTouchesThrough) {
    FaderScene s;
    EXPECT_FLOAT_EQ(s.alpha(), 0);
    EXPECT_EQ(s.cover->color().r, 0);
    EXPECT_TRUE(s.button->Click());
}

TEST(ScreenFader, FadesToBlackAndBackBlockingTouchesUntilTheCoverIsGone) {
    FaderScene s;
    int done = 0;
    ScreenFader::FadeToBlack([&] { ++done; });
    EXPECT_FALSE(s.button->Click());
    // Half of the 0.4 seconds gives half the alpha; the next 0.25 seconds carry the fade past its
    // end.
    s.world.RunFor(0.2f, 0.05f);
    EXPECT_NEAR(s.alpha(), 0.5f, 0.01f);  // linear
    s.world.RunFor(0.25f, 0.05f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(s.alpha(), 1);
    ScreenFader::FadeToTransparent([&] { ++done; });
    s.world.RunFor(0.3f, 0.05f);
    // After 0.3 seconds about a quarter of the black is left, and even that must block the button.
    EXPECT_FALSE(s.button->Click());
    s.world.RunFor(0.15f, 0.05f);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(s.button->Click());
}

TEST(ScreenFader, FadingToWhereTheCoverAlreadyIsCompletesInTheSameCall) {
    FaderScene s;
    bool clear = false, black = false;
    // No frame is stepped in this test, so both callbacks must run inside the call itself.
    ScreenFader::FadeToTransparent([&] { clear = true; });
    EXPECT_TRUE(clear);
    s.cover->SetColor({0, 0, 0, 1});
    ScreenFader::Fade(true, [&] { black = true; });
    EXPECT_TRUE(black);
    EXPECT_FALSE(s.button->Click());
}

TEST(ScreenFader, ANewFadeReplacesTheRunningOneAndOnlyItsActionRuns) {
    FaderScene s;
    bool first = false, second = false;
    ScreenFader::FadeToBlack([&] { first = true; });
    // The first fade is stopped halfway; the full second that follows would have been enough for
    // both to finish.
    s.world.RunFor(0.2f, 0.05f);
    ScreenFader::FadeToTransparent([&] { second = true; });
    s.world.RunFor(1.0f, 0.05f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_FLOAT_EQ(s.alpha(), 0);
    EXPECT_TRUE(s.button->Click());
}

TEST(ScreenFader, TooShortAGivenTimeUsesTheDefaultAndItRunsWhilePaused) {
    for (std::optional<float> given :
         {std::optional<float>(0.0f), std::optional<float>(0.00005f), std::optional<float>()}) {
        FaderScene s;
        // With game time stopped, the fade can advance only on unscaled time.
        engine::Time::SetTimeScale(0);
        bool done = false;
        ScreenFader::Fade(given, true, [&] { done = true; });
        EXPECT_FLOAT_EQ(s.fader->duration, 0.4f);
        // The default ends between 0.35 and 0.45 seconds.
        s.world.RunFor(0.35f, 0.05f);
        EXPECT_FALSE(done);
        s.world.RunFor(0.1f, 0.05f);
        EXPECT_TRUE(done);
    }
    // A usable time is kept: this fade is unfinished at 0.9 seconds and done by 1.05, far beyond
    // the default.
    FaderScene s;
    bool done = false;
    ScreenFader::Fade(1.0f, true, [&] { done = true; });
    s.world.RunFor(0.9f, 0.05f);
    EXPECT_FALSE(done);
    s.world.RunFor(0.15f, 0.05f);
    EXPECT_TRUE(done);
}

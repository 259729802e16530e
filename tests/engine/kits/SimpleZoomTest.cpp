#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/kits/SimpleZoom.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;
using engine::kits::SimpleZoom;
using engine::ui::RectTransform;

TEST(SimpleZoom, KeepsTheContentPointUnderItsPivotStillWithinItsBoundsOnRealTime) {
    engine::testing::TestWorld world;
    auto& view = world.scene().CreateObject("View");
    RectTransform::Of(view).SetSizeDelta({400, 400});
    auto& content = RectTransform::Of(view.CreateChild("Content"));
    content.SetSizeDelta({1000, 1000});
    content.SetAnchoredPosition({100, 50});
    auto& zoom = view.AddComponent<SimpleZoom>();
    zoom.content = &content;
    zoom.SetMinZoom(1);
    zoom.SetMaxZoom(4);
    // The pivot is 100 units right of the view's centre, where the content's anchor is; the
    // content point there lies 50 units below the content's own pivot.
    zoom.zoomPivot = {0.75f, 0.5f};

    zoom.SetCurrentZoom(2);
    EXPECT_EQ(content.anchoredPosition(), (Vector2{100, 100}));
    EXPECT_FLOAT_EQ(content.transform().localScale().x, 2);
    zoom.SetCurrentZoom(9);
    EXPECT_FLOAT_EQ(zoom.currentZoom(), 4);
    EXPECT_EQ(content.anchoredPosition(), (Vector2{100, 200}));

    // An animated zoom runs on real time, also while the game stands still.
    engine::Time::SetTimeScale(0);
    zoom.ZoomTo(1, 0.5f);
    world.RunFor(0.25f);
    EXPECT_TRUE(zoom.isZooming());
    EXPECT_NEAR(zoom.currentZoom(), 2.5f, 0.11f);  // within a frame
    world.RunFor(0.3f);
    EXPECT_FALSE(zoom.isZooming());
    EXPECT_FLOAT_EQ(zoom.currentZoom(), 1);
    EXPECT_NEAR(content.anchoredPosition().y, 50, 1e-3f);
    engine::Time::SetTimeScale(1);

    // A pinch reaches it only while its touch input is on.
    zoom.useTouchInput = false;
    EXPECT_FALSE(zoom.Pinch(2));
    zoom.useTouchInput = true;
    EXPECT_TRUE(zoom.Pinch(3));
    EXPECT_FLOAT_EQ(zoom.currentZoom(), 3);
    EXPECT_FALSE(zoom.Pinch(0));
    EXPECT_FLOAT_EQ(zoom.currentZoom(), 3);
}

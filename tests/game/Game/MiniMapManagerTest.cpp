/*
 * Checks the mini-map in the played game: where the car indicators stand, how the picture moves,
 * turns and zooms, and when the map hides. Ground positions become picture positions by one linear
 * scale, and the small map follows the local car by shifting the picture's pivot, not its anchored
 * position. The small and the maximized map share one map view, which moves between their panels
 * and changes its rules: it follows and turns in the small one, and takes touch zoom and panning
 * in the maximized one. Tests move the car, or use plain objects as cars, then step the world so
 * that the map can catch up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/MiniMapManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/Game/MapGameFixture.h"

namespace {
using GameMode = GameModeManager::GameMode;
using Map = GameModeManager::Map;
using engine::Vector2;

// The city's mini-map covers the ground from -320 to 320 on both axes with a picture of
// 1000 x 1000 interface units.
constexpr float kUnitsPerMetre = 1000.0f / 640.0f;

// Adds mini-map shortcuts to the map fixture. They go through the manager's instance, so they are
// of use only after Play.
struct MiniMap : MapGame {
    MiniMapManager& map() { return *MiniMapManager::Instance(); }
    bool Click(const std::string& path) { return world.Find<engine::ui::Button>(path).Click(); }
    bool ContentShown() { return map().uiContent->activeSelf(); }

    // Places the car by its body and stops it, so that it stays where the expected map position
    // was worked out.
    void MoveCar(engine::Vector3 to, float yaw = 0) {
        auto& body = *car()->Rigidbody();
        body.SetPosition(to);
        body.SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        body.SetVelocity({0, 0, 0});
        // The car's transform follows its body at the next physics step.
        world.Step(0.02f);
        // The second step gives the map an update that begins with the transform already moved.
        world.Step(0.02f);
    }
    // A remote player's car as the room would bring it: a car object the map hears of.
    engine::GameObject& RemoteCar(const std::string& name, engine::Vector3 at) {
        auto& remote = world.scene().CreateObject(name);
        remote.transform().SetPosition(at);
        // The false marks the car as not the local one, so the map neither follows it nor turns
        // for it.
        map().AddPlayer(remote.transform(), false);
        return remote;
    }
};

// The default tolerance is in interface units; at 1.5625 units per metre, 0.05 is about 3 cm of
// ground.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Brings an angle into the range from -180 to 180, so that equal directions compare equal: -225
// and 135 both give 135. The two ends stay apart, so a heading of exactly 180 is a poor choice for
// a test case.
float Turn(float degrees) {
    return std::remainder(degrees, 360.0f);
}

const char* kSmall = "MiniMapCanvas/MiniMap/SmallMiniMap/";
const char* kMaximized = "MiniMapCanvas/MiniMap/MaximizedMiniMap/";
}  // namespace

TEST(MiniMap, TheSmallMapFollowsTheLocalCarAndTurnsWithTheCamera) {
    MiniMap game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    game.world.Step();
    MiniMapManager& map = game.map();
    ASSERT_TRUE(game.ContentShown());
    ASSERT_EQ(map.players.size(), 1u);
    EXPECT_TRUE(map.players[0].isLocalPlayer);
    EXPECT_EQ(map.localPlayerTransform.get(), &game.car()->transform());
    // The expected positions below rest on this picture size.
    ASSERT_EQ(map.texturePackTransform->sizeDelta(), (Vector2{1000, 1000}));
    // The car's present height is kept, so that the moves neither drop it nor push it into the
    // ground.
    const float y = game.car()->transform().position().y;

    // A pose on the ground with the indicator position and picture pivot it should give. The
    // position is counted from the picture's centre, the pivot as a share from 0 to 1 from its
    // lower left corner.
    struct Case {
        engine::Vector3 at;
        float yaw;
        Vector2 onMap;
        Vector2 pivot;
    };
    for (const Case c : {
             // The pivot is (position + 320) / 640. For x -200 and z 100 that is 120 / 640 =
             // 0.1875 and 420 / 640 = 0.65625, while the indicator stands at -312.5 and 156.25.
             Case{{0, y, 0}, 0, {0, 0}, {0.5f, 0.5f}},
             Case{{-200, y, 100}, 90, {-200 * kUnitsPerMetre, 100 * kUnitsPerMetre}, {0.1875f, 0.65625f}},
             Case{{150, y, -10}, 225, {150 * kUnitsPerMetre, -10 * kUnitsPerMetre}, {0.734375f, 0.484375f}},
         }) {
        game.MoveCar(c.at, c.yaw);
        const MiniMapManager::PlayerIndicatorData& local = map.players[0];
        ExpectNear(local.indicatorTransform->anchoredPosition(), c.onMap);
        ExpectNear(map.texturePackTransform->pivot(), c.pivot, 1e-3f);
        // The picture's anchored position stays at zero while its pivot moves; that is how the
        // car's place is kept in the middle of the view.
        ExpectNear(map.texturePackTransform->anchoredPosition(), {0, 0});
        // The indicator points the car's way: turned about the view axis by minus its heading.
        EXPECT_NEAR(Turn(local.indicatorTransform->transform().localEulerAngles().z), Turn(-c.yaw), 0.1f)
            << c.yaw;
        // The view turns with the camera's heading.
        ASSERT_TRUE(map.localPlayerCameraTransform);
        EXPECT_NEAR(Turn(map.miniMapViewport->transform().localEulerAngles().z),
                    Turn(map.localPlayerCameraTransform->eulerAngles().y), 0.1f);
    }
    // A point exactly at the area's +x edge lies at the picture's right edge.
    auto& edge = game.world.scene().CreateObject("Edge");
    edge.transform().SetPosition({320, 0, 0});
    // 320 metres times 1.5625 units gives 500, half the picture's width.
    ExpectNear(map.WorldPositionToMapPosition(edge.transform()), {500, 0});
}

TEST(MiniMap, TheZoomButtonStepsThroughTheZoomsAndTheMaximizedMapPansAndZooms) {
    MiniMap game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    game.world.Step();
    MiniMapManager& map = game.map();
    engine::kits::SimpleZoom& zoom = *map.simpleZoom;
    const std::vector<float> steps = map.zoomsForSmallMiniMap;
    // With a single step the button would have nothing to change, and the loop below would prove
    // little.
    ASSERT_GE(steps.size(), 2u);
    const int first = map.defaultZoomIndexForSmallMiniMap;
    EXPECT_FLOAT_EQ(zoom.currentZoom(), steps[static_cast<size_t>(first)]);
    // The small map takes neither touch zoom nor scrolling; both are switched on when it is
    // maximized.
    EXPECT_FALSE(zoom.useTouchInput);
    EXPECT_FALSE(map.multiTouchScrollRect->horizontal());

    // Every step once, then back to the first; the indicator keeps its size at every zoom.
    for (size_t n = 1; n <= steps.size(); ++n) {
        ASSERT_TRUE(game.Click(std::string(kSmall) + "ZoomButton"));
        // The index wraps at the end of the list. With 3 steps and a first index of 1, the clicks
        // lead to 2, 0 and 1.
        const float expected = steps[(static_cast<size_t>(first) + n) % steps.size()];
        // Gives the zoom time to arrive, as the next line compares it with the exact step.
        game.world.RunFor(0.2f);
        EXPECT_FLOAT_EQ(zoom.currentZoom(), expected) << n;
        // The indicator is a child of the picture and would grow with it, so its own scale has to
        // be the fixed size divided by the zoom: at zoom 2 it is half.
        EXPECT_NEAR(map.localPlayerIndicator->transform().localScale().x *
                        map.texturePackTransform->transform().localScale().x,
                    map.fixScaleForPlayerIndicatorInSmallMap, 1e-4f);
    }

    // The maximized map: touch zoom between its bounds, panning, no turning and no following.
    ASSERT_TRUE(game.Click(std::string(kSmall) + "MaximizeButton"));
    game.world.Step();
    EXPECT_TRUE(map.isMaximized);
    EXPECT_FALSE(map.smallMiniMap->activeSelf());
    EXPECT_TRUE(map.maximizedMiniMap->activeSelf());
    // The map view itself has been moved into the maximized panel; there is no second copy to keep
    // in step.
    EXPECT_EQ(map.mapRectTransform->transform().parent(), &map.maximizedMiniMap->transform());
    // The close button must be the last sibling, after the map view that was just moved in, so
    // that the map does not cover it.
    EXPECT_EQ(map.closeButtonForMaximizedMiniMap->GetSiblingIndex(),
              static_cast<int>(map.maximizedMiniMap->transform().childCount()) - 1);
    EXPECT_FLOAT_EQ(zoom.currentZoom(), map.minZoomForMaximizedMiniMap);
    EXPECT_TRUE(map.multiTouchScrollRect->horizontal() && map.multiTouchScrollRect->vertical());
    // A factor of 100 goes far past the upper bound, so the zoom must stop at the maximum.
    EXPECT_TRUE(zoom.Pinch(100));
    EXPECT_FLOAT_EQ(zoom.currentZoom(), map.maxZoomForMaximizedMiniMap);
    EXPECT_TRUE(map.multiTouchScrollRect->ScrollTo({0.2f, 0.7f}));
    EXPECT_EQ(map.miniMapViewport->transform().localRotation(), engine::Quaternion::identity());
    // Read after the scroll, as the value the map must keep while the car drives elsewhere.
    const Vector2 pivot = map.texturePackTransform->pivot();
    game.MoveCar({-100, game.car()->transform().position().y, -100}, 45);
    game.world.Step();
    EXPECT_EQ(map.miniMapViewport->transform().localRotation(), engine::Quaternion::identity());
    ExpectNear(map.texturePackTransform->pivot(), pivot, 1e-6f);
    // The indicator still follows the car, to -156.25 on both axes, although the picture stays
    // where the player left it.
    ExpectNear(map.players[0].indicatorTransform->anchoredPosition(),
               {-100 * kUnitsPerMetre, -100 * kUnitsPerMetre});
    EXPECT_NEAR(map.localPlayerIndicator->transform().localScale().x * zoom.currentZoom(),
                map.fixScaleForPlayerIndicatorInMaximizedMap, 1e-4f);

    // Closing it brings back the small map at its default zoom step, following again.
    ASSERT_TRUE(game.Click(std::string(kMaximized) + "CloseButton"));
    game.world.Step();
    EXPECT_FALSE(map.isMaximized);
    EXPECT_FALSE(zoom.useTouchInput);
    // A refused pinch returns false and leaves the zoom as it is, which the check of the default
    // step below confirms.
    EXPECT_FALSE(zoom.Pinch(2));
    EXPECT_TRUE(map.smallMiniMap->activeSelf());
    EXPECT_FALSE(map.maximizedMiniMap->activeSelf());
    EXPECT_EQ(map.curZoomIndexForSmallMiniMap, first);
    EXPECT_FLOAT_EQ(zoom.currentZoom(), steps[static_cast<size_t>(first)]);
    // The car still stands at -100 on both axes, and -100 + 320 = 220, so the pivot shows that
    // following has resumed.
    ExpectNear(map.texturePackTransform->pivot(), {220.0f / 640, 220.0f / 640}, 1e-3f);
}

TEST(MiniMap, RemoteCarsComeAndGoAndTheMapHidesWithoutCars) {
    MiniMap game;
    // A multiplayer map before the room has sent any car.
    ASSERT_TRUE(game.Play(GameMode::MULTIPLAYER, Map::CITY));
    game.world.Step();
    MiniMapManager& map = game.map();
    EXPECT_TRUE(map.players.empty());
    EXPECT_FALSE(game.ContentShown());

    engine::GameObject& first = game.RemoteCar("Remote1", {40, 0, 20});
    engine::GameObject& second = game.RemoteCar("Remote2", {-30, 0, 0});
    map.AddPlayer(first.transform(), false);  // a car already listed is not added twice
    game.world.Step();
    ASSERT_EQ(map.players.size(), 2u);
    EXPECT_TRUE(game.ContentShown());
    engine::ui::RectTransform* mark = map.players[0].indicatorTransform.get();
    ASSERT_NE(mark, nullptr);
    // The mark is a copy; the object it was made from stays inactive and is never used for a car
    // itself.
    EXPECT_NE(mark, map.otherPlayerIndicator.get());
    EXPECT_EQ(mark->transform().parent(), &map.texturePackTransform->transform());
    EXPECT_TRUE(mark->gameObject().activeSelf());
    EXPECT_FALSE(map.otherPlayerIndicator->gameObject().activeSelf());
    const Vector2 before = mark->anchoredPosition();
    // A plain object has no body, so moving its transform is enough. Only x changes, so the mark's
    // y must not.
    first.transform().SetPosition({60, 0, 20});
    game.world.Step();
    EXPECT_GT(mark->anchoredPosition().x, before.x);
    EXPECT_FLOAT_EQ(mark->anchoredPosition().y, before.y);
    // With no local car the small map neither turns nor follows anyone.
    EXPECT_EQ(map.miniMapViewport->transform().localRotation(), engine::Quaternion::identity());

    // A player who leaves takes the indicator along.
    engine::Ref<engine::GameObject> firstMark(&mark->gameObject());
    engine::Destroy(&first);
    game.world.Step();
    // The first step carries out the destruction, the second lets the map find the car gone.
    game.world.Step();
    EXPECT_EQ(map.players.size(), 1u);
    EXPECT_FALSE(firstMark);

    // The local car's own indicator is kept for the next local car.
    // A local car beyond the mapped area is drawn off the picture, whose pivot stays on it.
    auto& local = game.world.scene().CreateObject("LocalCar");
    local.transform().SetPosition({400, 0, -10});
    map.AddPlayer(local.transform(), true);
    game.world.Step();
    EXPECT_TRUE(map.localPlayerIndicator->gameObject().activeSelf());
    // 400 metres give 625 units, past the picture's edge at 500: the indicator is not held back.
    ExpectNear(map.localPlayerIndicator->anchoredPosition(), {400 * kUnitsPerMetre, -10 * kUnitsPerMetre});
    // The x share would be 720 / 640 = 1.125 and is limited to 1; the y share of 0.484375 is in
    // range and stays.
    ExpectNear(map.texturePackTransform->pivot(), {1, 0.484375f}, 1e-3f);
    engine::Destroy(&local);
    engine::Destroy(&second);
    game.world.Step();
    game.world.Step();  // the map finds the cars gone
    EXPECT_TRUE(map.players.empty());
    game.world.Step();  // and, with no car left, hides
    EXPECT_FALSE(game.ContentShown());
    // Remote marks are destroyed with their cars, but this one is only hidden, because the manager
    // has a single local indicator to use again.
    ASSERT_TRUE(map.localPlayerIndicator);
    EXPECT_FALSE(map.localPlayerIndicator->gameObject().activeSelf());

    auto& again = game.world.scene().CreateObject("LocalCarAgain");
    map.AddPlayer(again.transform(), true);
    game.world.Step();
    EXPECT_TRUE(game.ContentShown());
    EXPECT_TRUE(map.localPlayerIndicator->gameObject().activeSelf());
    // The new local car gets the kept indicator, not a copy of it.
    EXPECT_EQ(map.players[0].indicatorTransform.get(), map.localPlayerIndicator.get());
}

TEST(MiniMap, IsOffInDriftLevels) {
    MiniMap game;
    ASSERT_TRUE(game.Play(GameMode::DRIFT, Map::MOUNTAIN));
    game.world.Step();
    MiniMapManager& map = game.map();
    EXPECT_FALSE(map.isMiniMapActive);
    EXPECT_FALSE(map.gameObject().activeSelf());
    EXPECT_FALSE(map.uiContent->activeSelf());
    EXPECT_TRUE(map.players.empty()) << "the drift car is not on the map";
    // Both calls must do nothing while the map is off, even though the car is a real one.
    map.AddPlayer(game.car()->transform(), true);
    map.MaximizeMinimap();
    game.world.Step();
    EXPECT_TRUE(map.players.empty());
    EXPECT_FALSE(map.isMaximized);
    EXPECT_FALSE(map.uiContent->activeSelf());
}

TEST(MiniMap, SurvivesAShortZoomListAndAPictureScaledToNothing) {
    MiniMap game;
    ASSERT_TRUE(game.Play(GameMode::FREEDRIVE, Map::CITY));
    game.world.Step();
    MiniMapManager& map = game.map();
    // Index 7 lies past the end of the list, so the small map must fall back to the last step.
    map.defaultZoomIndexForSmallMiniMap = 7;
    map.MinimizeMinimap();
    EXPECT_FLOAT_EQ(map.simpleZoom->currentZoom(), map.zoomsForSmallMiniMap.back());
    map.OnClickZoomForSmallMiniMap();
    // The click wraps to 0 because the stored index was brought down to the last step, not left at
    // 7.
    EXPECT_EQ(map.curZoomIndexForSmallMiniMap, 0);

    // Lets the zoom settle, so that the size read next is the one at rest.
    game.world.RunFor(0.2f);
    const engine::Vector3 size = map.localPlayerIndicator->transform().localScale();
    // The indicator's size is worked out by dividing by this scale, so a zero would make it
    // infinite or undefined. The map has to keep the last good size instead.
    map.texturePackTransform->transform().SetLocalScale({0, 0, 1});
    game.world.Step();
    const engine::Vector3 kept = map.localPlayerIndicator->transform().localScale();
    EXPECT_TRUE(std::isfinite(kept.x) && std::isfinite(kept.y));
    EXPECT_EQ(kept, size);
}

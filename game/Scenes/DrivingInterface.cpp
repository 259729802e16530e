/*
 * Builds the on-screen side of driving in a map scene: control buttons, parking-sensor display and
 * mini-map. Each of the three builders creates its objects in code, wires the clicks and writes
 * references into the component that runs them, so the component fields and the hierarchy made
 * here have to change together. The builders share nothing but the scene. They find earlier
 * objects by root name: the sensor display looks for the hub, and the mini-map looks for the built
 * map. A missing hub leads to a canvas made on the spot, and a missing map root leaves the
 * mini-map without tiles.
 */
#include "Scenes/DrivingInterface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Game/MiniMapManager.h"
#include "Game/MiniMapSafeArea.h"
#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/InGameManager.h"
#include "UI/Game/ControllerButtons.h"
#include "UI/Game/GearAnimation.h"
#include "UI/Game/MiniMapPicture.h"
#include "UI/Game/ParkingSensorManager.h"
#include "engine/audio/AudioClipCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/kits/SimpleZoom.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace {
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;
using SceneWidgets::BindClick;
using SceneWidgets::MakeButton;
using SceneWidgets::Place;

// Compares the names of root objects only, so an object of that name deeper in a hierarchy is not
// found. The first match wins when several roots share the name, and the result is null when there
// is none, which both callers handle.
GameObject* RootNamed(engine::Scene& scene, const std::string& name) {
    for (GameObject* root : scene.GetRootGameObjects())
        if (root->name() == name) return root;
    return nullptr;
}

// The image is taken out of raycasts, so a picture laid over a button leaves the touch to the
// button.
engine::ui::Image& Picture(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    auto& object = parent.CreateChild(name);
    Place(object, position, size);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetRaycastTarget(false);
    return image;
}

// A button with its icon as first child.
engine::ui::Button& IconButton(GameObject& parent, const std::string& name, Vector2 position) {
    auto& button = MakeButton(parent, name, position, {110, 110});
    // The sprite's name follows from the object's name: "PauseButton" gets "Icons/PauseButton".
    // Renaming a button therefore changes which icon it asks for.
    Picture(button.gameObject(), "Icon", {0, 0}, {72, 72})
        .SetSprite(engine::ui::MakeSprite("Icons/" + name, {72, 72}));
    return button;
}

// A press and release of a held button, each logged when it fails.
template <typename Down, typename Up>
void BindHold(engine::ui::Button& button, const char* what, Down down, Up up) {
    // Wraps an action so that a standard exception is logged under the button's name instead of
    // leaving the listener. The action is copied into the wrapper, but the name is kept as a bare
    // pointer, so it has to outlive the button, as a string literal does.
    auto guarded = [what](auto action) {
        return [what, action] {
            try {
                action();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string(what) + " : " + e.what());
            }
        };
    };
    button.onPointerDown.AddListener(guarded(down));
    button.onPointerUp.AddListener(guarded(up));
}

// The component sits on the root that stays active, while the buttons hang under a child that
// starts switched off. The component is given each button's transform, which lets it reach a
// button even while that button is inactive.
void AddControllerButtons(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("ControllerButtonsCanvas");
    // The other canvases of the driving interface use 15 for the mini-map and 30 for the sensor
    // display, and the event windows use 25. Weigh a new value against those.
    canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(10);
    auto& root = canvas.CreateChild("ControllerButtons");
    RectTransform::Of(root).StretchToParent();
    auto& buttons = root.AddComponent<ControllerButtons>();
    // The whole set lives under the first child; the hub opens it.
    auto& set = root.CreateChild("Buttons");
    RectTransform::Of(set).StretchToParent();
    set.SetActive(false);

    auto& reset = IconButton(set, "ResetCarButton", {640, 470});
    BindClick(reset, "ControllerButtons.OnClickResetCarButton", buttons,
              &ControllerButtons::OnClickResetCarButton);
    // Starts hidden, and nothing in this function shows it again. The transform stored on the next
    // line is the way to it.
    reset.gameObject().SetActive(false);
    buttons.resetCarButton = &reset.transform();
    auto& camera = IconButton(set, "ChangeCameraButton", {760, 470});
    BindClick(camera, "ControllerButtons.OnClickChangeCameraButton", buttons,
              &ControllerButtons::OnClickChangeCameraButton);
    buttons.changeCameraButton = &camera.transform();
    // The pause screen binds its own button.
    buttons.pauseButton = &IconButton(set, "PauseButton", {880, 470}).transform();
    auto& mirror = IconButton(set, "MirrorButton", {0, 470});
    BindClick(mirror, "ControllerButtons.OnClickMirrorButton", buttons,
              &ControllerButtons::OnClickMirrorButton);
    mirror.gameObject().SetActive(false);  // the interior view shows it
    buttons.mirrorButton = &mirror.transform();

    auto& engineButton = IconButton(set, "StartKillEngineButton", {360, -400});
    BindClick(engineButton, "ControllerButtons.OnClickStartKillEngineButton", buttons,
              &ControllerButtons::OnClickStartKillEngineButton);
    auto& pulse = engineButton.gameObject().AddComponent<GearAnimation>();
    pulse.highlightedColor = {0.4f, 1, 0.4f, 1};
    pulse.duration = 0.8f;
    buttons.startKillEngineButton = &engineButton.transform();
    // Points at the engine button from above. Positions are centres, so the button's top edge is
    // at -400 + 55 = -345 and the arrow's lower edge at -260 - 60 = -320, a gap of 25 units.
    auto& engineArrow = Picture(set, "StartKillEngineButtonPointArrow", {360, -260}, {90, 120});
    engineArrow.gameObject().SetActive(false);
    buttons.startKillEngineButtonPointArrow = &engineArrow.transform();
    // Shares the x of 880 with the gear lever that AddDrivingObjects places at {880, 120}, and
    // stands at its upper end. Moving the lever means moving this arrow too.
    auto& gearArrow = Picture(set, "GearPointArrow", {880, 330}, {90, 120});
    gearArrow.gameObject().SetActive(false);
    buttons.gearPointArrow = &gearArrow.transform();

    // The lights, signals and horn, which drift levels leave out.
    auto& extras = set.CreateChild("ExtraButtons");
    // Stretched over the whole set, so the positions of the buttons below are in the same
    // coordinates as those of the buttons above.
    RectTransform::Of(extras).StretchToParent();
    buttons.extraButtonsParent = &extras.transform();
    auto& headlight = IconButton(extras, "HeadlightButton", {-880, 60});
    BindClick(headlight, "ControllerButtons.OnClickHeadlightButton", buttons,
              &ControllerButtons::OnClickHeadlightButton);
    buttons.headlightButton = &headlight.transform();
    auto& brightLight = IconButton(extras, "BrightLightButton", {-760, 60});
    // Works by holding, so it needs the press and the release rather than a click. The lambdas
    // hold the component by reference, which is sound as long as the button stays under the
    // component's own object.
    BindHold(
        brightLight, "ControllerButtons.BrightLightButton",
        [&buttons] { buttons.OnPointerDownBrightLightButton(); },
        [&buttons] { buttons.OnPointerUpBrightLightButton(); });
    buttons.brightLightButton = &brightLight.transform();
    auto& left = IconButton(extras, "LeftIndicatorButton", {-880, -60});
    BindClick(left, "ControllerButtons.OnClickLeftIndicatorButton", buttons,
              &ControllerButtons::OnClickLeftIndicatorButton);
    buttons.leftIndicatorButton = &left.transform();
    auto& warning = IconButton(extras, "WarningIndicatorButton", {-760, -60});
    BindClick(warning, "ControllerButtons.OnClickWarningIndicatorButton", buttons,
              &ControllerButtons::OnClickWarningIndicatorButton);
    buttons.warningIndicatorButton = &warning.transform();
    auto& right = IconButton(extras, "RightIndicatorButton", {-640, -60});
    BindClick(right, "ControllerButtons.OnClickRightIndicatorButton", buttons,
              &ControllerButtons::OnClickRightIndicatorButton);
    buttons.rightIndicatorButton = &right.transform();
    auto& horn = IconButton(extras, "HornButton", {-640, 60});
    BindHold(
        horn, "ControllerButtons.HornButton", [&buttons] { buttons.OnPointerDownHornButton(); },
        [&buttons] { buttons.OnPointerUpHornButton(); });
    buttons.hornToggle = &horn.transform();
}

// The display inside the hub's sensor root: a car seen from above with three bars in each of the
// six sectors around it, and the beep.
void AddParkingSensorDisplay(engine::Scene& scene) {
    // Found by the object's name first and the component second. If either is missing, hub stays
    // null and the code below has to manage without it.
    GameObject* hubObject = RootNamed(scene, "InGameManager");
    InGameManager* hub = hubObject ? hubObject->GetComponent<InGameManager>() : nullptr;
    GameObject* root = hub && hub->parkingSensor ? hub->parkingSensor.get() : nullptr;
    // Reached when there is no hub or when the hub has no sensor root yet. The replacement starts
    // switched off, like a display with nothing to report, and is handed to the hub if there is
    // one.
    if (!root) {
        auto& canvas = scene.CreateObject("ParkingSensorCanvas");
        canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(30);
        root = &canvas.CreateChild("ParkingSensor");
        Place(*root, {-760, 300}, {300, 300});
        root->SetActive(false);
        if (hub) hub->parkingSensor = root;
    }
    // Lives on a root object of its own, not under the sensor root, so switching that root off
    // does not deactivate the manager.
    auto& manager = scene.CreateObject("ParkingSensorManager").AddComponent<ParkingSensorManager>();
    manager.sensorClip = engine::audio::AudioClipCatalogue::Load("ParkingSensorBeep");
    auto& display = root->CreateChild("SensorDisplay");
    RectTransform::Of(display).StretchToParent();
    manager.parkingSensorObject = &display;
    Picture(display, "Car", {0, 0}, {60, 120});

    // Ties a sector's name and direction to one of the manager's own lists. The pointer goes
    // straight to that list, so pushing through it fills the manager.
    struct Sector {
        const char* name;
        float angle;  // degrees from straight ahead, clockwise seen from above
        std::vector<engine::Ref<GameObject>>* bars;
    };
    // Left sectors have negative angles and right sectors positive ones, because angles run
    // clockwise from straight ahead. A name must stay paired with the list of the same name, or
    // the warning would light up on the wrong side.
    const std::array<Sector, 6> sectors{{{"BottomLeft", -160, &manager.bottomLeftSensorImages},
                                         {"BottomMiddle", 180, &manager.bottomMiddleSensorImages},
                                         {"BottomRight", 160, &manager.bottomRightSensorImages},
                                         {"TopLeft", -20, &manager.topLeftSensorImages},
                                         {"TopMiddle", 0, &manager.topMiddleSensorImages},
                                         {"TopRight", 20, &manager.topRightSensorImages}}};
    // Bar 0 (green) lies farthest out, bar 2 (red) nearest the car.
    constexpr std::array<float, 3> kBarDistance{125, 105, 85};
    constexpr std::array<engine::Color, 3> kBarColor{
        {{0.2f, 0.85f, 0.2f, 1}, {1, 0.85f, 0.1f, 1}, {0.95f, 0.15f, 0.1f, 1}}};
    for (const Sector& sector : sectors) {
        auto& group = display.CreateChild(std::string(sector.name) + "Sensor");
        RectTransform::Of(group).StretchToParent();
        const float radians = sector.angle * 3.14159265f / 180.0f;
        for (size_t bar = 0; bar < 3; ++bar) {
            // The angle starts at up and runs clockwise, so the sine gives x and the cosine gives
            // y. For TopRight at 20 degrees, bar 0 at distance 125 lands at about {42.8, 117.5},
            // and bar 2 at distance 85 at about {29.1, 79.9}.
            const Vector2 at{std::sin(radians) * kBarDistance[bar], std::cos(radians) * kBarDistance[bar]};
            auto& image = Picture(group, "Bar" + std::to_string(bar), at, {46, 14});
            image.SetColor(kBarColor[bar]);
            // A positive turn about z is counter-clockwise, so the clockwise sector angle is
            // negated. This keeps the bar's long side square to the line from the car.
            image.transform().SetLocalEulerAngles({0, 0, -sector.angle});
            image.gameObject().SetActive(false);
            // The position in the list is the bar number, so each list holds green, yellow and red
            // in that order. Changing the loop's order would change which bar a distance lights.
            sector.bars->push_back(&image.gameObject());
        }
    }
}

// The mini-map over the safe area of the map: its picture drawn from the map's own meshes.
void AddMiniMap(engine::Scene& scene, const MapTemplate& map) {
    // World x and z become the two axes of the flat map; height plays no part from here on.
    const Vector2 areaMin{map.areaMin.x, map.areaMin.z}, areaMax{map.areaMax.x, map.areaMax.z};
    // Each side is at least 1, which keeps the divisions by the longer side further down away from
    // zero when the map has an empty area.
    const Vector2 area{std::max(1.0f, areaMax.x - areaMin.x), std::max(1.0f, areaMax.y - areaMin.y)};
    auto& safeArea = scene.CreateObject("MiniMapSafeArea");
    // Centre and scale turn a unit square into the map's area. For an area from (-100, -50) to
    // (300, 150) the centre is (100, 0, 50) and the scale (400, 1, 200), so the local corner at
    // -0.5, -0.5 falls on (-100, -50).
    safeArea.transform().SetPosition({(areaMin.x + areaMax.x) / 2, 0, (areaMin.y + areaMax.y) / 2});
    safeArea.transform().SetLocalScale({area.x, 1, area.y});
    {
        auto quad = std::make_shared<engine::Mesh>("MiniMapSafeArea");
        quad->SetVertices({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}});
        quad->SetTriangles({0, 2, 1, 1, 2, 3});
        quad->RecalculateBounds();
        safeArea.AddComponent<engine::MeshFilter>().SetSharedMesh(quad);
        safeArea.AddComponent<engine::MeshRenderer>().SetEnabled(false);  // marks the area, draws nothing
        auto& marker = safeArea.AddComponent<MiniMapSafeArea>();
        // Takes local coordinates of the scaled object, so half a unit is half the area. The
        // corners are children and follow if the safe area is moved or resized.
        auto corner = [&safeArea](const char* name, float x, float z) {
            auto& c = safeArea.CreateChild(name);
            c.transform().SetLocalPosition({x, 0, z});
            return engine::Ref<engine::Transform>(&c.transform());
        };
        // Up means towards positive z and right towards positive x, the same directions in which
        // the picture's tiles are laid out.
        marker.leftUpCorner = corner("LeftUpCorner", -0.5f, 0.5f);
        marker.rightUpCorner = corner("RightUpCorner", 0.5f, 0.5f);
        marker.leftDownCorner = corner("LeftDownCorner", -0.5f, -0.5f);
        marker.rightDownCorner = corner("RightDownCorner", 0.5f, -0.5f);
    }

    auto& canvasObject = scene.CreateObject("MiniMapCanvas");
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingOrder(15);
    // Kept outside the canvas, so hiding the content or one of the frames leaves the manager's own
    // object active.
    auto& holder = scene.CreateObject("MiniMapManager");
    auto& miniMap = holder.AddComponent<MiniMapManager>();
    miniMap.mainCanvas = &canvas;
    miniMap.miniMapSafeAreaTransform = &safeArea.transform();

    auto& content = canvasObject.CreateChild("MiniMap");
    RectTransform::Of(content).StretchToParent();
    // Parent of both frames and of the player indicators, so switching this one object hides the
    // whole mini-map.
    miniMap.uiContent = &content;

    auto& small = content.CreateChild("SmallMiniMap");
    Place(small, {-420, 340}, {300, 300}).gameObject().AddComponent<engine::ui::Image>();
    // Each frame shows only its part of the map picture.
    small.AddComponent<engine::ui::RectMask2D>();
    miniMap.smallMiniMap = &small;
    auto& smallParent = small.CreateChild("MapParent");
    RectTransform::Of(smallParent).StretchToParent();
    miniMap.mapParentForSmallMiniMap = &RectTransform::Of(smallParent);
    // Fills the entire 300 by 300 frame, so a touch anywhere on the small map opens the large one.
    // It is made after the map's parent and before the zoom button, since later siblings lie on
    // top: the button covers the map, and the zoom button stays reachable above it.
    auto& open = MakeButton(small, "MaximizeButton", {0, 0}, {300, 300});
    open.image()->SetColor({1, 1, 1, 0});
    BindClick(open, "MiniMapManager.MaximizeMinimap", miniMap, &MiniMapManager::MaximizeMinimap);
    auto& zoom = MakeButton(small, "ZoomButton", {115, -115}, {60, 60});
    BindClick(zoom, "MiniMapManager.OnClickZoomForSmallMiniMap", miniMap,
              &MiniMapManager::OnClickZoomForSmallMiniMap);

    auto& maximized = content.CreateChild("MaximizedMiniMap");
    Place(maximized, {0, 0}, {1000, 1000}).gameObject().AddComponent<engine::ui::Image>();
    maximized.AddComponent<engine::ui::RectMask2D>();
    miniMap.maximizedMiniMap = &maximized;
    auto& close = MakeButton(maximized, "CloseButton", {460, 460}, {90, 90});
    BindClick(close, "MiniMapManager.MinimizeMinimap", miniMap, &MiniMapManager::MinimizeMinimap);
    miniMap.closeButtonForMaximizedMiniMap = &close.transform();
    // The scene starts with the small map showing.
    maximized.SetActive(false);

    // The picture keeps the area's proportions; its longer side is 1000 interface units.
    const float unitsPerMetre = 1000.0f / std::max(area.x, area.y);
    const Vector2 pictureSize{area.x * unitsPerMetre, area.y * unitsPerMetre};
    // There is one picture for both frames, and it starts inside the small one. The maximized
    // frame is built without a map of its own.
    auto& view = smallParent.CreateChild("MapView");
    auto& viewRect = RectTransform::Of(view);
    viewRect.StretchToParent();
    miniMap.mapRectTransform = &viewRect;
    // The view catches the touches that pan the maximized map; the small map's button lies over it.
    view.AddComponent<engine::ui::Image>().SetColor({1, 1, 1, 0});
    auto& zoomView = view.AddComponent<engine::kits::SimpleZoom>();
    miniMap.simpleZoom = &zoomView;
    auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
    miniMap.multiTouchScrollRect = &scroll;
    auto& viewport = view.CreateChild("Viewport");
    RectTransform::Of(viewport).StretchToParent();
    miniMap.texturePackParent = &RectTransform::Of(viewport);
    auto& picture = viewport.CreateChild("MapPicture");
    auto& pictureRect = Place(picture, {0, 0}, pictureSize);
    miniMap.texturePackTransform = &pictureRect;
    // Zooming and scrolling act on the same rectangle, the picture, which is also the manager's
    // texture pack transform. All three references have to name the same object.
    zoomView.content = &pictureRect;
    scroll.content = &pictureRect;

    // The tiles, drawn from the map built into the scene.
    miniMap.coloumnCount = 3;
    // Both counts are set before the drawing below reads them, and the sprite grid handed to the
    // manager has exactly this many rows and columns.
    miniMap.rowCount = 3;
    const std::string mapName = map.model().data().at("root").value("name", std::string());
    // The map's object is found by the name in its model data. If it has not been built, the block
    // is skipped: no sprites and no tiles, but the frames and buttons still exist.
    if (GameObject* mapRoot = RootNamed(scene, mapName)) {
        constexpr int kPixelsPerTile = 128;
        const int columns = miniMap.coloumnCount, rows = miniMap.rowCount;
        // The longer side gets 3 * 128 = 384 pixels. For 400 by 200 metres that is 0.96 pixels per
        // metre, giving a picture of 384 by 192. Each side is rounded per tile and then
        // multiplied, so it divides evenly into tiles, and a very narrow map still gets one pixel
        // per tile.
        const float pixelsPerMetre = kPixelsPerTile * std::max(columns, rows) / std::max(area.x, area.y);
        const int width =
            columns * std::max(1, static_cast<int>(std::lround(area.x * pixelsPerMetre / columns)));
        const int height = rows * std::max(1, static_cast<int>(std::lround(area.y * pixelsPerMetre / rows)));
        auto drawn = MiniMapPicture::Draw(*mapRoot, areaMin, areaMax, width, height);
        miniMap.mapSprites = MiniMapPicture::Tiles(*drawn, mapName, columns, rows);
        const Vector2 tile{pictureSize.x / columns, pictureSize.y / rows};
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // The centre of a tile, measured from the picture's centre. With a width of 1000
                // and three columns, column 0 sits at 0.5 * 333.3 - 500 = -333.3. Row 0 is the
                // bottom row, and the sprites are indexed by row first.
                const Vector2 at{(c + 0.5f) * tile.x - pictureSize.x / 2,
                                 (r + 0.5f) * tile.y - pictureSize.y / 2};
                Picture(picture, "Tile_" + std::to_string(r) + "_" + std::to_string(c), at, tile)
                    .SetSprite(miniMap.mapSprites[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            }
    }

    // Both indicators belong to the shared content, not to a frame, and are made after the frames
    // so that they lie over them.
    auto& local = Picture(content, "LocalPlayerIndicator", {0, 0}, {34, 34});
    local.SetSprite(engine::ui::MakeSprite("Icons/MiniMapLocalPlayer", {34, 34}));
    local.SetColor({0.1f, 0.6f, 1, 1});
    miniMap.localPlayerIndicator = &local.rectTransform();
    auto& other = Picture(content, "OtherPlayerIndicator", {0, 0}, {30, 30});
    other.SetSprite(engine::ui::MakeSprite("Icons/MiniMapOtherPlayer", {30, 30}));
    other.SetColor({1, 0.35f, 0.2f, 1});
    miniMap.otherPlayerIndicator = &other.rectTransform();

    miniMap.zoomsForSmallMiniMap = {0.6f, 1.0f, 1.6f};
    // An index into the list above, so 1 selects the zoom of 1.0. Keep it inside the list when
    // zooms are added or removed.
    miniMap.defaultZoomIndexForSmallMiniMap = 1;
    miniMap.minZoomForMaximizedMiniMap = 1;
    miniMap.maxZoomForMaximizedMiniMap = 6;
    miniMap.fixScaleForPlayerIndicatorInSmallMap = 1;
    miniMap.fixScaleForPlayerIndicatorInMaximizedMap = 1.4f;
}
}  // namespace

// The three builders do not depend on one another's order, but they do depend on what is already
// in the scene. Every call creates new objects, so a second call on the same scene would add a
// second set.
void AddDrivingInterface(engine::Scene& scene, const MapTemplate& map) {
    AddControllerButtons(scene);
    AddParkingSensorDisplay(scene);
    AddMiniMap(scene, map);
}

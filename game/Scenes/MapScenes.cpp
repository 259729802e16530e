/*
 * Builds the driving maps from templates. BuildMapScene loads the template for a map name, builds
 * its model, then adds the hub, driving objects, spawn points, traffic, level managers and
 * interfaces around it; the three public builders differ in the map name and in whether city
 * ambience is added. Steps are joined in two ways: through the InGameManager reference passed
 * along, and through root objects that later steps find by name. Because of those lookups, a step
 * moved ahead of the one that creates its object would quietly leave a field unset.
 */
#include <string>

#include "Game/DriftManager.h"
#include "Game/GameNotifications.h"
#include "Game/MapTemplate.h"
#include "Game/MultiplayerSpawnPointManager.h"
#include "Game/ParkingManager.h"
#include "Game/SetTrafficSpawnerParent.h"
#include "Game/SpawnPoint.h"
#include "Game/SpawnPointManager.h"
#include "Game/TrafficManager.h"
#include "Game/TrafficTurner.h"
#include "Game/VehicleCamera.h"
#include "Game/WorldEndPanel.h"
#include "Native/InGameAdManager.h"
#include "Native/MultiplayerAdManager.h"
#include "Scenes/DrivingInterface.h"
#include "Scenes/DrivingObjects.h"
#include "Scenes/EventWindows.h"
#include "Scenes/HeadsUpObjects.h"
#include "Scenes/ResultWindows.h"
#include "Scenes/RoomWindows.h"
#include "Scenes/SceneBuilders.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/SettingsWindows.h"
#include "Scenes/SoundObjects.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/InGameTutorialManager.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "SystemsAndManagers/SwitchTextWithLanguage.h"
#include "UI/Game/MobileDriveButtons.h"
#include "engine/core/GameObject.h"
#include "engine/kits/TrafficLane.h"
#include "engine/kits/TrafficSpawner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

// Puts the countdown text on a canvas of its own. Sorting order 50 places it over the notices
// (40), the tutorial (35) and the hub's interface (30). The text object starts inactive, while the
// manager sits on a separate active object and keeps a pointer to it.
MultiplayerAdManager& AddMultiplayerAdManager(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("AdsCanvas");
    canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(50);
    auto& text = SceneWidgets::Label(canvas, "InformationText", {0, 420}, {600, 80}, 44);
    text.gameObject().SetActive(false);
    auto& countdown = scene.CreateObject("MultiplayerAdManager").AddComponent<MultiplayerAdManager>();
    countdown.screenShowTime = 10;
    countdown.InformationText = &text;
    return countdown;
}

namespace {
using GameMode = GameModeManager::GameMode;
using SceneWidgets::BindClick;
using SceneWidgets::Label;
using SceneWidgets::MakeButton;
using SceneWidgets::Place;

// Searches root objects alone, so a child with the same name is not found. The first match wins
// when names repeat, and null means no such root; callers test for it before using the object.
engine::GameObject* RootNamed(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (root->name() == name) return root;
    return nullptr;
}

engine::ui::Text& LocalizedLabel(engine::GameObject& parent, const std::string& name, const std::string& key,
                                 engine::Vector2 position, engine::Vector2 size, int fontSize) {
    // The label's text is not set here. The key goes to the language component on the same object
    // instead.
    auto& text = Label(parent, name, position, size, fontSize);
    text.gameObject().AddComponent<SwitchTextWithLanguage>().id = key;
    return text;
}

// The spawn points of both kinds, each a marked transform.
void AddSpawnPoints(engine::Scene& scene, const MapTemplate& map) {
    auto& root = scene.CreateObject("SpawnPointManager");
    auto& manager = root.AddComponent<SpawnPointManager>();
    auto& multiplayerHolder = scene.CreateObject("MultiplayerSpawnPointManager");
    auto& multiplayer = multiplayerHolder.AddComponent<MultiplayerSpawnPointManager>();
    // Creates one marked transform for each pose, under a child named after the group, and appends
    // it to the given list. Three poses give SpawnPoint_1 to SpawnPoint_3, stored at indices 0 to
    // 2, so a list index matches the pose's index in the template.
    auto add = [&](const char* group, const std::vector<MapTemplate::Pose>& poses, GameMode mode,
                   std::vector<engine::Ref<engine::Transform>>& into) {
        auto& parent = root.CreateChild(group);
        for (size_t i = 0; i < poses.size(); ++i) {
            auto& point = parent.CreateChild("SpawnPoint_" + std::to_string(i + 1));
            point.transform().SetPositionAndRotation(poses[i].position, poses[i].rotation);
            point.AddComponent<SpawnPoint>()._gameMode = static_cast<int>(mode);
            into.push_back(&point.transform());
        }
    };
    add("FreeDrive", map.freeDriveSpawnPoints, GameMode::FREEDRIVE, manager.freeDriveSpawnPoints);
    add("Multiplayer", map.multiplayerSpawnPoints, GameMode::MULTIPLAYER, manager.multiplayerSpawnPoints);
    // Has to follow the second add call, since before it the manager's multiplayer list is still
    // empty.
    multiplayer.spawnPoints = manager.multiplayerSpawnPoints;
}

// The traffic system: the spawner on its lanes, the parent of its cars and the turners.
void AddTraffic(engine::Scene& scene, const MapTemplate& map) {
    auto& content = scene.CreateObject("Traffic");
    scene.CreateObject("TrafficManager").AddComponent<TrafficManager>().content = &content;
    // A map without lanes keeps the manager and its empty content object, but gets no spawner, and
    // its turners are skipped too.
    if (map.lanes.empty()) return;
    auto& spawnerObject = content.CreateChild("TrafficSpawner");
    auto& spawner = spawnerObject.AddComponent<engine::TrafficSpawner>();
    auto& cars = content.CreateChild("TrafficCars");
    spawner.trafficCarsParent = &cars.transform();
    auto& lanesParent = content.CreateChild("TrafficLanes");
    // Kept in template order, with one entry per template lane, so that an index from the template
    // can be turned into a lane object further down.
    std::vector<engine::TrafficLane*> lanes;
    for (const auto& l : map.lanes) {
        auto& lane = lanesParent.CreateChild(l.name).AddComponent<engine::TrafficLane>();
        lane.points = l.points;
        lane.loop = l.loop;
        lanes.push_back(&lane);
        spawner.lanes.push_back(&lane);
    }
    // A second pass is needed because a lane may name an opposite that comes after it. With two
    // lanes where lane 0 names lane 1, lane 1 does not exist yet while lane 0 is being created. An
    // index outside the list, such as -1 or 2 in that example, leaves the field as it was.
    for (size_t i = 0; i < map.lanes.size(); ++i) {
        const int opposite = map.lanes[i].opposite;
        if (opposite >= 0 && static_cast<size_t>(opposite) < lanes.size())
            lanes[i]->opposite = lanes[static_cast<size_t>(opposite)];
    }
    auto& turners = content.CreateChild("TrafficTurners");
    for (const auto& t : map.turners) {
        auto& zone = turners.CreateChild(t.name);
        zone.transform().SetPositionAndRotation(t.pose.position, t.pose.rotation);
        auto& box = zone.AddComponent<engine::BoxCollider>();
        box.SetSize(t.size);
        // As a trigger the box reports cars that enter it instead of blocking them.
        box.SetIsTrigger(true);
        zone.AddComponent<TrafficTurner>();
    }
    spawnerObject.AddComponent<SetTrafficSpawnerParent>();
}

// The panel shown when the car leaves the map, and the notices of the hub.
void AddNotices(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("InGameNoticesCanvas");
    canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(40);
    auto& panelObject = canvas.CreateChild("WorldEndPanel");
    auto& panel = panelObject.AddComponent<WorldEndPanel>();
    auto& content = panelObject.CreateChild("Content");
    Place(content, {0, 0}, {1200, 300}).gameObject().AddComponent<engine::ui::Image>();
    LocalizedLabel(content, "Text", "endOfThisWorld", {0, 0}, {1100, 200}, 56);
    panel.content = &content;
    // The child is hidden rather than the panel object, because the WorldEndPanel component sits
    // on the latter and would be switched off with it.
    content.SetActive(false);

    auto& noticeObject = canvas.CreateChild("GameNotifications");
    auto& notices = noticeObject.AddComponent<GameNotifications>();
    auto& noticePanel = noticeObject.CreateChild("Panel");
    Place(noticePanel, {0, 440}, {1000, 120});
    notices.panel = &noticePanel.AddComponent<engine::ui::CanvasGroup>();
    // Hidden by transparency, not by deactivation: the panel object stays active, and raising the
    // alpha is enough to show the message.
    notices.panel->SetAlpha(0);
    notices.messageText = &Label(noticePanel, "MessageText", {0, 0}, {960, 100}, 40);
}

// The hub's own interface: the free-drive tutorial panel and the parking-sensor display.
void AddHubInterface(engine::Scene& scene, InGameManager& hub) {
    auto& canvas = scene.CreateObject("InGameCanvas");
    canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(30);
    auto& tutorial = canvas.CreateChild("FreeDriveTutorialPanel");
    Place(tutorial, {0, 0}, {1400, 700}).gameObject().AddComponent<engine::ui::Image>();
    LocalizedLabel(tutorial, "Text", "freeRide", {0, 200}, {1300, 200}, 48);
    auto& ok = MakeButton(tutorial, "FreeDriveTutorialButton", {0, -250}, {360, 120});
    BindClick(ok, "InGameManager.FreeDriveTutorialCompleted", hub,
              &InGameManager::FreeDriveTutorialCompleted);
    // Starts hidden. The hub holds the pointer to it, and the button inside reports back to the
    // hub through FreeDriveTutorialCompleted.
    tutorial.SetActive(false);
    hub.FreeDriveTutorialPanel = &tutorial;

    auto& sensor = canvas.CreateChild("ParkingSensor");
    Place(sensor, {-760, 300}, {300, 300});
    sensor.SetActive(false);
    hub.parkingSensor = &sensor;
}

}  // namespace

// Builds the first-drive tutorial as two panels, the steering choice and the gas pedal choice,
// both hidden at first and handed to the manager. The scene must already hold the root
// DriveControlsCanvas. Without it the tutorial is still built, but its main canvas is null and the
// pedal fields stay unset.
InGameTutorialManager& AddInGameTutorial(engine::Scene& scene) {
    auto* driveCanvas = RootNamed(scene, "DriveControlsCanvas");
    auto* controls = driveCanvas ? driveCanvas->GetComponentInChildren<MobileDriveButtons>(true) : nullptr;
    auto& canvas = scene.CreateObject("InGameTutorialCanvas");
    canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(35);
    auto& tutorial = scene.CreateObject("InGameTutorialManager").AddComponent<InGameTutorialManager>();
    tutorial.mainCanvas = driveCanvas;
    // The tutorial points at the same pedal widgets that the driving interface uses, rather than
    // at copies.
    if (controls) {
        tutorial.gradualGasPedalSlider = controls->gradualGasPedalSlider;
        tutorial.normalGasPedalButton = controls->normalGasPedalButton;
    }
    auto& background = canvas.CreateChild("Background");
    Place(background, {0, 0}, {1920, 1080}).gameObject().AddComponent<engine::ui::Image>();
    background.SetActive(false);
    tutorial.background = &background;

    using Control = SettingsPreferences::Control;
    using GasPedal = SettingsPreferences::GasPedal;
    auto& controlsPanel = canvas.CreateChild("ControlsPanel");
    Place(controlsPanel, {0, 0}, {1600, 800});
    // Makes one large choice button. With an icon field it also creates a picture and stores it
    // there. The gas pedal buttons pass null, so they get no picture and are given text labels
    // instead.
    auto choice = [&](engine::GameObject& panel, const char* name, engine::Vector2 at,
                      engine::Ref<engine::ui::Image>* icon) -> engine::ui::Button& {
        auto& button = MakeButton(panel, name, at, {420, 420});
        if (icon) {
            auto& picture = button.gameObject().CreateChild("Icon");
            *icon = &Place(picture, {0, 40}, {240, 240}).gameObject().AddComponent<engine::ui::Image>();
        }
        return button;
    };
    auto& wheel = choice(controlsPanel, "SteeringWheelButton", {-500, 0}, &tutorial.steeringWheelIcon);
    auto& arrows = choice(controlsPanel, "ArrowsButton", {0, 0}, &tutorial.arrowIcon);
    auto& gyro = choice(controlsPanel, "GyroButton", {500, 0}, &tutorial.gyroIcon);
    tutorial.steeringWheelButton = &wheel;
    tutorial.arrowsButton = &arrows;
    tutorial.gyroButton = &gyro;
    // The three buttons share one handler and differ in the control type bound to the click.
    BindClick(wheel, "InGameTutorialManager.ChooseControlType", tutorial,
              &InGameTutorialManager::ChooseControlType, Control::SteeringWheel);
    BindClick(arrows, "InGameTutorialManager.ChooseControlType", tutorial,
              &InGameTutorialManager::ChooseControlType, Control::Arrows);
    BindClick(gyro, "InGameTutorialManager.ChooseControlType", tutorial,
              &InGameTutorialManager::ChooseControlType, Control::Tilting);
    controlsPanel.SetActive(false);
    tutorial.controlsPanel = &controlsPanel;

    auto& gasPanel = canvas.CreateChild("GasPedalPanel");
    Place(gasPanel, {0, 0}, {1600, 800});
    auto& gradual = choice(gasPanel, "GradualButton", {-300, 0}, nullptr);
    auto& normal = choice(gasPanel, "NormalButton", {300, 0}, nullptr);
    Label(gradual.gameObject(), "Label", {0, -150}, {380, 80}, 36);
    Label(normal.gameObject(), "Label", {0, -150}, {380, 80}, 36);
    tutorial.gradualButton = &gradual;
    tutorial.normalButton = &normal;
    BindClick(gradual, "InGameTutorialManager.ChooseGasPedal", tutorial,
              &InGameTutorialManager::ChooseGasPedal, GasPedal::Gradual);
    BindClick(normal, "InGameTutorialManager.ChooseGasPedal", tutorial,
              &InGameTutorialManager::ChooseGasPedal, GasPedal::Normal);
    gasPanel.SetActive(false);
    tutorial.gasPedalPanel = &gasPanel;

    // Belongs to the controls panel but is created down here because its click carries the address
    // of the gas pedal panel, which has to exist first. The second button carries the driving
    // canvas in the same way, which is null when the lookup above found nothing.
    auto& next = MakeButton(controlsPanel, "ContinueButton", {0, -330}, {360, 110});
    BindClick(next, "InGameTutorialManager.Continue", tutorial, &InGameTutorialManager::Continue, &gasPanel);
    auto& done = MakeButton(gasPanel, "ContinueButton", {0, -330}, {360, 110});
    BindClick(done, "InGameTutorialManager.Continue", tutorial, &InGameTutorialManager::Continue,
              driveCanvas);

    auto& indicator = canvas.CreateChild("EngineStartIndicator");
    Place(indicator, {560, -180}, {200, 200});
    indicator.SetActive(false);
    tutorial.engineStartIndicator = &indicator;
    return tutorial;
}

namespace {
void BuildMapScene(engine::Scene& scene, const std::string& mapName, bool cityAmbience) {
    // The name is completed to a resource path: Map_City becomes Maps/Map_City.
    const MapTemplate map("Maps/" + mapName);
    map.model().Build(scene);
    // Before the hub, so that the interfaces are hidden before the hub opens the first one.
    AddHeadsUpObjects(scene);
    RoomWindows::AddToMapScene(scene);
    auto& hub = scene.CreateObject("InGameManager").AddComponent<InGameManager>();
    AddDrivingObjects(scene);
    // Follows AddDrivingObjects because the camera rig is looked up by name among the roots. If it
    // is absent, the hub's camera field is left unset.
    if (auto* rig = RootNamed(scene, "VehicleCamera")) hub.vehicleCamera = rig->GetComponent<VehicleCamera>();
    AddSpawnPoints(scene, map);
    AddTraffic(scene, map);
    // Creates the empty root objects that the template names. This loop has to run before the
    // ParkingLevels and DriftLevels lookups below, or roots listed in the template would not be
    // found.
    for (const auto& name : map.parents) {
        auto& parent = scene.CreateObject(name);
        // These two groups start inactive, with the hub holding their transforms; the other
        // parents stay active.
        if (name == "EventAreas" || name == "MysteryRewards") parent.SetActive(false);
        if (name == "EventAreas") hub.eventAreasParent = &parent.transform();
        if (name == "MysteryRewards") hub.mysteryRewardsParent = &parent.transform();
    }
    auto& parking = scene.CreateObject("ParkingManager").AddComponent<ParkingManager>();
    if (auto* parent = RootNamed(scene, "ParkingLevels")) parking.parkingLevelsParent = &parent->transform();
    // Runs after the levels parent has been assigned, so the parking manager is already linked to
    // its levels when the rest is wired.
    WireParkingManager(scene, parking);
    auto& drift = scene.CreateObject("DriftManager").AddComponent<DriftManager>();
    if (auto* parent = RootNamed(scene, "DriftLevels")) drift.DriftLevelsParent = &parent->transform();
    AddNotices(scene);
    AddHubInterface(scene, hub);
    AddDrivingInterface(scene, map);
    // Placed after the driving interface because it searches for the driving canvas and the pedals
    // inside it.
    AddInGameTutorial(scene);
    AddSoundEffects(scene);
    AddMenuMusic(scene);  // plays in drift games only
    if (cityAmbience) AddCityAmbience(scene);
    scene.CreateObject("SettingsApplier").AddComponent<SettingsApplier>();
    AddMultiplayerAdManager(scene);
    scene.CreateObject("InGameAdManager").AddComponent<InGameAdManager>();
    // Last: they list their screens with the scene's screen manager.
    ResultWindows::AddToMapScene(scene);
    EventWindows::AddToMapScene(scene, map, hub);
    SettingsWindows::AddToMapScene(scene);
}
}  // namespace

void BuildCityMapScene(engine::Scene& scene) {
    BuildMapScene(scene, "Map_City", true);
}
void BuildMountainMapScene(engine::Scene& scene) {
    BuildMapScene(scene, "Map_Mountain", false);
}
void BuildRaceTrackMapScene(engine::Scene& scene) {
    BuildMapScene(scene, "Map_RaceTrack", false);
}

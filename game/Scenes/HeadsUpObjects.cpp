/*
 * Builds two canvases for the map scene: one at sorting order 20 with six heads-up interfaces, and
 * one at 60 with the flare and the loading fade, which therefore draw above them. Each interface
 * starts from one template that makes its object, component, content and top bar; a function of
 * its own then adds the labels and stores them in the component's fields. The finished components
 * are listed in the manager on their canvas. Wiring the parking manager is a separate step that
 * searches the scene, so the drive buttons must exist with their gear lever set before it runs.
 */
#include "Scenes/HeadsUpObjects.h"

#include <memory>
#include <string>

#include "Game/ParkingManager.h"
#include "Scenes/SceneWidgets.h"
#include "UI/Game/CheckpointEventInterface.h"
#include "UI/Game/DriftInterface.h"
#include "UI/Game/EventLoadingEffect.h"
#include "UI/Game/FlareEffect.h"
#include "UI/Game/MobileDriveButtons.h"
#include "UI/Game/ParkingInterface.h"
#include "UI/Game/ParkourEventInterface.h"
#include "UI/Game/TestDriveInterface.h"
#include "UI/Game/TimeEventInterface.h"
#include "UI/Windows/InGameInterfaceManager.h"
#include "UI/Windows/PopupManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {
using SceneWidgets::Label;
using SceneWidgets::Place;

// An interface on its own object, with its content and the bar along the top of the screen.
template <typename Hud>
Hud& AddInterface(engine::GameObject& canvas, const std::string& name, engine::GameObject*& bar,
                  float barWidth) {
    // The name serves both as the object's name and as the component's id, so changing it changes
    // both.
    auto& object = canvas.CreateChild(name);
    auto& hud = object.AddComponent<Hud>();
    hud.id = name;
    auto& content = object.CreateChild("Content");
    Place(content, {0, 0}, {1920, 1080});
    hud.content = &content;
    // Written through the reference parameter, so the caller's pointer, null until now, can be
    // used as soon as this function returns.
    bar = &content.CreateChild("TopPanel");
    // Positions count from the centre: half of 1080 is 540, so a bar centred at 470 and 110 high
    // reaches up to 525, 15 units below the top edge.
    Place(*bar, {0, 470}, {barWidth, 110}).gameObject().AddComponent<engine::ui::Image>();
    return hud;
}

ParkingInterface& AddParkingInterface(engine::GameObject& canvas) {
    engine::GameObject* top = nullptr;
    auto& hud = AddInterface<ParkingInterface>(canvas, "ParkingInterface", top, 900);
    auto& bar = *top;
    Place(bar.CreateChild("CrashIcon"), {-250, 0}, {90, 90}).gameObject().AddComponent<engine::ui::Image>();
    hud.crashCountText = &Label(bar, "CrashCountText", {-120, 0}, {140, 90}, 44);
    // Shown until other code sets the counter, as is the "0/1" of the parking areas below.
    hud.crashCountText->SetText("0/3");
    Place(bar.CreateChild("ParkingAreaIcon"), {200, 0}, {90, 90})
        .gameObject()
        .AddComponent<engine::ui::Image>();
    hud.parkingAreaNumberText = &Label(bar, "ParkingAreaNumberText", {340, 0}, {140, 90}, 44);
    hud.parkingAreaNumberText->SetText("0/1");
    // The arrow at the gear lever is the driving buttons' (they show it by the parking status).
    return hud;
}

// The timer and the score goal get no starting text here, while the total starts as "00". The bar
// holds the lasting figures; the running score sits apart from it, in the content.
DriftInterface& AddDriftInterface(engine::GameObject& canvas) {
    engine::GameObject* top = nullptr;
    auto& hud = AddInterface<DriftInterface>(canvas, "DriftInterface", top, 1100);
    auto& bar = *top;
    auto& content = *hud.content;
    hud.timerText = &Label(bar, "TimerText", {-400, 0}, {200, 90}, 48);
    hud.totalPointText = &Label(bar, "TotalPointText", {60, 0}, {300, 90}, 48);
    hud.totalPointText->SetText("00");
    hud.ScoreGoalText = &Label(bar, "ScoreGoalText", {380, 0}, {300, 90}, 40);
    auto& combo = content.CreateChild("CurrentScoreDisplayer");
    Place(combo, {0, 300}, {500, 140});
    hud.currentScoreDisplayer = &combo;
    hud.currentPointText = &Label(combo, "CurrentPointText", {-60, 0}, {320, 120}, 64);
    auto& multiplier = combo.CreateChild("MultiplierDisplayer");
    Place(multiplier, {180, 0}, {140, 100}).gameObject().AddComponent<engine::ui::Image>();
    hud.multiplierDisplayer = &multiplier;
    hud.multiplierText = &Label(multiplier, "MultiplierText", {0, 0}, {130, 90}, 48);
    // The multiplier is a child of the combo but is switched off by itself as well, so activating
    // the combo brings back the points alone until the multiplier is activated too.
    combo.SetActive(false);
    multiplier.SetActive(false);
    return hud;
}

TestDriveInterface& AddTestDriveInterface(engine::GameObject& canvas) {
    engine::GameObject* bar = nullptr;
    auto& hud = AddInterface<TestDriveInterface>(canvas, "TestDriveInterface", bar, 400);
    // The component gets the bar itself besides the label in it, so it can reach the bar
    // separately from the content.
    hud.topPanel = bar;
    hud.timerText = &Label(*bar, "TimerText", {0, 0}, {300, 90}, 52);
    return hud;
}

// The big digits of an event's start countdown on their panel.
engine::GameObject& CountdownPanel(engine::GameObject& content, engine::Ref<engine::ui::Text>& digits) {
    // Fills two fields of the caller in one call: the label goes straight into its field through
    // `digits`, and the returned panel is stored by the caller. The panel starts inactive with a
    // single space as text, so whoever starts a countdown has to activate it and set the digits.
    auto& panel = content.CreateChild("CountdownPanel");
    Place(panel, {0, 100}, {600, 400});
    digits = &Label(panel, "CountdownText", {0, 0}, {560, 360}, 220);
    digits->SetText(" ");
    panel.SetActive(false);
    return panel;
}

// The labels share the bar without overlapping. The bar spans -500 to 500, and the three labels
// take -480 to -120, -90 to 210 and 280 to 480, so widening one means moving its neighbours.
TimeEventInterface& AddTimeEventInterface(engine::GameObject& canvas) {
    engine::GameObject* bar = nullptr;
    auto& hud = AddInterface<TimeEventInterface>(canvas, "TimeEventInterface", bar, 1000);
    hud.topPanel = bar;
    hud.eventText = &Label(*bar, "EventText", {-300, 0}, {360, 90}, 40);
    hud.levelNumberText = &Label(*bar, "LevelNumberText", {60, 0}, {300, 90}, 40);
    hud.timeCountdownText = &Label(*bar, "TimeCountdownText", {380, 0}, {200, 90}, 52);
    hud.countdownPanel = &CountdownPanel(*hud.content, hud.countdownText);
    return hud;
}

// One label more than the timed event, hence the wider bar: on -600 to 600 the labels take -580 to
// -220, -190 to 110, 150 to 330 and 360 to 560.
CheckpointEventInterface& AddCheckpointEventInterface(engine::GameObject& canvas) {
    engine::GameObject* bar = nullptr;
    auto& hud = AddInterface<CheckpointEventInterface>(canvas, "CheckpointEventInterface", bar, 1200);
    hud.topPanel = bar;
    hud.eventText = &Label(*bar, "EventText", {-400, 0}, {360, 90}, 40);
    hud.levelNumberText = &Label(*bar, "LevelNumberText", {-40, 0}, {300, 90}, 40);
    hud.checkpointsCountText = &Label(*bar, "CheckpointsCountText", {240, 0}, {180, 90}, 48);
    hud.timeCountdownText = &Label(*bar, "TimeCountdownText", {460, 0}, {200, 90}, 52);
    hud.startCountdownPanel = &CountdownPanel(*hud.content, hud.countdownText);
    return hud;
}

// Has neither a clock nor a start countdown, so only the two labels are set besides what the
// template fills in.
ParkourEventInterface& AddParkourEventInterface(engine::GameObject& canvas) {
    engine::GameObject* bar = nullptr;
    auto& hud = AddInterface<ParkourEventInterface>(canvas, "ParkourEventInterface", bar, 800);
    hud.eventTypeText = &Label(*bar, "EventTypeText", {-180, 0}, {360, 90}, 40);
    hud.levelNumberText = &Label(*bar, "LevelNumberText", {180, 0}, {300, 90}, 40);
    return hud;
}

// The flare and the loading fade, popups of the map scene over everything else.
void AddEffects(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("InGameEffectsCanvas");
    canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(60);
    auto& flareObject = canvas.CreateChild("FlareEffect");
    auto& flare = flareObject.AddComponent<FlareEffect>();
    flare.id = "FlareEffect";
    auto& flareImage = flareObject.CreateChild("Flare");
    Place(flareImage, {0, 0}, {1920, 1080});
    auto& image = flareImage.AddComponent<engine::ui::Image>();
    // The image covers the whole screen, so it must not be a raycast target, or it could take the
    // touches meant for the controls beneath.
    image.SetRaycastTarget(false);
    // Hidden in two ways, by zero alpha on the group and by the inactive object; showing the flare
    // takes undoing both.
    flareImage.AddComponent<engine::ui::CanvasGroup>().SetAlpha(0);
    flareImage.SetActive(false);

    auto& loadingObject = canvas.CreateChild("EventLoadingEffect");
    auto& loading = loadingObject.AddComponent<EventLoadingEffect>();
    loading.id = "EventLoadingEffect";
    auto& panel = loadingObject.CreateChild("BlackPanelForLoading");
    Place(panel, {0, 0}, {1920, 1080});
    auto& black = panel.AddComponent<engine::ui::Image>();
    // Here the transparency is in the image's own colour, not in a group, and the component is
    // handed the image, through which it can reach the colour.
    black.SetColor({0, 0, 0, 0});
    black.SetRaycastTarget(false);
    panel.SetActive(false);
    loading.blackPanelForLoading = &black;

    // Set last, since the list needs the addresses of both finished components.
    canvas.AddComponent<PopupManager>().popups = {&flare, &loading};
}

// Every texel has the same colour, so the small size loses nothing when the texture is stretched.
std::shared_ptr<engine::Texture2D> SolidTexture(const std::string& name, engine::Color32 color) {
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    texture->SetName(name);
    texture->Fill(color);
    return texture;
}
}  // namespace

void AddHeadsUpObjects(engine::Scene& scene) {
    auto& canvas = scene.CreateObject("InGameInterfacesCanvas");
    canvas.AddComponent<engine::ui::Canvas>().SetSortingOrder(20);
    auto& manager = canvas.AddComponent<InGameInterfaceManager>();
    // The manager keeps the interfaces in the order of these calls, as pointers to components that
    // belong to the canvas's children. A new interface has to be added here too, or the manager
    // won't know it.
    manager.interfaces.emplace_back(&AddParkingInterface(canvas));
    manager.interfaces.emplace_back(&AddDriftInterface(canvas));
    manager.interfaces.emplace_back(&AddTestDriveInterface(canvas));
    manager.interfaces.emplace_back(&AddTimeEventInterface(canvas));
    manager.interfaces.emplace_back(&AddCheckpointEventInterface(canvas));
    manager.interfaces.emplace_back(&AddParkourEventInterface(canvas));
    AddEffects(scene);
}

void WireParkingManager(engine::Scene& scene, ParkingManager& parking) {
    // One plain colour for each state of a bay: white, amber and green, all fully opaque.
    parking.normal = SolidTexture("ParkingAreaNormal", {255, 255, 255, 255});
    parking.inProgress = SolidTexture("ParkingAreaInProgress", {255, 196, 0, 255});
    parking.completed = SolidTexture("ParkingAreaCompleted", {40, 220, 70, 255});
    // Takes the first drive buttons found under any root, inactive ones included, and stops there.
    // If there are none, gearBox keeps the value it had.
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (auto* controls = root->GetComponentInChildren<MobileDriveButtons>(true)) {
            // Reads the lever once, so a lever assigned to the drive buttons later doesn't reach
            // the parking manager.
            parking.gearBox = controls->gearLever;
            break;
        }
}

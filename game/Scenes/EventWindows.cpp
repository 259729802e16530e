/*
 * Turns the "events" section of a map's data into a playable scene: trigger areas, speed checks,
 * reward pickups and the windows that go with them. AddToMapScene builds the world objects under
 * named roots, gives those roots to the hub and the event manager, and adds the windows last. The
 * event manager's object is kept inactive until its fields are filled. Roots and window managers
 * already in the scene are reused, so the map and the hub should be in place first. Missing
 * sections count as empty lists, and a map without events still gets its managers and windows.
 */
#include "Scenes/EventWindows.h"

#include <memory>
#include <string>

#include "Game/EventIconLookAt.h"
#include "Game/EventLevelTemplates.h"
#include "Game/InGameEventManager.h"
#include "Game/InGameEvents.h"
#include "Game/MapTemplate.h"
#include "Game/MysteryReward.h"
#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/SwitchTextWithLanguage.h"
#include "UI/Windows/CheckpointEventCompletedScreen.h"
#include "UI/Windows/EventAreaScreen.h"
#include "UI/Windows/EventFailScreen.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "UI/Windows/MysteryRewardPopup.h"
#include "UI/Windows/ParkourEventCompletedScreen.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/RestartButtonTextInGame.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SpeedEventPopup.h"
#include "UI/Windows/TimeEventCompletedScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::GameObject;
using engine::Json;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;
using SceneWidgets::Label;
using SceneWidgets::LocalizedLabel;
using SceneWidgets::MakeButton;
using SceneWidgets::Place;
using Event = InGameEvents::Event;

// Searches each root and everything below it, inactive objects included, and returns the first
// match or null. Inactive ones matter because a manager may sit on an object that is switched off
// while the scene is built.
template <typename T>
T* InScene(engine::Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
        if (auto* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Looks at root objects only. A null result is what makes Parent create the object.
GameObject* RootNamed(engine::Scene& scene, const std::string& name) {
    for (GameObject* root : scene.GetRootGameObjects())
        if (root->name() == name) return root;
    return nullptr;
}

// The root of that name, made when the map does not name it.
GameObject& Parent(engine::Scene& scene, const std::string& name) {
    GameObject* root = RootNamed(scene, name);
    return root ? *root : scene.CreateObject(name);
}

// Reads the first three numbers of an array as x, y and z. The checked access makes a shorter
// array an error instead of a silent zero. Positions, sizes and Euler angles all pass through
// here.
Vector3 Vec(const Json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

// What the world objects of the events are drawn with: the map's unit box and a plain colour each.
struct Look {
    // Stays null when the map has no mesh called "UnitBox". Every drawn object shares this one
    // mesh.
    std::shared_ptr<engine::Mesh> box;

    // Places the object before looking at the mesh, so without a box the layout stays the same and
    // only the drawing is missing. The scale serves as the size because the mesh is a unit box.
    // Each object gets a material of its own, so recolouring one leaves the others alone.
    void Solid(GameObject& object, Vector3 at, Vector3 scale, engine::Color color) const {
        object.transform().SetLocalPosition(at);
        object.transform().SetLocalScale(scale);
        if (!box) return;
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(box);
        auto material = std::make_shared<engine::Material>(object.name());
        material->SetColor(color);
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterials({material});
    }
};

// The box reports contact without blocking, so cars drive through it. The size applies in metres
// because the objects passed in keep a scale of 1; drawn parts are therefore separate children
// with their own scale.
void Trigger(GameObject& object, Vector3 size, const char* tag) {
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    object.SetTag(tag);
}

// Leaves the text empty. The caller either sets it or adds a component that supplies it in the
// chosen language.
engine::TextMesh& WorldText(GameObject& parent, const std::string& name, Vector3 at, float size) {
    GameObject& object = parent.CreateChild(name);
    object.transform().SetLocalPosition(at);
    auto& text = object.AddComponent<engine::TextMesh>();
    text.SetCharacterSize(size);
    return text;
}

// Every name that is not listed, including "TimeEvent" itself, gives the time event. A new kind in
// the map data needs a line here, or it will run as a time trial.
Event KindNamed(const std::string& kind) {
    if (kind == "ParkourEvent") return Event::ParkourEvent;
    if (kind == "CheckpointEvent") return Event::CheckpointEvent;
    if (kind == "SpeedCheckEvent") return Event::SpeedCheckEvent;
    return Event::TimeEvent;
}

// Returns the id under which the event's name is looked up for the current language, not the
// visible text. Kinds without a case of their own share "timeTrial".
const char* NameKeyOf(Event kind) {
    switch (kind) {
        case Event::ParkourEvent:
            return "parkour";
        case Event::CheckpointEvent:
            return "checkpoint";
        default:
            return "timeTrial";
    }
}

// A timed event's area: the trigger, its marking on the road and its name standing over it.
void AddEventArea(GameObject& parent, const Json& a, const Look& look) {
    GameObject& area = parent.CreateChild(a.at("name").get<std::string>());
    // Set in world space on the area itself. The marking and the label are children with local
    // positions, so they turn along with the trigger.
    area.transform().SetPositionAndRotation(Vec(a.at("position")),
                                            engine::Quaternion::Euler(Vec(a.at("rotation"))));
    const Vector3 size = Vec(a.at("size"));
    Trigger(area, size, "EventSystem");
    const Event kind = KindNamed(a.at("kind").get<std::string>());
    area.AddComponent<InGameEvents>().freeDriveEvent = kind;
    // Indexed by the kind's enum value; the remainder keeps the index inside the three colours for
    // a kind numbered 3 or above.
    const engine::Color colors[] = {{1, 0.78f, 0.1f, 0.6f}, {0.2f, 0.6f, 1, 0.6f}, {0.62f, 0.88f, 0, 0.6f}};
    // The trigger is centred on the area, so its bottom is at -size.y / 2. With a height of 4 the
    // slab's centre is at -1.95, 5 cm above that bottom, and it covers the trigger's full width
    // and length.
    look.Solid(area.CreateChild("Marking"), {0, 0.05f - size.y / 2, 0}, {size.x, 0.05f, size.z},
               colors[static_cast<int>(kind) % 3]);
    // Stands 1 unit above the trigger's top: at 3 for a height of 4.
    auto& label = WorldText(area, "Label", {0, size.y / 2 + 1, 0}, 1.6f);
    label.gameObject().AddComponent<SwitchTextWithLanguage>().id = NameKeyOf(kind);
    label.gameObject().AddComponent<EventIconLookAt>();
}

// A speed check: the trigger and the camera gantry; children 4 and 5 are the speed and its unit.
void AddSpeedCheck(GameObject& parent, const Json& a, const Look& look) {
    GameObject& area = parent.CreateChild(a.at("name").get<std::string>());
    area.transform().SetPositionAndRotation(Vec(a.at("position")),
                                            engine::Quaternion::Euler(Vec(a.at("rotation"))));
    const Vector3 size = Vec(a.at("size"));
    Trigger(area, size, "EventSystem");
    auto& settings = area.AddComponent<InGameEvents>();
    settings.freeDriveEvent = Event::SpeedCheckEvent;
    // A check without a required speed in the data gets 0, and the sign then shows 0 as well.
    settings.requiredSpeed = a.value("requiredSpeed", 0);
    const float w = size.x, h = size.y;
    const engine::Color grey{0.35f, 0.36f, 0.38f, 1};
    // The order of these children counts. The two posts, the bar and the camera take indexes 0 to
    // 3, which leaves 4 and 5 for the texts. A new part has to be added after the texts.
    look.Solid(area.CreateChild("PostLeft"), {-w / 2, 0, 0}, {0.4f, h, 0.4f}, grey);
    look.Solid(area.CreateChild("PostRight"), {w / 2, 0, 0}, {0.4f, h, 0.4f}, grey);
    look.Solid(area.CreateChild("Bar"), {0, h / 2, 0}, {w, 0.5f, 0.5f}, grey);
    // Hangs just under the bar: its top is at h / 2 - 0.3, while the bar's underside is at h / 2 -
    // 0.25.
    look.Solid(area.CreateChild("Camera"), {0, h / 2 - 0.6f, 0}, {0.8f, 0.6f, 0.8f}, {0.1f, 0.1f, 0.1f, 1});
    WorldText(area, "SpeedText", {-1.2f, h / 2 + 1.2f, 0}, 1.4f)
        .SetText(std::to_string(settings.requiredSpeed));
    WorldText(area, "UnitText", {1.6f, h / 2 + 1.2f, 0}, 0.9f).SetText("KPH");
}

// The trigger sits on the pickup and the visible box on a child, so tilting the box leaves the 3
// by 3 by 3 trigger upright and larger than what is drawn.
void AddMysteryReward(GameObject& parent, const Json& r, const Look& look) {
    GameObject& pickup = parent.CreateChild(r.at("name").get<std::string>());
    pickup.transform().SetPosition(Vec(r.at("position")));
    Trigger(pickup, {3, 3, 3}, "MysteryReward");
    auto& reward = pickup.AddComponent<MysteryReward>();
    const std::string kind = r.value("reward", std::string("Cash"));
    // Gold and Exp are recognised by name. Every other value, like a missing one, counts as Cash.
    reward._reward = kind == "Gold"  ? MysteryReward::Reward::Gold
                     : kind == "Exp" ? MysteryReward::Reward::Exp
                                     : MysteryReward::Reward::Cash;
    reward.rewardAmount = r.value("amount", 0);
    // Looked up directly by the reward's enum value, with no remainder taken, so a new reward kind
    // needs a colour here at its own index.
    const engine::Color colors[] = {
        {0.27f, 0.74f, 0.16f, 1}, {0.99f, 0.71f, 0.17f, 1}, {0.8f, 0.26f, 0.83f, 1}};
    GameObject& box = pickup.CreateChild("Box");
    look.Solid(box, {0, 0, 0}, {1.2f, 1.2f, 1.2f}, colors[static_cast<int>(reward._reward)]);
    // Set after Solid, which touches only position and scale, so the turn is kept.
    box.transform().SetLocalEulerAngles({45, 45, 0});
}

// ---- Windows -------------------------------------------------------------------------------------

// The panel every event window shows its content on, fading with its group.
GameObject& Panel(GameObject& content, Vector2 size, float alpha) {
    // The alpha is the state the window starts in. The area and result screens pass 0 and so begin
    // invisible, while the fail screen passes 1.
    GameObject& panel = content.CreateChild("Panel");
    Place(panel, {0, 0}, size);
    panel.AddComponent<ui::Image>().SetColor({0.1f, 0.1f, 0.12f, 0.9f});
    panel.AddComponent<ui::CanvasGroup>().SetAlpha(alpha);
    return panel;
}

// A row of a result screen: its icon and its text, on a group of its own.
ui::CanvasGroup& Row(GameObject& panel, const std::string& name, Vector2 at, ui::SpriteHandle icon,
                     engine::Ref<ui::Text>& text) {
    // Gives back two things: the group as the result, for fading the row as a whole, and the label
    // through the reference parameter, which the caller binds to the screen's own field. The icon
    // spans -305 to -215 and the text starts at -200, so the two do not overlap.
    GameObject& row = panel.CreateChild(name);
    Place(row, at, {700, 110});
    auto& group = row.AddComponent<ui::CanvasGroup>();
    auto& picture =
        Place(row.CreateChild("Icon"), {-260, 0}, {90, 90}).gameObject().AddComponent<ui::Image>();
    // The time and experience rows pass no icon, which leaves the image without a sprite.
    picture.SetSprite(std::move(icon));
    text = &Label(row, "Text", {60, 0}, {520, 100}, 64);
    return group;
}

// The buttons of a result or fail screen, served by the in-game screen buttons: restart (its
// caption follows the mode), and continue or leave.
ui::CanvasGroup& Buttons(GameObject& panel, Vector2 at, InGameScreenButtons& screenButtons, bool completed) {
    GameObject& buttons = panel.CreateChild("Buttons");
    Place(buttons, at, {900, 140});
    auto& group = buttons.AddComponent<ui::CanvasGroup>();
    // The caption is a plain label without a text key, because a component on the button supplies
    // it.
    auto& restart = MakeButton(buttons, "RestartButton", {-200, 0}, {360, 120});
    restart.gameObject().AddComponent<RestartButtonTextInGame>().text =
        &Label(restart.gameObject(), "Text", {0, 0}, {340, 100}, 40);
    SceneWidgets::BindClick(restart, screenButtons, &InGameScreenButtons::OnClickRestartButton);
    // The flag decides the button's name, its caption and its handler. All three choices must
    // agree, or a button would say one thing and do another.
    auto& next = MakeButton(buttons, completed ? "ContinueButton" : "LeaveEventButton", {200, 0}, {360, 120});
    LocalizedLabel(next.gameObject(), "Text", completed ? "continue" : "leaveEvent", {0, 0}, {340, 100}, 40);
    SceneWidgets::BindClick(next, screenButtons,
                            completed ? &InGameScreenButtons::OnClickContinueButton
                                      : &InGameScreenButtons::OnClickLeaveEventButton);
    return group;
}

EventAreaScreen& AddEventAreaScreen(GameObject& root) {
    auto& screen = SceneWidgets::Window<EventAreaScreen>(root, "EventAreaScreen", false);
    screen.backgroundActive = false;
    GameObject& panel = Panel(*screen.content, {760, 520}, 0);
    // Panel puts it in the middle, and this moves it to the left. At a width of 760 it then spans
    // -920 to -160, which leaves the middle of the view open while the player is still driving.
    ui::RectTransform::Of(panel).SetAnchoredPosition({-540, 60});
    screen.eventNameText = &Label(panel, "EventNameText", {0, 200}, {700, 90}, 60);
    screen.eventInfoText = &Label(panel, "EventInfoText", {0, 70}, {700, 150}, 34);
    auto& cash =
        Place(panel.CreateChild("CashIcon"), {-260, -60}, {70, 70}).gameObject().AddComponent<ui::Image>();
    cash.SetSprite(SceneWidgets::MoneyIcon());
    screen.eventCashRewardText = &Label(panel, "EventCashRewardText", {-110, -60}, {220, 80}, 46);
    Place(panel.CreateChild("ExpIcon"), {60, -60}, {70, 70}).gameObject().AddComponent<ui::Image>();
    screen.eventExpRewardText = &Label(panel, "EventExpRewardText", {210, -60}, {220, 80}, 46);
    auto& start = MakeButton(panel, "StartButton", {0, -190}, {360, 110});
    LocalizedLabel(start.gameObject(), "Label", "startEvent", {0, 0}, {340, 100}, 48);
    // Start is handled by the screen itself, unlike the result screens, whose buttons go to the
    // shared in-game handler.
    SceneWidgets::BindClick(start, screen, &EventAreaScreen::OnClickStartButton);
    return screen;
}

// One builder for the three result screens, which have the reward row, experience row and buttons
// in common. The rows are handed over as groups so that the screen can bring them in one by one.
template <typename Screen>
Screen& AddEventCompletedScreen(GameObject& root, const std::string& name, bool timeRow,
                                InGameScreenButtons& screenButtons) {
    auto& screen = SceneWidgets::Window<Screen>(root, name, false);
    GameObject& panel = Panel(*screen.content, {1100, 820}, 0);
    LocalizedLabel(panel, "Title", "eventCompleted", {0, 330}, {1000, 110}, 72);
    screen.rewardPanel = &Row(panel, "RewardPanel", {0, 170}, SceneWidgets::MoneyIcon(), screen.rewardText);
    // Decided at compile time: a screen type without a timePanel member never compiles this block,
    // so no empty row is made for it.
    if constexpr (requires { screen.timePanel; }) {
        screen.timePanel = &Row(panel, "TimePanel", {0, 40}, nullptr, screen.timeText);
    }
    // Rows are 130 apart and 110 high. With a time row at 40, the experience row goes to -90;
    // without one it moves up to 40 and closes the gap. Pass timeRow as true exactly for the types
    // that have a timePanel, since the flag moves only this row.
    screen.expPanel = &Row(panel, "ExpPanel", {0, timeRow ? -90.0f : 40.0f}, nullptr, screen.expText);
    screen.buttons = &Buttons(panel, {0, -300}, screenButtons, true);
    return screen;
}

// Shown at full alpha from the start, and the group returned by Buttons is not kept, so the screen
// gets no reference for fading its parts.
EventFailScreen& AddEventFailScreen(GameObject& root, InGameScreenButtons& screenButtons) {
    auto& screen = SceneWidgets::Window<EventFailScreen>(root, "EventFailScreen", false);
    GameObject& panel = Panel(*screen.content, {1000, 600}, 1);
    LocalizedLabel(panel, "Title", "timeIsUp", {0, 180}, {900, 120}, 80);
    Buttons(panel, {0, -160}, screenButtons, false);
    return screen;
}

// Leaves the popup in its resting state: the object and its frame are active, while the speed
// panel is switched off at alpha 0 with both outcome panels off inside it.
SpeedEventPopup& AddSpeedEventPopup(GameObject& root) {
    GameObject& object = root.CreateChild("SpeedEventPopup");
    ui::RectTransform::Of(object).StretchToParent();
    auto& popup = object.AddComponent<SpeedEventPopup>();
    popup.id = "SpeedEventPopup";
    // Child 0: the popup's frame, hidden while the panel fades out.
    GameObject& frame = object.CreateChild("Frame");
    ui::RectTransform::Of(frame).StretchToParent();
    GameObject& speed = frame.CreateChild("SpeedPanel");
    Place(speed, {0, 300}, {900, 140}).gameObject().AddComponent<ui::Image>().SetColor({0, 0, 0, 0.6f});
    speed.AddComponent<ui::CanvasGroup>().SetAlpha(0);
    popup.speedPanel = &speed;
    popup.speedText = &Label(speed, "SpeedText", {0, 0}, {860, 110}, 56);
    // Takes the same place as the "be faster" panel further down, because a speed check ends in
    // one or the other. The shared spot begins 10 units below the speed panel: -130 + 50 = -80
    // against its lower edge at -70.
    GameObject& reward = speed.CreateChild("RewardPanel");
    Place(reward, {0, -130}, {500, 100});
    reward.AddComponent<ui::CanvasGroup>();
    auto& money =
        Place(reward.CreateChild("MoneyIcon"), {-170, 0}, {80, 80}).gameObject().AddComponent<ui::Image>();
    money.SetSprite(SceneWidgets::MoneyIcon());
    popup.rewardMoneyText = &Label(reward, "RewardMoneyText", {60, 0}, {360, 90}, 52);
    GameObject& icons = reward.CreateChild("AnimMoneyIcons");
    Place(icons, {-170, 0}, {80, 80});
    // All five start stacked at the centre of their parent, which lies exactly on the money icon,
    // so they appear to fly out of it. They are transparent at first and take no touches.
    for (int i = 0; i < 5; ++i) {
        auto& icon = Place(icons.CreateChild("Money_" + std::to_string(i + 1)), {0, 0}, {60, 60})
                         .gameObject()
                         .AddComponent<ui::Image>();
        icon.SetSprite(SceneWidgets::MoneyIcon());
        icon.SetColor({1, 1, 1, 0});
        icon.SetRaycastTarget(false);
    }
    popup.animMoneyIconsParent = &icons.transform();
    reward.SetActive(false);
    popup.rewardPanel = &reward;
    GameObject& faster = speed.CreateChild("BeFasterPanel");
    Place(faster, {0, -130}, {500, 100});
    popup.beFasterPanel = &faster.AddComponent<ui::CanvasGroup>();
    popup.beFasterPanel->SetAlpha(0);
    LocalizedLabel(faster, "Text", "beFaster", {0, 0}, {480, 90}, 52);
    faster.SetActive(false);
    // Switched off last, once its children are in place. The target below belongs to the frame, so
    // it stays active while this panel is off.
    speed.SetActive(false);
    // Where the flying money lands: the money counter at the top of the screen.
    GameObject& target = frame.CreateChild("MoneyTarget");
    popup.moneyGoPositionRectTransform = &Place(target, {700, 480}, {10, 10});
    return popup;
}

// Only the banner is switched off at the end. The popup's own object stays active, and the banner
// is its first child.
MysteryRewardPopup& AddMysteryRewardPopup(GameObject& root) {
    GameObject& object = root.CreateChild("MysteryRewardPopup");
    ui::RectTransform::Of(object).StretchToParent();
    auto& popup = object.AddComponent<MysteryRewardPopup>();
    popup.id = "MysteryRewardPopup";
    GameObject& banner = object.CreateChild("Banner");
    Place(banner, {0, 260}, {700, 200}).gameObject().AddComponent<ui::Image>().SetColor({0, 0, 0, 0.6f});
    GameObject& rewardArea = banner.CreateChild("Reward");
    Place(rewardArea, {0, 0}, {700, 200});
    popup.mysteryRewardBigRewardIcon = &Place(rewardArea.CreateChild("BigRewardIcon"), {-220, 0}, {140, 140})
                                            .gameObject()
                                            .AddComponent<ui::Image>();
    popup.mysteryRewardText = &Label(rewardArea, "MysteryRewardText", {80, 0}, {400, 120}, 72);
    GameObject& icons = rewardArea.CreateChild("AnimIcons");
    Place(icons, {-220, 0}, {140, 140});
    // Spreads the icons evenly around the centre: (i - 2) * 60 gives -120, -60, 0, 60 and 120, all
    // 90 units up.
    for (int i = 0; i < 5; ++i) {
        auto& icon = Place(icons.CreateChild("Icon_" + std::to_string(i + 1)),
                           {static_cast<float>(i - 2) * 60, 90}, {50, 50})
                         .gameObject()
                         .AddComponent<ui::Image>();
        icon.SetColor({1, 1, 1, 0});
        icon.SetRaycastTarget(false);
    }
    // The last child is the shine behind the icons, not a flying icon.
    Place(icons.CreateChild("Shine"), {0, 0}, {160, 160})
        .gameObject()
        .AddComponent<ui::Image>()
        .SetRaycastTarget(false);
    // This parent has six children: the five flying icons at indexes 0 to 4 and the shine at 5.
    // Code that walks them has to stop before the last.
    popup.mysteryRewardAnimMoneyIconsParent = &icons.transform();
    // All three sprites are handed over, and the big icon gets none here, because the kind of
    // reward is not known until one is found.
    popup.cashIcon = SceneWidgets::MoneyIcon();
    popup.goldIcon = SceneWidgets::GoldIcon();
    popup.expIcon = ui::MakeSprite("ExpIcon");
    banner.SetActive(false);
    return popup;
}

// Builds all event windows on one canvas and adds them to the lists of the managers in the scene.
// Entries that are already listed stay, since the new ones are appended.
void AddWindows(engine::Scene& scene) {
    ScreenManager* screens = InScene<ScreenManager>(scene);
    PopupManager* popups = InScene<PopupManager>(scene);
    InGameScreenButtons* screenButtons = InScene<InGameScreenButtons>(scene);
    // Screens and their buttons need these two components, so they are created when the scene has
    // none. The popup manager is treated differently: it is used only if it exists.
    if (!screens) screens = &scene.CreateObject("WindowManagers").AddComponent<ScreenManager>();
    if (!screenButtons)
        screenButtons = &scene.CreateObject("InGameScreenButtons").AddComponent<InGameScreenButtons>();
    GameObject& canvas = scene.CreateObject("EventWindowsCanvas");
    // Lies between the mini-map's 15 and the 30 of the sensor canvas that AddParkingSensorDisplay
    // makes.
    canvas.AddComponent<ui::Canvas>().SetSortingOrder(25);
    GameObject& screenRoot = canvas.CreateChild("Screens");
    ui::RectTransform::Of(screenRoot).StretchToParent();
    screens->screens.emplace_back(&AddEventAreaScreen(screenRoot));
    // The four result and fail screens share this one handler, so restart, continue and leave act
    // the same from each of them.
    InGameScreenButtons& buttons = *screenButtons;
    screens->screens.emplace_back(&AddEventCompletedScreen<TimeEventCompletedScreen>(
        screenRoot, "TimeEventCompletedScreen", true, buttons));
    screens->screens.emplace_back(&AddEventCompletedScreen<CheckpointEventCompletedScreen>(
        screenRoot, "CheckpointEventCompletedScreen", false, buttons));
    screens->screens.emplace_back(&AddEventCompletedScreen<ParkourEventCompletedScreen>(
        screenRoot, "ParkourEventCompletedScreen", false, buttons));
    screens->screens.emplace_back(&AddEventFailScreen(screenRoot, buttons));
    GameObject& popupRoot = canvas.CreateChild("Popups");
    ui::RectTransform::Of(popupRoot).StretchToParent();
    auto& speed = AddSpeedEventPopup(popupRoot);
    auto& mystery = AddMysteryRewardPopup(popupRoot);
    // Without a popup manager both popups are still built under the canvas, but they are listed
    // nowhere.
    if (popups) {
        popups->popups.emplace_back(&speed);
        popups->popups.emplace_back(&mystery);
    }
}
}  // namespace

void EventWindows::AddToMapScene(engine::Scene& scene, const MapTemplate& map, InGameManager& hub) {
    Look look;
    // Skips empty entries and does not stop at a match, so the last mesh of that name is the one
    // used.
    for (const auto& mesh : map.model().meshes())
        if (mesh && mesh->name() == "UnitBox") look.box = mesh;
    // Falls back to an empty object, and each list below falls back to an empty array, so the
    // loops simply do nothing for a map without events.
    const Json events = map.model().data().value("events", Json::object());

    GameObject& areas = Parent(scene, "EventAreas");
    GameObject& speedChecks = Parent(scene, "SpeedCheckAreas");
    GameObject& pickups = Parent(scene, "MysteryRewards");
    for (const auto& a : events.value("eventAreas", Json::array())) AddEventArea(areas, a, look);
    for (const auto& a : events.value("speedChecks", Json::array())) AddSpeedCheck(speedChecks, a, look);
    // In the map data's order: the saved finds are indexes among these.
    for (const auto& r : events.value("mysteryRewards", Json::array())) AddMysteryReward(pickups, r, look);
    // The hub gets the areas and the pickups. The speed checks go to the event manager alone.
    hub.eventAreasParent = &areas.transform();
    hub.mysteryRewardsParent = &pickups.transform();

    auto& manager = scene.CreateObject("InGameEventManager");
    // The list is set before the manager wakes, which checks it.
    manager.SetActive(false);
    auto& eventManager = manager.AddComponent<InGameEventManager>();
    eventManager.eventAreasParent = &areas;
    eventManager.speedCheckAreasParent = &speedChecks;
    eventManager.mysteryRewardsParent = &pickups;
    // The three level parents are taken from the map if it names them and created empty if not, so
    // the manager has a valid transform for each.
    eventManager.timeLevelsParent = &Parent(scene, "TimeEventLevels").transform();
    eventManager.parkourLevelsParent = &Parent(scene, "ParkourEventLevels").transform();
    eventManager.checkpointLevelsParent = &Parent(scene, "CheckpointEventLevels").transform();
    // Levels are chosen by the name of the map's root in the model data, the same name the
    // mini-map uses to find the built map, so renaming the root affects both.
    eventManager.eventLevels =
        EventLevelTemplates::LevelsOn(map.model().data().at("root").value("name", std::string()));
    // This wakes the manager, so any field it reads on waking has to be set above this line.
    manager.SetActive(true);

    // Runs after the manager is active, so the windows do not exist yet when it wakes.
    AddWindows(scene);
}

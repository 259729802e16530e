/*
 * Builds the windows shown over a drive: parking and drift level completed, level failed, pause
 * and test drive completed. AddToMapScene finds or makes the scene's ScreenManager, creates one
 * InGameScreenButtons, builds the five screens on a single canvas and lists them with the manager.
 * The builders store in the screen's fields the widgets it has to change later. Presses go to the
 * screen itself on the parking and test drive screens, to the shared InGameScreenButtons on the
 * drift and fail screens, and to either on the pause screen. The driving controls must already be
 * in the scene for their pause button to be connected.
 */
#include "Scenes/ResultWindows.h"

#include <string>

#include "Native/TriggerInterstitialButton.h"
#include "Scenes/SceneWidgets.h"
#include "UI/Game/ControllerButtons.h"
#include "UI/Windows/DriftLevelCompletedScreen.h"
#include "UI/Windows/InGameScreenButtons.h"
#include "UI/Windows/ParkingAndDriftFailScreen.h"
#include "UI/Windows/ParkingLevelCompletedScreen.h"
#include "UI/Windows/PauseScreen.h"
#include "UI/Windows/RestartButtonTextInGame.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/TestDriveCompletedScreen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace ResultWindows {
namespace {
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using SceneWidgets::BindClick;
using SceneWidgets::Label;
using SceneWidgets::LocalizedLabel;
using SceneWidgets::MakeButton;
using SceneWidgets::Place;
using SceneWidgets::Window;

// A dimmed backdrop over the game with a panel and its title.
GameObject& Panel(WindowBase& window, Vector2 size, const char* titleKey) {
    // The window's content must exist by now. The backdrop goes on the content and the panel is
    // its child, so the two show and hide together.
    GameObject& content = *window.content;
    content.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.6f});
    GameObject& panel = content.CreateChild("Panel");
    Place(panel, {0, 0}, size);
    panel.AddComponent<ui::Image>().SetColor({0.12f, 0.12f, 0.14f, 1});
    // The title sits 70 below the panel's top edge: on the fail screen, 820 high, that is y 340. A
    // null key leaves it out, as on the two completed screens, which place a level number there
    // instead.
    if (titleKey) LocalizedLabel(panel, "Title", titleKey, {0, size.y / 2 - 70}, {size.x - 80, 80}, 52);
    return panel;
}

// The fixed width of 380 is what the callers' positions rely on: buttons at -390, 0 and 390 stand
// ten units apart.
ui::Button& CaptionButton(GameObject& parent, const std::string& name, Vector2 at, const char* key) {
    ui::Button& button = MakeButton(parent, name, at, {380, 110});
    LocalizedLabel(button.gameObject(), "Text", key, {0, 0}, {360, 100}, 36);
    return button;
}

// A button whose press may show an interstitial.
ui::Button& Marked(ui::Button& button) {
    // Returns the same button, so the call can be nested inside BindClick.
    button.gameObject().AddComponent<TriggerInterstitialButton>().button = &button;
    return button;
}

// The restart button's caption follows the mode.
ui::Button& RestartButton(GameObject& parent, Vector2 at) {
    // CaptionButton would tie the caption to one text key. A plain label is used here so that
    // RestartButtonTextInGame can set the words.
    ui::Button& button = MakeButton(parent, "RestartButton", at, {380, 110});
    button.gameObject().AddComponent<RestartButtonTextInGame>().text =
        &Label(button.gameObject(), "Text", {0, 0}, {360, 100}, 36);
    // Already marked here: wrapping the result in Marked again would put a second
    // TriggerInterstitialButton on it.
    return Marked(button);
}

// A row of a result screen: its group, its name and its figure.
ui::CanvasGroup& Row(GameObject& panel, const std::string& name, float y, const char* key,
                     ui::Text*& figure) {
    // `figure` is overwritten on each call, so the caller has to store it before building its next
    // row. The name spans -430 to -10 and the figure 10 to 430, within a row 900 wide.
    GameObject& row = panel.CreateChild(name);
    Place(row, {0, y}, {900, 90});
    LocalizedLabel(row, "Name", key, {-220, 0}, {420, 80}, 40);
    figure = &Label(row, "Value", {220, 0}, {420, 80}, 44);
    return row.AddComponent<ui::CanvasGroup>();
}

// The reward row, with the icon of the reward's currency after its figure.
ui::CanvasGroup& RewardRow(GameObject& panel, float y, ui::Text*& figure, ui::Image*& icon) {
    // Builds an ordinary row first and then hangs the icon on it, so the icon follows the row's
    // canvas group. The image has no sprite yet, as the currency is not known here.
    ui::CanvasGroup& row = Row(panel, "RewardRow", y, "levelReward", figure);
    GameObject& picture = row.gameObject().CreateChild("RewardImage");
    Place(picture, {420, 0}, {64, 64});
    icon = &picture.AddComponent<ui::Image>();
    return row;
}

// This screen handles its own buttons, so unlike the drift screen it needs no InGameScreenButtons.
// It keeps the rows' canvas groups, not their transforms.
ParkingLevelCompletedScreen& BuildParkingLevelCompletedScreen(GameObject& parent) {
    auto& screen = Window<ParkingLevelCompletedScreen>(parent, "ParkingLevelCompletedScreen", false);
    GameObject& panel = Panel(screen, {1200, 860}, nullptr);
    screen.levelNumberText = &Label(panel, "LevelNumberText", {0, 360}, {1100, 90}, 52);
    // One pair of locals serves the rows in turn: each call replaces the pointer, and the next
    // line copies it into the screen's field. Swapping a copy with the following call would put
    // one row's figure in another's field.
    ui::Text* figure = nullptr;
    ui::Image* icon = nullptr;
    screen.rewardGroup = &RewardRow(panel, 200, figure, icon);
    screen.rewardText = figure;
    screen.rewardImage = icon;
    screen.timeGroup = &Row(panel, "TimeRow", 80, "levelTime", figure);
    screen.timeText = figure;
    screen.expGroup = &Row(panel, "ExpRow", -40, "levelExperience", figure);
    screen.expText = figure;

    GameObject& buttons = panel.CreateChild("Buttons");
    Place(buttons, {0, -300}, {1150, 140});
    screen.buttonsGroup = &buttons.AddComponent<ui::CanvasGroup>();
    BindClick(Marked(CaptionButton(buttons, "MainMenuButton", {-390, 0}, "menu")), screen,
              &ParkingLevelCompletedScreen::OnClickMainMenuButton);
    // Not marked for an interstitial, unlike the menu and next level buttons beside it.
    ui::Button& doubleReward = CaptionButton(buttons, "DoubleRewardButton", {0, 0}, "doubleReward");
    screen.doubleRewardButton = &doubleReward;
    BindClick(doubleReward, screen, &ParkingLevelCompletedScreen::OnClickDoubleRewardButton);
    ui::Button& next = Marked(CaptionButton(buttons, "NextLevelButton", {390, 0}, "nextLevel"));
    screen.nextLevelButton = &next;
    BindClick(next, screen, &ParkingLevelCompletedScreen::OnClickNextLevelButton);
    return screen;
}

// Laid out like the parking screen with a score row added, but the presses go to `buttons`, and
// the screen keeps the rows' transforms. Rows are 110 apart and 90 high, which leaves 20 between
// them.
DriftLevelCompletedScreen& BuildDriftLevelCompletedScreen(GameObject& parent, InGameScreenButtons& buttons) {
    auto& screen = Window<DriftLevelCompletedScreen>(parent, "DriftLevelCompletedScreen", false);
    GameObject& panel = Panel(screen, {1200, 900}, nullptr);
    screen.levelNumberText = &Label(panel, "LevelNumberText", {0, 380}, {1100, 90}, 52);
    ui::Text* figure = nullptr;
    screen.scorePanel = &Row(panel, "ScoreRow", 240, "driftScore", figure).transform();
    screen.scoreText = figure;
    ui::Image* icon = nullptr;
    screen.rewardPanel = &RewardRow(panel, 130, figure, icon).transform();
    screen.rewardText = figure;
    screen.rewardCurrencyImage = icon;
    screen.timePanel = &Row(panel, "TimeRow", 20, "levelTime", figure).transform();
    screen.timeText = figure;
    screen.expPanel = &Row(panel, "ExpRow", -90, "levelExperience", figure).transform();
    screen.expText = figure;

    GameObject& row = panel.CreateChild("Buttons");
    Place(row, {0, -320}, {1150, 140});
    // The group is not stored in a field of its own; it can be reached from `buttonsParent`, which
    // is on the same object.
    row.AddComponent<ui::CanvasGroup>();
    screen.buttonsParent = &row.transform();
    BindClick(Marked(CaptionButton(row, "MainMenuButton", {-390, 0}, "menu")), buttons,
              &InGameScreenButtons::OnClickMainMenuButton);
    ui::Button& doubleReward = CaptionButton(row, "DoubleRewardButton", {0, 0}, "doubleReward");
    // The handler wants the pressed button as an argument, which BindClick does not pass, so a
    // lambda supplies it. Target and button are separate objects, so each has its own Ref and both
    // are tested before the call.
    engine::Ref<InGameScreenButtons> target(&buttons);
    engine::Ref<ui::Button> pressed(&doubleReward);
    SceneWidgets::Bind(doubleReward, "InGameScreenButtons.OnClickDoubleRewardButton", [target, pressed] {
        if (target && pressed) target->OnClickDoubleRewardButton(*pressed);
    });
    ui::Button& next = Marked(CaptionButton(row, "NextLevelButton", {390, 0}, "nextLevel"));
    screen.nextLevelButton = &next;
    BindClick(next, buttons, &InGameScreenButtons::OnClickNextLevelButton);
    return screen;
}

// Offers four ways on from a failed level: continue, skip, restart or leave for the menu. Only the
// last two are marked for an interstitial. The reason text and the skip price are kept in fields
// because they depend on the moment.
ParkingAndDriftFailScreen& BuildFailScreen(GameObject& parent, InGameScreenButtons& buttons) {
    auto& screen = Window<ParkingAndDriftFailScreen>(parent, "ParkingAndDriftFailScreen", false);
    GameObject& panel = Panel(screen, {1200, 820}, "levelFailed");
    screen.failReasonText = &Label(panel, "FailReasonText", {0, 200}, {1100, 90}, 40);
    ui::Button& continueFree = CaptionButton(panel, "ContinueFreeButton", {0, 40}, "continueFree");
    BindClick(continueFree, buttons, &InGameScreenButtons::OnClickContinueFreeButton);
    ui::Button& skip = CaptionButton(panel, "SkipLevelButton", {0, -100}, "skipLevel");
    screen.skipLevelButton = &skip;
    // Price and gold icon stand to the right of the button, whose edge is at 190, where the price
    // begins. As the button's children they disappear with it when it is hidden.
    screen.skipLevelPriceText = &Label(skip.gameObject(), "PriceText", {250, 0}, {120, 80}, 36);
    GameObject& gold = skip.gameObject().CreateChild("GoldIcon");
    Place(gold, {330, 0}, {56, 56});
    gold.AddComponent<ui::Image>().SetSprite(SceneWidgets::GoldIcon());
    BindClick(skip, buttons, &InGameScreenButtons::OnClickSkipLevel);
    BindClick(RestartButton(panel, {-220, -260}), buttons, &InGameScreenButtons::OnClickRestartButton);
    BindClick(Marked(CaptionButton(panel, "MainMenuButton", {220, -260}, "menu")), buttons,
              &InGameScreenButtons::OnClickMainMenuButton);
    return screen;
}

// The six buttons form a column from y 280 down to -370 in steps of 130. The positions are fixed,
// so hiding one leaves a gap and the others do not move up.
PauseScreen& BuildPauseScreen(GameObject& parent, InGameScreenButtons& buttons) {
    auto& screen = Window<PauseScreen>(parent, "PauseScreen", false);
    GameObject& panel = Panel(screen, {900, 940}, "paused");
    BindClick(CaptionButton(panel, "ResumeButton", {0, 280}, "resume"), screen,
              &PauseScreen::OnClickResumeButton);
    ui::Button& restart = RestartButton(panel, {0, 150});
    // Restart, leave and skip are kept as game objects, so each can be switched on or off whole,
    // caption included. The other three buttons are not kept.
    screen.restartButton = &restart.gameObject();
    BindClick(restart, buttons, &InGameScreenButtons::OnClickRestartButton);
    ui::Button& leave = CaptionButton(panel, "LeaveEventButton", {0, 20}, "leaveEvent");
    screen.leaveEventButton = &leave.gameObject();
    BindClick(leave, buttons, &InGameScreenButtons::OnClickLeaveEventButton);
    ui::Button& skip = CaptionButton(panel, "SkipLevelButton", {0, -110}, "skipLevel");
    screen.skipLevelButton = &skip.gameObject();
    BindClick(skip, buttons, &InGameScreenButtons::OnClickSkipLevel);
    BindClick(CaptionButton(panel, "SettingsButton", {0, -240}, "settings"), screen,
              &PauseScreen::OnClickSettingsButton);
    BindClick(Marked(CaptionButton(panel, "MainMenuButton", {0, -370}, "menu")), buttons,
              &InGameScreenButtons::OnClickMainMenuButton);
    return screen;
}

// Does not use Panel: there is no dimmed backdrop, only a nearly opaque menu that is an object of
// its own within the content. `finishMenu` can therefore be shown or hidden apart from the window.
TestDriveCompletedScreen& BuildTestDriveCompletedScreen(GameObject& parent) {
    auto& screen = Window<TestDriveCompletedScreen>(parent, "TestDriveCompletedScreen", false);
    GameObject& content = *screen.content;
    GameObject& menu = content.CreateChild("FinishMenu");
    Place(menu, {0, 0}, {1000, 900});
    menu.AddComponent<ui::Image>().SetColor({0.12f, 0.12f, 0.14f, 0.95f});
    menu.AddComponent<ui::CanvasGroup>();
    screen.finishMenu = &menu;
    // Names and fields run in parallel: the label called names[i] lands in fields[i]. A new line
    // needs an entry in both arrays and a higher loop count.
    const char* names[] = {"TestDurationText", "MaxSpeedText", "MaxTorqueText", "BrakeText",
                           "MassText",         "GearsText",    "DrivetrainText"};
    engine::Ref<ui::Text>* fields[] = {&screen.testDurationText, &screen.maxSpeedText, &screen.maxTorqueText,
                                       &screen.brakeText,        &screen.massText,     &screen.gearsText,
                                       &screen.drivetrainText};
    // Lines are 90 apart: the first is at y 340 and the seventh at 340 - 540 = -200, above the
    // menu button at -360. The first, the test's duration, has the larger type.
    for (int i = 0; i < 7; ++i)
        *fields[i] =
            &Label(menu, names[i], {0, 340 - 90.0f * static_cast<float>(i)}, {900, 80}, i == 0 ? 48 : 40);
    BindClick(Marked(CaptionButton(menu, "MainMenuButton", {0, -360}, "menu")), screen,
              &TestDriveCompletedScreen::OnClickMainMenuButton);
    return screen;
}

template <typename T>
T* InScene(engine::Scene& scene) {
    // Searches one root's tree after another and stops at the first match, so with several such
    // components the order of the roots decides. The result is null when there is none.
    for (GameObject* root : scene.GetRootGameObjects())
        if (auto* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Uses the scene's own manager if it has one, so the result screens join the list that is already
// there. A new one is made only when the search finds nothing.
ScreenManager& ScreensOf(engine::Scene& scene) {
    if (auto* screens = InScene<ScreenManager>(scene)) return *screens;
    return scene.CreateObject("WindowManagers").AddComponent<ScreenManager>();
}
}  // namespace

void AddToMapScene(engine::Scene& scene) {
    ScreenManager& screens = ScreensOf(scene);
    // Made before the screens, because three of the builders bind their buttons to it.
    auto& buttons = scene.CreateObject("InGameScreenButtons").AddComponent<InGameScreenButtons>();

    GameObject& canvas = scene.CreateObject("GameScreensCanvas");
    // Over canvases with a lower order but under the loading screen, whose order is 100, so a
    // scene change covers these windows.
    canvas.AddComponent<ui::Canvas>().SetSortingOrder(45);
    GameObject& root = canvas.CreateChild("Screens");
    ui::RectTransform::Of(root).StretchToParent();
    screens.screens.push_back(&BuildParkingLevelCompletedScreen(root));
    screens.screens.push_back(&BuildDriftLevelCompletedScreen(root, buttons));
    screens.screens.push_back(&BuildFailScreen(root, buttons));
    // Held in a variable because the pause button is bound to it below.
    PauseScreen& pause = BuildPauseScreen(root, buttons);
    screens.screens.push_back(&pause);
    screens.screens.push_back(&BuildTestDriveCompletedScreen(root));

    // A scene without driving controls, or whose controls have no pause button, is left as it is.
    // The click belongs to the ui::Button on the same object as `pauseButton`, so that component
    // is looked up and may also be absent.
    if (auto* driving = InScene<ControllerButtons>(scene); driving && driving->pauseButton)
        if (auto* button = driving->pauseButton->gameObject().GetComponent<ui::Button>())
            BindClick(*button, pause, &PauseScreen::OpenPauseMenu);
}

}  // namespace ResultWindows

/*
 * Plays the main menu tutorial on a hand-built menu and checks after each step what is
 * highlighted, locked, logged and recorded. NewPlayerMenu wires the scene, and the tests move
 * simulated time forward because the messages are typed over a span of seconds. The full walk goes
 * from greeting to garage, purchase, drive button and parking mode, and each step needs the one
 * before it. The other tests press too early, do not start the tutorial, or take buttons away.
 */
#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "engine/core/Engine.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

using engine::GameObject;
using engine::services::AnalyticsLog;
namespace ui = engine::ui;

namespace {
// The main menu of a new player: the main screen's garage and drive buttons, the mode screen's
// parking button, the back button, and the tutorial's instructor, overlay and highlights.
struct NewPlayerMenu {
    engine::testing::TestWorld world;
    // Shared with the save system, so what the tutorial writes can be read straight from here.
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data;
    MainMenuTutorialManager* tutorial = nullptr;
    MainMenuTopPanel* topPanel = nullptr;
    GameObject* mainMenu = nullptr;
    // Counted by listeners on the garage and back buttons, so a press that the button refuses
    // leaves them unchanged.
    int garageOpened = 0, garageLeft = 0;

    NewPlayerMenu() {
        // Set before the scene is built, so that the components wake up in an initialized game
        // that is in the main menu.
        Initializer::Initialized = true;
        SceneDeterminer::SetSceneType(SceneType::MainMenu);
        auto& scene = world.scene();
        {
            // Holds back waking until this block ends. The components then wake with their
            // references wired, instead of finding them null as they are added.
            engine::DeferAwake wiring;
            data = GivePlayerRecord(scene);
            scene.CreateObject("PluginCenter").AddComponent<PluginCenter>();
            scene.CreateObject("LanguageManager").AddComponent<LanguageManager>();

            auto& canvas = scene.CreateObject("Canvas");
            auto& bar = canvas.CreateChild("MainMenuTopPanel");
            topPanel = &bar.AddComponent<MainMenuTopPanel>();
            topPanel->blockPanelImage = &bar.CreateChild("BlockPanel").AddComponent<ui::Image>();
            mainMenu = &canvas.CreateChild("MainMenu");
            auto& garage = mainMenu->CreateChild("GarageButton").AddComponent<ui::Button>();
            auto& drive = mainMenu->CreateChild("DriveButton").AddComponent<ui::Button>();
            auto& park =
                canvas.CreateChild("ModeScreen").CreateChild("ParkModeButton").AddComponent<ui::Button>();
            auto& back = canvas.CreateChild("BackButton").AddComponent<ui::Button>();
            garage.onClick.AddListener([this] { ++garageOpened; });
            back.onClick.AddListener([this] { ++garageLeft; });

            auto& root = canvas.CreateChild("MainMenuTutorial");
            tutorial = &root.AddComponent<MainMenuTutorialManager>();
            tutorial->garageButton = &garage;
            tutorial->driveButton = &drive;
            tutorial->parkModeButton = &park;
            tutorial->backButton = &back;
            tutorial->mainMenu = &mainMenu->transform();
            // The highlights start inactive, so one that is active later was switched on by the
            // tutorial.
            auto hidden = [&](const char* name) {
                auto& object = root.CreateChild(name);
                object.SetActive(false);
                return &object;
            };
            tutorial->garageButtonActivator = hidden("GarageActivator");
            tutorial->driveButtonActivator = hidden("DriveActivator");
            tutorial->parkModeButtonActivator = hidden("ParkModeActivator");
            tutorial->instructorBlackPanel = &root.CreateChild("BlackPanel");
            auto& instructor = root.CreateChild("Instructor");
            tutorial->instructor = &instructor;
            tutorial->instructorName = &instructor.CreateChild("Name").AddComponent<ui::Text>();
            tutorial->message = &instructor.CreateChild("Message").AddComponent<ui::Text>();
            // The instructor's box sits clear of the buttons.
            tutorial->instructorName->SetRaycastTarget(false);
            // With raycasts off, neither text can catch a press meant for a button.
            tutorial->message->SetRaycastTarget(false);
            instructor.SetActive(false);
            tutorial->arrowPointerForLevel1 = hidden("ArrowPointerForLevel1");
        }
        // The step runs the first frame, and the wait lets background tasks finish, so each test
        // starts from a settled menu.
        world.Step();
        engine::TaskPool::WaitIdle();
    }

    // Typing (0.5 s), the pause after it (0.5 s) and a frame or two.
    void WaitForTheMessage() { world.RunFor(1.1f); }
    // Looks at the direct parent. The tutorial lifts a highlighted button above the overlay by
    // moving it under its own object, and this is how the tests see that.
    bool Under(const engine::Ref<ui::Button>& button, const GameObject& parent) const {
        return button->transform().parent() == &parent.transform();
    }
    const GameObject& Tutorial() const { return tutorial->gameObject(); }
    // Counts the events logged under this name, so an expected 1 also rules out a second sending.
    size_t Sent(const char* name) const { return AnalyticsLog::Events("engine", name).size(); }
};
}  // namespace

TEST(MainMenuTutorialManager, WalksANewPlayerFromTheGreetingToTheFirstParkingLevel) {
    NewPlayerMenu m;
    auto& t = *m.tutorial;
    ASSERT_TRUE(m.topPanel->Interactable());
    EXPECT_FALSE(t.isTutorialActive);
    t.StartTutorial();
    EXPECT_TRUE(t.isTutorialActive);
    // Starting the tutorial locks the top bar, which was free a moment ago.
    EXPECT_FALSE(m.topPanel->Interactable());
    EXPECT_EQ(m.Sent("MainTutorial_Started"), 1u);
    EXPECT_TRUE(t.instructor->activeSelf());
    EXPECT_EQ(t.instructorName->text(), "Instructor");

    // 1-2: the greeting, then the garage highlighted with its button above the overlay.
    m.WaitForTheMessage();
    EXPECT_EQ(t.message->text(), "Welcome, new driver! Let's get you started.");
    EXPECT_TRUE(t.garageButtonActivator->activeSelf());
    EXPECT_FALSE(t.driveButtonActivator->activeSelf());
    EXPECT_FALSE(t.instructorBlackPanel->activeSelf());
    EXPECT_TRUE(m.Under(t.garageButton, m.Tutorial()));
    // The back button is locked before the garage is even entered, so the player cannot leave
    // without a car.
    EXPECT_FALSE(t.backButton->interactable());

    // 3: into the garage, asked to buy; the back button stays locked.
    ASSERT_TRUE(t.garageButton->Click());
    // The menu's own listener ran too: the tutorial adds its step to the button's click and does
    // not replace what the button does.
    EXPECT_EQ(m.garageOpened, 1);
    // Once pressed, the button goes back to its place in the main menu.
    EXPECT_TRUE(m.Under(t.garageButton, *m.mainMenu));
    EXPECT_FALSE(t.garageButtonActivator->activeSelf());
    EXPECT_TRUE(t.instructorBlackPanel->activeSelf());
    m.WaitForTheMessage();
    EXPECT_EQ(t.message->text(), "Buy your first car!");
    EXPECT_FALSE(t.instructor->activeSelf());
    // A locked button reports a refused press as false and does not call its listeners, so
    // garageLeft stays at 0.
    EXPECT_FALSE(t.backButton->Click());
    EXPECT_EQ(m.garageLeft, 0);

    // 4: the car is bought; until the career message is through nothing is recorded.
    t.BuyCarOnTutorial();
    // The tutorial learns of the purchase through this one call. It unlocks the back button at
    // once and brings the instructor back for the next message.
    EXPECT_TRUE(t.backButton->interactable());
    EXPECT_TRUE(t.instructor->activeSelf());
    // After 0.6 s the typing is over (0.5 s) but the pause is not. The next 0.5 s bring the total
    // to 1.1 s, past the 1.0 s that the message needs.
    m.world.RunFor(0.6f);
    EXPECT_FALSE(m.data->TutorialData()->TutorialCompleted());
    EXPECT_EQ(m.Sent("MainTutorial_Completed"), 0u);

    // 5: out of the garage, the drive button pointed at, the tutorial counted as completed.
    m.world.RunFor(0.5f);
    EXPECT_EQ(t.message->text(), "Great! Now you can start your career.");
    // Nothing in the test has pressed the back button since the refused press, so the tutorial
    // left the garage itself, through that button's listeners.
    EXPECT_EQ(m.garageLeft, 1);
    EXPECT_TRUE(t.driveButtonActivator->activeSelf());
    EXPECT_FALSE(t.instructor->activeSelf());
    EXPECT_TRUE(m.Under(t.driveButton, m.Tutorial()));
    EXPECT_EQ(m.Sent("MainTutorial_Completed"), 1u);
    EXPECT_TRUE(m.data->TutorialData()->TutorialCompleted());

    // The drive button leads to the parking mode, the parking mode to the first level.
    ASSERT_TRUE(t.driveButton->Click());
    EXPECT_TRUE(t.parkModeButtonActivator->activeSelf());
    EXPECT_FALSE(t.driveButtonActivator->activeSelf());
    // Unlike the garage button, which returned to the menu, the drive button is hidden after its
    // press. The parking button ends the same way.
    EXPECT_FALSE(t.driveButton->gameObject().activeSelf());
    EXPECT_FALSE(t.backButton->interactable());
    EXPECT_TRUE(m.Under(t.parkModeButton, m.Tutorial()));

    ASSERT_TRUE(t.parkModeButton->Click());
    EXPECT_FALSE(t.parkModeButton->gameObject().activeSelf());
    EXPECT_FALSE(t.parkModeButtonActivator->activeSelf());
    EXPECT_FALSE(t.instructorBlackPanel->activeSelf());
    EXPECT_TRUE(t.arrowPointerForLevel1->activeSelf());
    // Completion was recorded two presses ago, yet the tutorial still counts as active and keeps
    // the top bar locked. The recorded flag and isTutorialActive are separate states.
    EXPECT_TRUE(t.isTutorialActive);
    EXPECT_FALSE(m.topPanel->Interactable());
}

TEST(MainMenuTutorialManager, AGaragePressBeforeTheHighlightShowsOpensTheGarageWithoutTheTutorialStep) {
    NewPlayerMenu m;
    m.tutorial->StartTutorial();
    m.world.RunFor(0.7f);  // typed, but the pause after the greeting is not over
    EXPECT_FALSE(m.tutorial->garageButtonActivator->activeSelf());
    // The press reaches the menu's listener, but the tutorial reacts to the garage button only
    // once it has highlighted it.
    ASSERT_TRUE(m.tutorial->garageButton->Click());
    EXPECT_EQ(m.garageOpened, 1);
    EXPECT_TRUE(m.tutorial->instructorBlackPanel->activeSelf());  // untouched by the garage step
    EXPECT_EQ(m.tutorial->message->text(), "Welcome, new driver! Let's get you started.");
}

TEST(MainMenuTutorialManager, IsInactiveUntilStarted) {
    NewPlayerMenu m;
    // One second would be enough for a greeting to be typed, had the tutorial started by itself.
    m.world.RunFor(1.0f);
    EXPECT_FALSE(m.tutorial->isTutorialActive);
    EXPECT_FALSE(m.tutorial->instructor->activeSelf());
    EXPECT_EQ(m.Sent("MainTutorial_Started"), 0u);
}

TEST(MainMenuTutorialManager, AMenuWithoutItsGarageAndDriveButtonsCompletesTheWalkAndGivesTheMenuBack) {
    NewPlayerMenu m;
    auto& t = *m.tutorial;
    // These references are cleared before the start. The buttons remain in the scene, and the back
    // button stays wired, so garageLeft would still notice an exit from the garage.
    t.garageButton = nullptr;
    t.driveButton = nullptr;
    t.parkModeButton = nullptr;
    t.StartTutorial();
    EXPECT_FALSE(m.topPanel->Interactable());

    // The greeting, then straight on to the career: nothing to buy a car in.
    m.WaitForTheMessage();
    EXPECT_FALSE(t.garageButtonActivator->activeSelf());
    EXPECT_TRUE(t.instructor->activeSelf());
    // In the full walk the back button is locked at this point. Here the garage step is skipped,
    // so there is nothing to hold the player in.
    EXPECT_TRUE(t.backButton->interactable());
    EXPECT_FALSE(m.data->TutorialData()->TutorialCompleted());
    // The first wait covered the greeting and this one covers the career message. Completion is
    // recorded after the second, just as in the full walk.
    m.WaitForTheMessage();
    EXPECT_EQ(t.message->text(), "Great! Now you can start your career.");
    EXPECT_TRUE(m.data->TutorialData()->TutorialCompleted());
    EXPECT_EQ(m.Sent("MainTutorial_Completed"), 1u);

    // Nothing is highlighted over buttons that are not there, the garage was never left, and the
    // menu takes touches again.
    EXPECT_FALSE(t.instructor->activeSelf());
    for (const auto* activator :
         {&t.garageButtonActivator, &t.driveButtonActivator, &t.parkModeButtonActivator})
        EXPECT_FALSE((*activator)->activeSelf());
    EXPECT_EQ(m.garageLeft, 0);
    // With no drive button to lead on, the tutorial gives the top bar back itself, while the full
    // walk ends with it locked. It still counts as active.
    EXPECT_TRUE(m.topPanel->Interactable());
    EXPECT_TRUE(t.backButton->interactable());
    EXPECT_TRUE(t.isTutorialActive);
}

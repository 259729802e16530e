/*
 * Plays through the tutorial of a first drive: choosing a steering control, choosing a gas pedal,
 * and continuing from panel to panel until the driving interface appears. FirstDrive builds the
 * scene, steps it once and waits for background tasks, after which a test calls the tutorial's
 * methods directly. Results are read in four places: the panels' active state, the button colours,
 * the player record and the analytics log. The settings screen's events are counted from before
 * the first step.
 */
#include <gtest/gtest.h>

#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "Native/PluginCenter.h"
#include "Scenes/SceneBuilders.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/InGameTutorialManager.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "UI/Game/MobileDriveButtons.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SettingsScreen.h"
#include "engine/core/Engine.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/SystemsAndManagers/PlayerRecordFixture.h"

using Control = SettingsPreferences::Control;
using GasPedal = SettingsPreferences::GasPedal;
using engine::services::AnalyticsLog;
namespace ui = engine::ui;

namespace {
// Handed to the tutorial during setup, so the colour checks compare with a known value and not
// with a default that may change.
const engine::Color kSelected{0, 1, 0, 1};
const engine::Color kWhite = engine::Color::white();

// A map scene on its first drive: the tutorial's panels over the driving interface.
struct FirstDrive {
    engine::Object subscriber;  // owns the test's handlers
    // Must stay below subscriber: members are destroyed in reverse order, so the owner of the
    // handlers outlives the world whose screen holds them.
    engine::testing::TestWorld world;
    std::shared_ptr<SaveSystemDataArchitecture::PlayerData> data;
    SettingsScreen* screen = nullptr;
    MobileDriveButtons* controls = nullptr;
    InGameTutorialManager* tutorial = nullptr;
    int controlEvents = 0, gasPedalEvents = 0;

    // The defaults describe a real first drive: the start-up scene was passed and the tutorial is
    // not yet completed.
    struct Options {
        bool initialized = true;
        bool completedBefore = false;
    };
    FirstDrive() : FirstDrive(Options{}) {}
    explicit FirstDrive(Options o) {
        Initializer::Initialized = o.initialized;
        SceneDeterminer::SetSceneType(SceneType::Game);
        auto& scene = world.scene();
        {
            // Holds back waking until the closing brace, so components wake only when the record,
            // the screens and the controls are all in place and linked. Anything the tutorial
            // needs on waking belongs inside this block.
            engine::DeferAwake wiring;
            data = GivePlayerRecord(scene);
            // Stored before the tutorial exists, because it decides from this flag whether to show
            // its panels.
            data->TutorialData()->SetInGameTutorialCompleted(o.completedBefore);
            scene.CreateObject("PluginCenter").AddComponent<PluginCenter>();
            scene.CreateObject("GameModeManager").AddComponent<GameModeManager>();
            auto& canvas = scene.CreateObject("Canvas");
            auto& screens = canvas.AddComponent<ScreenManager>();
            screen = &canvas.CreateChild("SettingsScreen").AddComponent<SettingsScreen>();
            screens.screens.push_back(screen);

            // The driving interface the tutorial holds back.
            auto& mainCanvas = scene.CreateObject("DriveControlsCanvas");
            controls = &mainCanvas.AddComponent<MobileDriveButtons>();
            controls->normalGasPedalButton = &mainCanvas.CreateChild("Gas").AddComponent<ui::Button>();
            controls->gradualGasPedalSlider =
                &mainCanvas.CreateChild("GradualGas").AddComponent<ui::Slider>();

            tutorial = &AddInGameTutorial(scene);
            tutorial->selectedButtonColor = kSelected;
        }
        // Added before the first step, so an event raised during start-up would show up in the
        // totals that the tests compare.
        screen->onChangeControls.Add(subscriber, [this](Control) { ++controlEvents; });
        screen->onChangeGasPedalType.Add(subscriber, [this](GasPedal) { ++gasPedalEvents; });
        world.Step();
        // Waits for background tasks so that the checks do not race with them.
        engine::TaskPool::WaitIdle();
    }

    engine::GameObject& MainCanvas() const { return *tutorial->mainCanvas; }
    ui::Image& ImageOf(const engine::Ref<ui::Button>& button) const { return *button->image(); }
    ui::Text& LabelOf(const engine::Ref<ui::Button>& button) const {
        // The true argument also finds labels on inactive objects, which matters because a test
        // may ask for a button on a panel that is not shown.
        return *button->GetComponentInChildren<ui::Text>(true);
    }
};
}  // namespace

TEST(InGameTutorialManager, AFirstDriveStartsWithTheSteeringChoice) {
    FirstDrive s;
    // The driving interface is held back while the steering panel is up.
    EXPECT_FALSE(s.MainCanvas().activeSelf());
    EXPECT_TRUE(s.tutorial->controlsPanel->activeSelf());
    EXPECT_TRUE(s.tutorial->background->activeSelf());
}

TEST(InGameTutorialManager, ShowsNoPanelAfterTheFirstDriveOrWithoutTheStartUpScene) {
    // The pairs are initialized and completedBefore: first a player who has already finished the
    // tutorial, then a new player whose game skipped the start-up scene. Either condition alone
    // keeps the panels away.
    for (auto o : {FirstDrive::Options{true, true}, FirstDrive::Options{false, false}}) {
        FirstDrive s(o);
        EXPECT_TRUE(s.MainCanvas().activeSelf());
        EXPECT_FALSE(s.tutorial->controlsPanel->activeSelf());
        EXPECT_FALSE(s.tutorial->background->activeSelf());
    }
}

TEST(InGameTutorialManager, ChoosingArrowsAfterTiltingMovesTheSelectionAndStoresArrowsOnce) {
    FirstDrive s;
    // Pressed first so that the later press has a selection to clear; the button image and the
    // separate icon both have to follow it.
    s.tutorial->ChooseControlType(Control::Tilting);
    EXPECT_EQ(s.ImageOf(s.tutorial->gyroButton).color(), kSelected);
    EXPECT_EQ(s.tutorial->gyroIcon->color(), kSelected);

    s.tutorial->ChooseControlType(Control::Arrows);
    EXPECT_EQ(s.ImageOf(s.tutorial->gyroButton).color(), kWhite);
    EXPECT_EQ(s.tutorial->gyroIcon->color(), kWhite);
    EXPECT_EQ(s.ImageOf(s.tutorial->arrowsButton).color(), kSelected);
    EXPECT_EQ(s.tutorial->arrowIcon->color(), kSelected);
    EXPECT_EQ(s.ImageOf(s.tutorial->steeringWheelButton).color(), kWhite);
    EXPECT_EQ(s.data->SettingsData()->CarControlType(), Control::Arrows);
    EXPECT_EQ(s.controlEvents, 2);  // one stored choice per press
    EXPECT_EQ(AnalyticsLog::Events("engine", "FirstControlChoice_Tilting").size(), 1u);
    // Each control has its own event name, so a second, different choice is logged beside the
    // first and does not replace it.
    EXPECT_EQ(AnalyticsLog::Events("engine", "FirstControlChoice_Arrows").size(), 1u);
}

TEST(InGameTutorialManager, ChoosingTheNormalPedalShowsOnlyTheNormalGasButton) {
    FirstDrive s;
    s.tutorial->ChooseGasPedal(GasPedal::Normal);
    EXPECT_EQ(s.data->SettingsData()->GasPedalType(), GasPedal::Normal);
    EXPECT_EQ(s.gasPedalEvents, 1);
    EXPECT_EQ(s.ImageOf(s.tutorial->normalButton).color(), kSelected);
    // Image and label swap colours: the chosen button has a green image with a white label, the
    // other a white image with a green label.
    EXPECT_EQ(s.LabelOf(s.tutorial->normalButton).color(), kWhite);
    EXPECT_EQ(s.ImageOf(s.tutorial->gradualButton).color(), kWhite);
    EXPECT_EQ(s.LabelOf(s.tutorial->gradualButton).color(), kSelected);
    EXPECT_EQ(AnalyticsLog::Events("engine", "FirstGasPedalChoice_Normal").size(), 1u);

    // activeInHierarchy is false under an inactive parent, and the tutorial has switched this
    // canvas off. Without this line the gas button would look hidden even when it was chosen.
    s.MainCanvas().SetActive(true);
    EXPECT_TRUE(s.controls->normalGasPedalButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(s.controls->gradualGasPedalSlider->gameObject().activeInHierarchy());
}

TEST(InGameTutorialManager, ContinuingFromTheSteeringPanelToTheGasPanelAlreadyCompletesTheTutorial) {
    FirstDrive s;
    s.tutorial->Continue(s.tutorial->gasPedalPanel.get());
    EXPECT_FALSE(s.tutorial->controlsPanel->activeSelf());
    EXPECT_TRUE(s.tutorial->gasPedalPanel->activeSelf());  // hidden by the second check and shown again
    EXPECT_TRUE(s.tutorial->engineStartIndicator->activeSelf());
    // Completion is stored by this one call, before a pedal has been chosen, so a player who
    // leaves at the gas panel will not see the tutorial again.
    EXPECT_TRUE(s.data->TutorialData()->InGameTutorialCompleted());
    EXPECT_TRUE(s.tutorial->background->activeSelf());
}

TEST(InGameTutorialManager, ContinuingFromTheGasPanelShowsTheDrivingInterface) {
    FirstDrive s;
    // The panels are set by hand because Continue goes by which one is active. Reaching the gas
    // panel through Continue would already store the completion, and the last check would then
    // prove nothing.
    s.tutorial->controlsPanel->SetActive(false);
    s.tutorial->gasPedalPanel->SetActive(true);
    s.tutorial->Continue(&s.MainCanvas());
    EXPECT_FALSE(s.tutorial->gasPedalPanel->activeSelf());
    EXPECT_TRUE(s.MainCanvas().activeSelf());
    EXPECT_TRUE(s.tutorial->engineStartIndicator->activeSelf());
    // The background goes only when the driving interface is next; on the way to the gas panel it
    // stays.
    EXPECT_FALSE(s.tutorial->background->activeSelf());
    EXPECT_TRUE(s.data->TutorialData()->InGameTutorialCompleted());
}

/*
 * Runs the main menu tutorial as a chain in which each step is started by the end of the one
 * before: a typed message, a button click or the call to BuyCarOnTutorial. ShowInstructor carries
 * the messages and OpenActivator the highlights. The callbacks run later, so they hold a reference
 * to the manager and check it before use. Most scene references may be absent, but the instructor,
 * its name and the message text are needed by ShowInstructor.
 */
#include "SystemsAndManagers/MainMenuTutorialManager.h"

#include "Native/AnalyticsEvents.h"
#include "Native/PluginCenter.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kPauseAfterMessage = 0.5f;

// Gives the same "NAN" as a failed look-up when there is no language manager.
std::string Localized(const std::string& key) {
    auto* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : "NAN";
}

// Compares names, not objects, so the three activators need different names; two that share one
// would light up together. An unset reference matches nothing.
bool SameName(const engine::Ref<engine::GameObject>& object, const engine::GameObject& panel) {
    return object && object->name() == panel.name();
}
}  // namespace

void MainMenuTutorialManager::Awake() {
    SetInstance();
}

void MainMenuTutorialManager::StartTutorial() {
    // Locked for the walk; this class unlocks it again only on the path without a drive button.
    if (auto* topPanel = MainMenuTopPanel::Instance()) topPanel->SetInteractable(false);
    PluginCenter::Send(AnalyticsEvents::MainTutorial_Started);
    isTutorialActive = true;
    engine::Ref<MainMenuTutorialManager> self(this);
    ShowInstructor("welcomeNewDriver", [self] {
        if (!self) return;
        if (self->garageButton)
            self->OpenActivator(self->garageButtonActivator.get());
        else
            self->BuyCarOnTutorial();  // no garage to buy in: on to the career
    });
}

// The old text is cleared before the box appears, so it does not flash up. With the default
// duration the action runs about one second after the call: half a second of typing, then half a
// second of pause.
void MainMenuTutorialManager::ShowInstructor(const std::string& messageID,
                                             std::function<void()> actionAfterMessage) {
    message->SetText("");
    instructorName->SetText(Localized("instructor"));
    instructor->SetActive(true);
    engine::tween::TypeText(*message, Localized(messageID), textAnimDuration, true)
        .SetEase(animEase)
        .OnComplete([action = std::move(actionAfterMessage)] {
            engine::tween::DelayedCall(kPauseAfterMessage, action, true);
        });
}

void MainMenuTutorialManager::OpenActivator(engine::GameObject* panel) {
    // A null panel changes nothing, not even the black panel.
    if (!panel) return;
    if (instructorBlackPanel) instructorBlackPanel->SetActive(false);
    for (auto* activator : {&garageButtonActivator, &driveButtonActivator, &parkModeButtonActivator})
        if (*activator) (*activator)->SetActive(SameName(*activator, *panel));

    // Only the garage step goes on from here. It needs garageButton to be set, which StartTutorial
    // checks before it opens this activator.
    if (!SameName(garageButtonActivator, *panel)) return;
    MoveUnderTutorial(garageButton);
    engine::Ref<MainMenuTutorialManager> self(this);
    garageButton->onClick.AddListener(this, [self] {
        if (self) self->OnClickGarageOnTutorial();
    });
    // Locked so the player cannot back out before buying; BuyCarOnTutorial unlocks it.
    if (backButton) backButton->SetInteractable(false);
}

// Puts the garage button back into the menu and brings the dark panel back behind the message. The
// chain then rests until BuyCarOnTutorial is called.
void MainMenuTutorialManager::OnClickGarageOnTutorial() {
    if (garageButton && mainMenu) garageButton->transform().SetParent(mainMenu.get());
    if (garageButtonActivator) garageButtonActivator->SetActive(false);
    if (instructorBlackPanel) instructorBlackPanel->SetActive(true);
    engine::Ref<MainMenuTutorialManager> self(this);
    ShowInstructor("buyYourCar", [self] {
        if (self && self->instructor) self->instructor->SetActive(false);
    });
}

void MainMenuTutorialManager::BuyCarOnTutorial() {
    if (backButton) backButton->SetInteractable(true);
    engine::Ref<MainMenuTutorialManager> self(this);
    ShowInstructor("youCanStartYourCareer", [self] {
        if (self) self->PointAtTheDriveButton();
    });
}

void MainMenuTutorialManager::PointAtTheDriveButton() {
    // Leaves the garage (a menu without one was never in it).
    if (backButton && garageButton) backButton->onClick.Invoke();
    // Both branches also hide the black panel, which would otherwise stay from the message.
    if (driveButton)
        OpenActivator(driveButtonActivator.get());
    else
        DisableActivators();
    if (instructor) instructor->SetActive(false);
    MoveUnderTutorial(driveButton);

    engine::Ref<MainMenuTutorialManager> self(this);
    // The drive click hands over to the parking button: it moves the highlight, hides the drive
    // button and lifts the parking button in its place.
    if (driveButton)
        driveButton->onClick.AddListener(this, [self] {
            if (!self) return;
            self->OpenActivator(self->parkModeButtonActivator.get());
            if (self->driveButton) self->driveButton->gameObject().SetActive(false);
            if (self->backButton) self->backButton->SetInteractable(false);
            self->MoveUnderTutorial(self->parkModeButton);
        });
    // The parking click ends the highlights and leaves the arrow at the first level.
    if (parkModeButton)
        parkModeButton->onClick.AddListener(this, [self] {
            if (!self) return;
            if (self->parkModeButton) self->parkModeButton->gameObject().SetActive(false);
            self->DisableActivators();
            if (self->backButton) self->backButton->SetInteractable(false);
            if (self->arrowPointerForLevel1) self->arrowPointerForLevel1->SetActive(true);
        });

    // Completion is recorded once the drive button is pointed at, before the drive and parking
    // clicks arrive.
    PluginCenter::Send(AnalyticsEvents::MainTutorial_Completed);
    if (auto data = SaveSystem::PlayerData()) data->TutorialData()->SetTutorialCompleted(true);
    if (!driveButton) {
        // Nothing left to point at: the menu is the player's again.
        if (auto* topPanel = MainMenuTopPanel::Instance()) topPanel->SetInteractable(true);
        if (backButton) backButton->SetInteractable(true);
    }
}

void MainMenuTutorialManager::DisableActivators() {
    if (instructorBlackPanel) instructorBlackPanel->SetActive(false);
    for (auto* activator : {&garageButtonActivator, &driveButtonActivator, &parkModeButtonActivator})
        if (*activator) (*activator)->SetActive(false);
}

// The former parent is not remembered; OnClickGarageOnTutorial returns the garage button by using
// mainMenu.
void MainMenuTutorialManager::MoveUnderTutorial(const engine::Ref<engine::ui::Button>& button) {
    if (button) button->transform().SetParent(&transform());
}

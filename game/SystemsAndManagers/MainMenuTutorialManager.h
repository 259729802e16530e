#pragma once
#include <functional>
#include <string>

#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// A new player's first visit to the main menu: the instructor greets, points at the garage, asks
// for a first car, then points at the drive button, the parking mode and the first level.
//
// A menu without a garage button goes from the greeting straight to the career message; one
// without a drive button ends the walk there, completed, and gives the top bar back.
class MainMenuTutorialManager : public SingletonComponent<MainMenuTutorialManager> {
public:
    // Highlights over the buttons, matched by object name.
    engine::Ref<engine::GameObject> garageButtonActivator;
    engine::Ref<engine::GameObject> driveButtonActivator;
    engine::Ref<engine::GameObject> parkModeButtonActivator;
    engine::Ref<engine::ui::Button> garageButton;
    engine::Ref<engine::ui::Button> driveButton;
    engine::Ref<engine::ui::Button> parkModeButton;
    engine::Ref<engine::ui::Button> backButton;
    // Where the garage button goes back to.
    engine::Ref<engine::Transform> mainMenu;
    engine::Ref<engine::GameObject> instructor;
    engine::Ref<engine::GameObject> instructorBlackPanel;
    engine::Ref<engine::ui::Text> instructorName;
    engine::Ref<engine::ui::Text> message;
    // Seconds to type a message.
    float textAnimDuration = 0.5f;
    engine::tween::Ease animEase = engine::tween::Ease::InOutQuad;
    engine::Ref<engine::GameObject> arrowPointerForLevel1;
    // Set when the tutorial starts; stays set while the scene lives.
    bool isTutorialActive = false;

    void StartTutorial();
    // The tutorial car was bought.
    void BuyCarOnTutorial();
    // Types the message of the key into the instructor's box, then runs the action.
    void ShowInstructor(const std::string& messageID, std::function<void()> actionAfterMessage);
    // Shows that activator alone; the garage's one also lifts the garage button above the overlay.
    void OpenActivator(engine::GameObject* panel);
    void DisableActivators();

    void Awake() override;

private:
    void OnClickGarageOnTutorial();
    void PointAtTheDriveButton();
    void MoveUnderTutorial(const engine::Ref<engine::ui::Button>& button);
};

#pragma once
#include "SystemsAndManagers/SettingsPreferences.h"
#include "Utilities/SingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

// The player's first drive: before the driving interface shows, asks how to steer and which gas
// pedal to use, then points at the engine start.
class InGameTutorialManager : public SingletonComponent<InGameTutorialManager> {
public:
    engine::Ref<engine::GameObject> controlsPanel;
    engine::Ref<engine::ui::Button> steeringWheelButton;
    engine::Ref<engine::ui::Image> steeringWheelIcon;
    engine::Ref<engine::ui::Button> arrowsButton;
    engine::Ref<engine::ui::Image> arrowIcon;
    engine::Ref<engine::ui::Button> gyroButton;
    engine::Ref<engine::ui::Image> gyroIcon;
    engine::Ref<engine::GameObject> gasPedalPanel;
    engine::Ref<engine::ui::Button> gradualButton;
    // The driving interface's gradual gas control.
    engine::Ref<engine::ui::Slider> gradualGasPedalSlider;
    engine::Ref<engine::ui::Button> normalButton;
    // The driving interface's normal gas button.
    engine::Ref<engine::ui::Button> normalGasPedalButton;
    // The driving interface.
    engine::Ref<engine::GameObject> mainCanvas;
    engine::Color selectedButtonColor = engine::Color::white();
    // Points at the engine start control.
    engine::Ref<engine::GameObject> engineStartIndicator;
    engine::Ref<engine::GameObject> background;

    void ChooseControlType(SettingsPreferences::Control type);
    void ChooseGasPedal(SettingsPreferences::GasPedal pedalType);
    // Leaves the open panel for the next one.
    void Continue(engine::GameObject* nextMenu);
    // Colours the chosen of two buttons and its label, and the other one the other way round.
    void ChangeToggle(engine::ui::Image* selected, engine::ui::Image* other);

    void Start() override;
};

#pragma once
#include <array>
#include <optional>
#include <vector>

#include "Core/Cost.h"
#include "MainMenu/GarageType.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/Windows/ScreenFadeAnimation.h"
#include "Utilities/EnumTraits.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class CarInfo;
class TuningMenuBase;
class VehicleController;

// The garage: the tabs of the three garages, the arrows through the cars, the shown car's figures,
// and the action buttons (buy, watch a video, select, remove, test drive). In the two browsing
// garages the buttons act on cars; in the tuning garage the screen hosts the tuning menus, one at a
// time, lends them its action buttons, and dresses the car from its saved record again whenever a
// menu is left, so a preview the player did not buy is gone.
class GarageScreen : public ScreenFadeAnimation<GarageScreen> {
public:
    enum class TuningMenuType : int {
        Customizations = 0,  // the category menu
        BodyPaint = 1,
        GlassPaint = 2,
        NeonPaint = 3,
        DecalPaint = 4,
        Wheels = 5,
        Suspensions = 6,
        Spoilers = 7,
        Engine = 8,
        Gearbox = 9,
        Brakes = 10,
        TurboAndExhaust = 11,
        Drivetrain = 12,
    };

    // One tuning sub-menu of the scene.
    struct TuningMenu {
        TuningMenuType menu = TuningMenuType::Customizations;
        engine::Ref<engine::GameObject> panel;
        engine::Ref<TuningMenuBase> tuningMenuScript;
    };

    // Authored: the tabs.
    engine::Ref<engine::GameObject> changeGarageButtonsParent;
    engine::Ref<engine::ui::Button> myGarageButton, carStoreButton, tuningButton;
    engine::Ref<engine::ui::Text> myGarageButtonText, carStoreButtonText, tuningButtonText;
    engine::Color activeMenuButtonImageColor{1, 0.76f, 0.03f, 1};
    engine::Color inactiveMenuButtonImageColor{0.2f, 0.2f, 0.22f, 1};
    engine::Color activeMenuButtonTextColor = engine::Color::black();
    engine::Color inactiveMenuButtonTextColor = engine::Color::white();
    // Browsing.
    engine::Ref<engine::ui::Button> leftButton, rightButton;
    engine::Ref<engine::ui::Toggle> headLightToggle;
    // The action buttons. The buy button's object sits in the row of action buttons, which the
    // wheel, spoiler and drivetrain menus move.
    engine::Ref<engine::ui::Button> watchAdButton;
    engine::Ref<engine::ui::Button> selectButton;
    engine::Ref<engine::ui::Text> selectButtonText;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::ui::Image> buyButtonCostImage;
    engine::Ref<engine::ui::Text> buyButtonCostText;
    engine::Ref<engine::ui::Text> buyButtonNewText;
    engine::Ref<engine::ui::Image> buyButtonLockImage;
    engine::Ref<engine::ui::Button> removeButton;
    engine::Ref<engine::ui::Button> testDriveButton;
    engine::Ref<engine::ui::Text> testDriveButtonText;
    // The shown car's figures.
    engine::Ref<engine::GameObject> carInfoPanel;
    engine::Ref<engine::ui::Text> carTypeText;
    engine::Ref<engine::ui::Slider> maxSpeedSlider, torqueSlider, brakeSlider;
    engine::Ref<engine::ui::Text> maxSpeedText, torqueText, brakeText, massText, gearsText, wheelChoiceText;
    std::vector<TuningMenu> tuningMenus;

    // The open sub-menu; Customizations while none is open. The car's sticker baking reads it.
    TuningMenuType currentTuningMenu = TuningMenuType::Customizations;
    // The saved record of the car shown in the tuning garage; every tuning menu reads and writes it.
    SaveSystemExtensions::CarPtr hoveredCarSavedData;
    // What the buy, watch-video, select and remove buttons do in the tuning garage; the open menu
    // fills the ones it uses.
    engine::Event<> buyButtonExtraActions;
    engine::Event<> watchVideoButtonExtraActions;
    engine::Event<> selectButtonExtraActions;
    engine::Event<> removeButtonExtraActions;

    // Raised by UpdateGarageUI before it refreshes the screen.
    engine::Event<> onUpdateGarageUI;

    // The buttons.
    void OnClickAnyChangeGarageButton(GarageType garageCode);
    void OnClickLeftRightButton(bool left);
    void OnClickBuyButton();
    void OnClickSelectButton();
    void OnClickWatchVideoButton();
    void OnClickRemoveButton();
    void OnClickTestDriveButton();
    void OnHeadLightToggleChanged(bool isOn);
    void OnClickAnyChangeTuningMenuButton(TuningMenuType menuCode);

    // Refreshes the whole screen for the shown car; without a car to show it sends the garage to
    // the store.
    void UpdateGarageUI();
    // With a cost: the cost on the buy button, its new-car text and its lock shown as asked.
    void SetBuyButtonUI(const std::optional<Cost>& cost, bool activeNew, bool activeLock);
    void SetActiveBuyButton(bool active);
    // Switches the garage and colours the tabs for it.
    void ChangeGarage(GarageType garage, bool force);
    // Opens the sub-menu and hides the others' panels; the one left is not closed here.
    void ChangeTuningMenu(TuningMenuType menu);
    // Closes a sub-menu (the given one, else the open one), then opens the category menu when asked.
    void ExitFromCustomizationsMenu(bool openCustomizations, std::optional<TuningMenuType> tuningMenuToClose);
    // Hides every sub-menu's panel.
    void CloseTuningMenu();
    // Whether the player owns every catalogue car.
    static bool IsAllCarsUnlocked();

    void OnShow(const WindowData& data) override;
    void OnClosedAfterAnimation() override;
    void OnClickBackButton() override;

private:
    void UpdateHeadLight();
    void UpdateCarInfoPanel(const CarInfo& info, VehicleController& controller);
    void OnPurchaseCar(bool isSuccess);
    // The car shown now and its information; none when the garage shows no car.
    const CarInfo* ShownCarInfo();
    TuningMenu* FindTuningMenu(TuningMenuType menu);

    engine::tween::Tween maxSpeedTween, torqueTween, brakeTween;
};

template <>
struct EnumTraits<GarageScreen::TuningMenuType> {
    using E = GarageScreen::TuningMenuType;
    static constexpr std::array<EnumEntry<E>, 13> entries{{{E::Customizations, "Customizations"},
                                                           {E::BodyPaint, "BodyPaint"},
                                                           {E::GlassPaint, "GlassPaint"},
                                                           {E::NeonPaint, "NeonPaint"},
                                                           {E::DecalPaint, "DecalPaint"},
                                                           {E::Wheels, "Wheels"},
                                                           {E::Suspensions, "Suspensions"},
                                                           {E::Spoilers, "Spoilers"},
                                                           {E::Engine, "Engine"},
                                                           {E::Gearbox, "Gearbox"},
                                                           {E::Brakes, "Brakes"},
                                                           {E::TurboAndExhaust, "TurboAndExhaust"},
                                                           {E::Drivetrain, "Drivetrain"}}};
};

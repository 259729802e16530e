#pragma once
#include <functional>
#include <string>
#include <vector>

#include "SystemsAndManagers/SettingsPreferences.h"
#include "UI/Windows/ScreenFadeAnimation.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// The settings window of the main menu and of the map scenes: five tabs (controls, graphics,
// gameplay, language, music), every choice stored at once in the player's settings and announced
// through the event of that setting; also the cloud-sync entry, credits, the privacy policy and
// the deletion of the account kept on this device.
class SettingsScreen : public ScreenFadeAnimation<SettingsScreen> {
public:
    enum class MenuType : int { Controls = 0, Graphics = 1, Gameplay = 2, Language = 3, Music = 4 };

    struct MenuInfo {
        MenuType menu = MenuType::Controls;
        // The tab's page.
        engine::Ref<engine::GameObject> content;
        engine::Ref<engine::ui::Button> button;
    };

    using ChangeControlsDelegate = engine::Event<SettingsPreferences::Control>;
    using ChangeGasPedalTypeDelegate = engine::Event<SettingsPreferences::GasPedal>;
    using ChangeDriftModeDelegate = engine::Event<bool>;
    using ChangeABSDelegate = engine::Event<bool>;
    using ChangeESPDelegate = engine::Event<bool>;
    using ChangeTCSDelegate = engine::Event<bool>;
    using ChangeSteeringHelperDelegate = engine::Event<bool>;
    using ChangeGraphicSettingsDelegate = engine::Event<SettingsPreferences::GraphicsSettings>;
    using ChangeFps = engine::Event<int>;
    using ChangeResolutionDelegate = engine::Event<SettingsPreferences::Resolution>;
    using ChangeSpeedUnitDelegate = engine::Event<SettingsPreferences::SpeedUnit>;
    using ChangeTrafficDelegate = engine::Event<bool>;
    using ChangeSoundState = engine::Event<>;
    using ChangeMusicState = engine::Event<>;

    std::vector<MenuInfo> menus;
    MenuType activeMenu = MenuType::Controls;
    engine::Color activeMenuButtonColor{1, 1, 1, 1};
    engine::Color inactiveMenuButtonColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color activeButtonColor{0, 1, 0, 1};
    engine::Color inactiveButtonColor{1, 1, 1, 1};

    // Optional: the map scenes have no account deletion.
    engine::Ref<engine::ui::Button> deleteAccountButton;
    engine::Ref<engine::ui::Button> cloudSyncButton;
    engine::Ref<engine::ui::Text> cloudSyncButtonText;

    // Controls tab.
    engine::Ref<engine::ui::Button> steeringWheelButton;
    engine::Ref<engine::ui::Image> steeringWheelIcon;
    engine::Ref<engine::ui::Button> arrowsButton;
    engine::Ref<engine::ui::Image> arrowsIcon;
    engine::Ref<engine::ui::Button> gyroButton;
    engine::Ref<engine::ui::Image> gyroIcon;
    engine::Ref<engine::ui::Button> gradualGas;
    engine::Ref<engine::ui::Button> normalGas;
    engine::Ref<engine::ui::Toggle> driftToggle;
    engine::Ref<engine::ui::Toggle> ABSToggle;
    engine::Ref<engine::ui::Toggle> ESPToggle;
    engine::Ref<engine::ui::Toggle> TCSToggle;
    engine::Ref<engine::ui::Toggle> steeringHelperToggle;
    // Graphics tab.
    engine::Ref<engine::ui::Button> ultra;
    engine::Ref<engine::ui::Text> ultraText;
    engine::Ref<engine::ui::Button> high;
    engine::Ref<engine::ui::Text> highText;
    engine::Ref<engine::ui::Button> medium;
    engine::Ref<engine::ui::Text> mediumText;
    engine::Ref<engine::ui::Button> low;
    engine::Ref<engine::ui::Text> lowText;
    engine::Ref<engine::ui::Button> fps30;
    engine::Ref<engine::ui::Button> fps60;
    engine::Ref<engine::ui::Button> resolutionLow;
    engine::Ref<engine::ui::Button> resolutionMedium;
    engine::Ref<engine::ui::Button> resolutionMax;
    // Gameplay tab.
    engine::Ref<engine::ui::Button> kmh;
    engine::Ref<engine::ui::Button> mph;
    engine::Ref<engine::ui::Toggle> trafficToggle;
    // Music tab.
    engine::Ref<engine::ui::Button> soundOn;
    engine::Ref<engine::ui::Button> soundOff;
    engine::Ref<engine::ui::Button> musicOn;
    engine::Ref<engine::ui::Button> musicOff;

    // Link settings; only the privacy policy is offered.
    std::string androidPrivacyPolicyURL;
    std::string iOSPrivacyPolicyURL;
    std::string termsOfUseURL;

    bool isSubscriedToSettingsApplier = false;

    // The scene's settings screen, or none when the scene has no screen manager listing one.
    static SettingsScreen* InstanceOrNone();

    ChangeControlsDelegate onChangeControls;
    ChangeGasPedalTypeDelegate onChangeGasPedalType;
    ChangeDriftModeDelegate onChangeDriftMode;
    ChangeABSDelegate onChangeABS;
    ChangeESPDelegate onChangeESP;
    ChangeTCSDelegate onChangeTCS;
    ChangeSteeringHelperDelegate onChangeSteeringHelper;
    ChangeGraphicSettingsDelegate onChangeGraphicSettings;
    ChangeFps onChangeFps;
    ChangeResolutionDelegate onChangeResolution;
    ChangeSpeedUnitDelegate onChangeSpeedUnit;
    ChangeTrafficDelegate onChangeTraffic;
    ChangeSoundState onChangeSoundState;
    ChangeMusicState onChangeMusicState;

    // Each option stores its value, refreshes its tab and announces the stored value.
    // 2 is tilting, 1 arrows, anything else the steering wheel.
    void ChangeControl(int index);
    // 1 is the normal pedal, anything else the gradual one.
    void ChangeGasPedal(int index);
    // Also lets the player switch ABS, ESP and TCS only while drift mode is off.
    void ChangeDriftMode(bool value);
    void ChangeABS(bool value);
    void ChangeESP(bool value);
    void ChangeTCS(bool value);
    void ChangeSteeringHelper(bool value);
    // 0 to 3 are the presets from Ultra to Low; anything else is Medium.
    void ChangeGraphics(int index);
    void ChangeFPS(int fps);
    // 0 is Low, 2 Max, anything else Medium.
    void ChangeResolution(int index);
    // 1 is miles per hour, anything else kilometres per hour; announced only in a map scene.
    void ChangeSpeedUnit(int index);
    void ChangeTrafficOn(bool value);
    // Announced only when the value changes.
    void ChangeSoundOn(bool value);
    void ChangeMusicOn(bool value);

    // The tab buttons: the forward click, then OpenMenu.
    void OpenMenuWithButtonClick(int menuIndex);
    // Shows that tab's page, refreshed, and hides the others.
    void OpenMenu(MenuType menu);

    // The map scene's rules once the player's car is in place: which games may have traffic, and
    // the drift game's fixed handling.
    void SetTrafficCases(const std::function<void()>& callback);
    void SetSpecialCase();

    // Hidden for guests in a map scene; offered to guests in the main menu; for a signed-in player
    // a tick and, once the server gave one, the user id.
    void UpdateCloudSyncButtonStatus();
    void OnClickCloudSyncButton();
    void OnClickCreditsButton();
    void OnClickPrivacyPolicyButton();
    // The main menu's back: the main screen.
    void OnClickBackButton() override;
    // The map scene's back: the pause menu.
    void OnClickInGameBackButton();
    // Asks first; "Yes" deletes the account kept on this device (record, login, preferences) and
    // starts the game again from its first scene.
    void OnClickDeleteAccountButton();
    // Forgets the account kept on this device: nothing is saved or uploaded from here on, the
    // preferences, "Data.json" and "LoginInfo.json" are deleted and the record starts fresh. The
    // record on the web server is not touched.
    static void DeleteLocalAccount();

    engine::Color GetActiveOrInactiveButtonColor(bool condition) const;

    void OnShow(const WindowData& data) override;
    void Start() override;
    void OnDestroy() override;

private:
    void RefreshControlsTab();
    void RefreshGraphicsTab();
    void RefreshGameplayTab();
    void RefreshMusicTab();
    void RefreshMenu(MenuType menu);
    // The option's button, and its icon when it has one, in the colour of its state. With
    // captions the caption (the given text, else the button's own) is white when selected and
    // black otherwise.
    void StyleOption(const engine::Ref<engine::ui::Button>& button, bool selected,
                     const engine::Ref<engine::ui::Image>& icon, bool captions,
                     const engine::Ref<engine::ui::Text>& caption = {});
};

/*
 * Builds the main menu's object tree in code. One canvas holds the background, a root for screens
 * and a root for popups, followed by the top panel, the purchase dialog, the back button and the
 * tutorial. Builders return references to the components they create, which are then wired to each
 * other and listed with the screen and popup managers on an object of their own. Creation order
 * matters: siblings created later are drawn over earlier ones, and some steps look up or extend
 * objects that earlier steps made.
 */
#include "Core/CurrencyTransaction.h"
#include "MainMenu/MainMenuManager.h"
#include "Scenes/AccountWindows.h"
#include "Scenes/DailySystemsWindows.h"
#include "Scenes/GarageWindows.h"
#include "Scenes/MenuWindows.h"
#include "Scenes/MultiplayerWindows.h"
#include "Scenes/SceneBuilders.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/SettingsWindows.h"
#include "Scenes/SoundObjects.h"
#include "SystemsAndManagers/SettingsApplier.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/CloudSyncPopup.h"
#include "UI/Windows/DailyMissionsScreen.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/EnterPromotionCodePopup.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/PromoRewardedPopup.h"
#include "UI/Windows/RamadanPopup.h"
#include "UI/Windows/ScreenManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Builds the purchase question under the canvas and hands its text, currency picture and two
// buttons to the component by pointer. No click listener is attached and no text is written here,
// so these fields are the component's whole link to the dialog.
CurrencyTransaction& AddCurrencyTransaction(engine::GameObject& canvas) {
    namespace ui = engine::ui;
    using namespace SceneWidgets;
    auto& holder = canvas.CreateChild("CurrencyTransaction");
    auto& transaction = holder.AddComponent<CurrencyTransaction>();
    transaction.cashCurrencyIcon = MoneyIcon();
    transaction.goldCurrencyIcon = GoldIcon();
    auto& popup = holder.CreateChild("PurchaseRequestPopup");
    ui::RectTransform::Of(popup).StretchToParent();
    popup.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.6f});
    // The panel is a child of the dimming image's object, so switching that one object on or off
    // shows or hides both together.
    auto& panel = popup.CreateChild("Panel");
    Place(panel, {0, 0}, {900, 520});
    panel.AddComponent<ui::Image>();
    transaction.purchaseRequestPopup = &popup;
    transaction.purchaseRequestPopupContentText = &Label(panel, "ContentText", {0, 120}, {820, 120}, 40);
    auto& icon = panel.CreateChild("CurrencyImage");
    Place(icon, {-120, -20}, {64, 64});
    transaction.purchaseRequestPopupCurrencyImage = &icon.AddComponent<ui::Image>();
    transaction.purchaseRequestPopupCurrencyText = &Label(panel, "CurrencyText", {40, -20}, {300, 64}, 44);
    transaction.purchaseRequestPopupYesButton = &MakeButton(panel, "YesButton", {-180, -180}, {300, 100});
    transaction.purchaseRequestPopupNoButton = &MakeButton(panel, "NoButton", {180, -180}, {300, 100});
    return transaction;
}

void BuildMainMenuScene(engine::Scene& scene) {
    namespace ui = engine::ui;
    using namespace DailySystemsWindows;
    scene.CreateObject("MainMenuManager").AddComponent<MainMenuManager>();
    AddSoundEffects(scene);
    AddMenuMusic(scene);
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    engine::GameObject& background = canvas.CreateChild("Background");
    ui::RectTransform::Of(background).StretchToParent();
    background.AddComponent<ui::Image>().SetColor({0.08f, 0.08f, 0.1f, 1});
    // Kept for the screen manager, which receives it once the screens exist.
    auto& backgroundGroup = background.AddComponent<ui::CanvasGroup>();

    engine::GameObject& screenRoot = canvas.CreateChild("Screens");
    ui::RectTransform::Of(screenRoot).StretchToParent();
    MainScreen& mainScreen = BuildMainScreen(screenRoot);
    DailyMissionsScreen& missions = BuildDailyMissionsScreen(screenRoot);
    DailyRewardsScreen& rewards = BuildDailyRewardsScreen(screenRoot);
    GarageScreen& garage = GarageWindows::BuildGarageScreen(screenRoot);
    // Adds to the main screen now, while the returned parts are held until AddGarage needs them
    // near the end.
    const GarageWindows::GarageButton garageButton = GarageWindows::AddGarageButton(mainScreen);

    engine::GameObject& popupRoot = canvas.CreateChild("Popups");
    ui::RectTransform::Of(popupRoot).StretchToParent();
    RamadanPopup& ramadan = BuildRamadanPopup(popupRoot);
    EnterPromotionCodePopup& promoCode = AccountWindows::BuildEnterPromotionCodePopup(popupRoot);
    PromoRewardedPopup& promoReward = AccountWindows::BuildPromoRewardedPopup(popupRoot);
    // Last: over every other popup.
    CloudSyncPopup& cloudSync = AccountWindows::BuildCloudSyncPopup(popupRoot);

    MainMenuTopPanel& topPanel = BuildMainMenuTopPanel(canvas);
    AccountWindows::AddPromoCodeButton(topPanel);
    const MenuWindows::Built menu = MenuWindows::BuildMenu(screenRoot, popupRoot, mainScreen, topPanel);
    // BuildMenu has just added the name popup under the same root, after the cloud sync popup.
    // Moving cloud sync to the end puts it back over that one.
    cloudSync.transform().SetAsLastSibling();
    AddCurrencyTransaction(canvas);
    engine::GameObject& back = canvas.CreateChild("BackButton");
    auto& backRect = ui::RectTransform::Of(back);
    backRect.SetAnchoredPosition({-860, 480});
    backRect.SetSizeDelta({100, 100});
    back.AddComponent<ui::Image>();
    auto& backButton = back.AddComponent<ui::Button>();
    // Must follow BuildMenu: the tutorial finds the drive and parking mode buttons by path, and a
    // button that does not exist yet would be stored as null.
    MenuWindows::AddMainMenuTutorial(canvas, screenRoot, mainScreen, backButton);
    GarageWindows::AddGarage(scene, canvas, garageButton);

    engine::GameObject& managers = scene.CreateObject("WindowManagers");
    auto& screens = managers.AddComponent<ScreenManager>();
    // This assignment replaces the whole list, so the menu's screens are appended after it, and
    // the settings and multiplayer builders get the manager later still. The popup list below is
    // filled in the same order.
    screens.screens = {&mainScreen, &missions, &rewards, &garage};
    screens.screens.insert(screens.screens.end(), menu.screens.begin(), menu.screens.end());
    screens.backgroundCanvasGroup = &backgroundGroup;
    screens.backButton = &backButton;
    auto& popups = managers.AddComponent<PopupManager>();
    popups.popups = {&ramadan, &promoCode, &promoReward, &cloudSync};
    popups.popups.insert(popups.popups.end(), menu.popups.begin(), menu.popups.end());
    SettingsWindows::AddToMainMenu(screenRoot, popupRoot, mainScreen, screens, popups);
    MultiplayerWindows::AddToMainMenu(screenRoot, popupRoot, screens, popups);

    scene.CreateObject("SettingsApplier").AddComponent<SettingsApplier>();
}

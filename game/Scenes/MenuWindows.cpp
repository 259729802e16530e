/*
 * Builds the menu's mode, map, level and reward screens and the name popup, and completes the main
 * screen, the top panel and the garage tabs. A typical builder creates the widgets, stores
 * pointers to them in the window's component and binds clicks to that component's methods.
 * BuildMenu returns the new windows so that the caller can list them with its managers.
 * AddMainMenuTutorial runs afterwards and finds buttons by path, so several object names here are
 * part of the wiring and cannot be changed alone.
 */
#include "Scenes/MenuWindows.h"

#include <string>

#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "UI/MainMenu/DriftLevelsUI.h"
#include "UI/MainMenu/FadeAnimation.h"
#include "UI/MainMenu/FreeRewardButtonUI.h"
#include "UI/MainMenu/GameModeButtonUI.h"
#include "UI/MainMenu/GarageMenuButtons.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/MainMenu/MapEnsureVisible.h"
#include "UI/MainMenu/ParkingLevelSelectUI.h"
#include "UI/MainMenu/ParkingLevelsUIManager.h"
#include "UI/Windows/ChangeNamePopup.h"
#include "UI/Windows/DriftLevelsScreen.h"
#include "UI/Windows/FreeDriveMapSelectionScreen.h"
#include "UI/Windows/FreeRewardsScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/ModeSelectionScreen.h"
#include "UI/Windows/ParkingLevelsScreen.h"
#include "engine/core/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace MenuWindows {
namespace {
using engine::GameObject;
using engine::Vector2;
using Map = GameModeManager::Map;
namespace ui = engine::ui;
using namespace SceneWidgets;

// The parking map lays its levels out from left to right, rising and falling along a road.
constexpr float kLevelSpacing = 200;
// Used for both the visible frame and the map inside it, so the map can be wider than its frame
// but not taller.
constexpr float kMapHeight = 700;
// Distance from the map's left edge to the centre of the first level; the width formula leaves the
// same margin on the right.
constexpr float kLevelFirstX = 150;

// Heights of four successive levels, after which the wave repeats: levels 0 to 4 stand at -150, 0,
// 150, 0 and -150.
constexpr float kLevelRows[] = {-150, 0, 150, 0};

// The index must not be negative, as the remainder would then be negative too and fall outside the
// table.
float LevelY(int index) {
    return kLevelRows[index % 4];
}

// A mode button with the overlay that locks it by a rule of the game data.
ui::Button& LockedModeButton(GameObject& parent, const std::string& name, const std::string& key,
                             const std::string& remoteDataId, Vector2 position) {
    ui::Button& button = MakeButton(parent, name, position, {460, 460});
    LocalizedLabel(button.gameObject(), "Text", key, {0, 0}, {440, 90}, 48);
    // An empty rule id means the mode has no lock. The plain button is returned without the lock
    // component or overlay, as for parking.
    if (remoteDataId.empty()) return button;
    auto& lock = button.gameObject().AddComponent<GameModeButtonUI>();
    lock.remoteDataId = remoteDataId;
    // Covers the mode button completely and is a button itself, so while it is shown it takes the
    // clicks meant for the mode beneath.
    ui::Button& overlay = MakeButton(button.gameObject(), "LockedButton", {0, 0}, {460, 460});
    overlay.targetGraphic()->SetColor({0, 0, 0, 0.7f});
    lock.lockedButton = &overlay;
    lock.lockedObject = &overlay.gameObject();
    // The three reasons for a lock share one spot on the overlay, so they can be read only one at
    // a time. Each starts hidden and is handed to the lock component.
    auto marker = [&overlay](const char* markerName) {
        GameObject& object = overlay.gameObject().CreateChild(markerName);
        Place(object, {0, -120}, {420, 120});
        object.SetActive(false);
        return &object;
    };
    lock.lockedByWatchAdsObject = marker("LockedByWatchAds");
    LocalizedLabel(*lock.lockedByWatchAdsObject, "Text", "watchVideo", {0, 0}, {400, 60}, 32);
    lock.lockedByReachLevelObject = marker("LockedByReachLevel");
    lock.necessaryLevelText =
        &Label(*lock.lockedByReachLevelObject, "NecessaryLevelText", {0, 0}, {400, 60}, 32);
    lock.lockedByPayPriceObject = marker("LockedByPayPrice");
    lock.necessaryPriceAmountText =
        &Label(*lock.lockedByPayPriceObject, "NecessaryPriceAmountText", {30, 0}, {300, 60}, 32);
    GameObject& icon = lock.lockedByPayPriceObject->CreateChild("NecessaryPriceCurrencyImage");
    Place(icon, {-150, 0}, {56, 56});
    lock.necessaryPriceCurrencyImage = &icon.AddComponent<ui::Image>();
    // The picture ignores the pointer, so a click on it still reaches the overlay button.
    lock.necessaryPriceCurrencyImage->SetRaycastTarget(false);
    return button;
}

// Needs the screen's content object to exist already. The drive button's name is also the path by
// which the tutorial finds it.
void AddMainScreenButtons(MainScreen& screen) {
    GameObject& content = *screen.content;
    ui::Button& drive = MakeButton(content, "DriveButton", {500, -200}, {420, 220});
    LocalizedLabel(drive.gameObject(), "Text", "drive", {0, 0}, {400, 80}, 48);
    BindClick(drive, screen, &MainScreen::OnClickDriveButton);
    ui::Button& carPack = MakeButton(content, "CarPackButton", {0, -200}, {300, 220});
    LocalizedLabel(carPack.gameObject(), "Text", "carPack", {0, 0}, {280, 80}, 40);
    BindClick(carPack, screen, &MainScreen::OnClickCarPackButton);
    ui::Button& exit = MakeButton(content, "ExitButton", {-800, -420}, {220, 120});
    LocalizedLabel(exit.gameObject(), "Text", "exit", {0, 0}, {200, 80}, 36);
    BindClick(exit, screen, &MainScreen::OnClickExitButton);
}

// The four buttons are 460 wide and stand 480 apart, from -720 to 720, which leaves gaps of 20.
// The name ParkingModeButton is part of the path the tutorial searches.
ModeSelectionScreen& BuildModeSelectionScreen(GameObject& parent) {
    auto& screen = Window<ModeSelectionScreen>(parent, "ModeSelectionScreen", true);
    GameObject& content = *screen.content;
    LocalizedLabel(content, "Title", "selectMode", {0, 380}, {1200, 90}, 56);
    BindClick(LockedModeButton(content, "ParkingModeButton", "parking", "", {-720, -20}), screen,
              &ModeSelectionScreen::OnClickParkingButton);
    BindClick(LockedModeButton(content, "DriftModeButton", "drift", "UnlockDriftLevels", {-240, -20}), screen,
              &ModeSelectionScreen::OnClickDriftButton);
    BindClick(LockedModeButton(content, "FreeDriveModeButton", "freeRide", "UnlockFreeDrive", {240, -20}),
              screen, &ModeSelectionScreen::OnClickFreeDriveButton);
    BindClick(
        LockedModeButton(content, "MultiplayerModeButton", "multiplayer", "UnlockMultiplayer", {720, -20}),
        screen, &ModeSelectionScreen::OnClickMultiplayerButton);
    return screen;
}

FreeDriveMapSelectionScreen& BuildFreeDriveMapSelectionScreen(GameObject& parent) {
    auto& screen = Window<FreeDriveMapSelectionScreen>(parent, "FreeDriveMapSelectionScreen", true);
    GameObject& content = *screen.content;
    LocalizedLabel(content, "Title", "freeRide", {0, 380}, {1200, 90}, 56);
    // One row per map: object name, text key, the screen method that chooses it, and the
    // horizontal position. Keeping the method pointer in the row lets one loop bind three
    // different handlers.
    struct Choice {
        const char* name;
        const char* key;
        void (FreeDriveMapSelectionScreen::*choose)();
        float x;
    };
    for (const Choice& choice :
         {Choice{"CityMapButton", "city", &FreeDriveMapSelectionScreen::ChooseFreeDrive_City, -560},
          Choice{"MountainMapButton", "mountain", &FreeDriveMapSelectionScreen::ChooseFreeDrive_Mountain, 0},
          Choice{"RaceTrackMapButton", "racetrack", &FreeDriveMapSelectionScreen::ChooseFreeDrive_Racetrack,
                 560}}) {
        ui::Button& button = MakeButton(content, choice.name, {choice.x, -20}, {500, 420});
        LocalizedLabel(button.gameObject(), "Text", choice.key, {0, 0}, {480, 90}, 48);
        BindClick(button, screen, choice.choose);
    }
    return screen;
}

// The info panel of a level, in the map's content beside the pressed button; hidden until then.
ParkingLevelSelectUI& BuildLevelInfoPanel(GameObject& mapContent) {
    GameObject& object = mapContent.CreateChild("ParkingLevelInfoPanel");
    Place(object, {0, 0}, {420, 460});
    object.AddComponent<ui::Image>().SetColor({0.12f, 0.12f, 0.14f, 0.95f});
    auto& panel = object.AddComponent<ParkingLevelSelectUI>();
    panel.canvasGroup = &object.AddComponent<ui::CanvasGroup>();
    // Transparency alone would leave an invisible panel catching clicks over the level buttons, so
    // interaction and raycasts are switched off as well. The object itself stays active.
    panel.canvasGroup->SetAlpha(0);
    panel.canvasGroup->SetInteractable(false);
    panel.canvasGroup->SetBlocksRaycasts(false);
    LocalizedLabel(object, "RewardTitle", "reward", {0, 190}, {380, 50}, 32);
    GameObject& icon = object.CreateChild("RewardCurrencyImage");
    Place(icon, {-120, 130}, {56, 56});
    panel.rewardCurrencyImage = &icon.AddComponent<ui::Image>();
    panel.rewardCurrencyImage->SetRaycastTarget(false);
    panel.rewardAmountText = &Label(object, "RewardAmountText", {40, 130}, {260, 56}, 36);
    panel.expReward = &Label(object, "ExpRewardText", {40, 60}, {260, 56}, 32);
    Label(object, "ExpLabel", {-120, 60}, {100, 56}, 28).SetText("EXP");
    GameObject& mapImage = object.CreateChild("MapImage");
    Place(mapImage, {0, -40}, {360, 100});
    panel.mapImage = &mapImage.AddComponent<ui::Image>();
    panel.mapImage->SetRaycastTarget(false);
    panel.mapName = &Label(object, "MapNameText", {0, -40}, {360, 60}, 32);
    // Both sprites match the 360 by 100 map image, so swapping one for the other needs no change
    // of layout.
    panel.citySprite = ui::MakeSprite("Maps/CityIcon", {360, 100});
    panel.mountainSprite = ui::MakeSprite("Maps/MountainIcon", {360, 100});
    panel.playButton = &MakeButton(object, "ParkingLevelPlayButton", {0, -170}, {300, 100});
    LocalizedLabel(panel.playButton->gameObject(), "Text", "play", {0, 0}, {280, 80}, 40);
    BindClick(MakeButton(object, "ParkingLevelCloseButton", {180, 200}, {60, 60}), panel,
              &ParkingLevelSelectUI::CloseInfoPanel);
    return panel;
}

// The number of buttons and the width of the map both follow the list of level maps. The levels
// manager sits on the screen's content and collects the level components in order.
ParkingLevelsScreen& BuildParkingLevelsScreen(GameObject& parent) {
    auto& screen = Window<ParkingLevelsScreen>(parent, "ParkingLevelsScreen", true);
    GameObject& content = *screen.content;
    auto& manager = content.AddComponent<ParkingLevelsUIManager>();
    manager.completedLevelsText = &Label(content, "CompletedLevelsText", {0, 380}, {1000, 70}, 44);

    GameObject& view = content.CreateChild("ParkingMap");
    Place(view, {0, -60}, {1800, kMapHeight});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    // Levels run from left to right, so the map scrolls sideways only.
    scroll.SetVertical(false);
    auto& ensureVisible = view.AddComponent<MapEnsureVisible>();
    ensureVisible.scrollRect = &scroll;
    ensureVisible.levels = &manager;
    screen.mapEnsureVisible = &ensureVisible;

    const std::vector<Map> maps = GameModeManager::LoadParkingLevelMaps();
    const int count = static_cast<int>(maps.size());
    // Counts the gaps between levels, not the levels. Ten levels give 150 * 2 + 200 * 9 = 2100,
    // wider than the 1800 frame, so the map scrolls. An empty list gives 100, and the loops below
    // then create nothing.
    const float width = kLevelFirstX * 2 + kLevelSpacing * static_cast<float>(count - 1);
    GameObject& map = view.CreateChild("Content");
    Place(map, {0, 0}, {width, kMapHeight});
    scroll.content = &ui::RectTransform::Of(map);
    // Positions are measured from the map's centre, so the left edge is at minus half the width.
    // In a map of ten levels, 2100 wide, level 0 lands at x = -1050 + 150 = -900 and level 9 at x
    // = 900.
    auto at = [width](int i) { return Vector2{-width / 2 + kLevelFirstX + kLevelSpacing * i, LevelY(i)}; };

    // Roads first, under the buttons.
    std::vector<ui::Image*> roads(count, nullptr);
    // Starts at the second level, since no road leads to the first. Entry 0 of the list therefore
    // stays null.
    for (int i = 1; i < count; ++i) {
        GameObject& road = map.CreateChild("RoadBeforeLevel_" + std::to_string(i + 1));
        const Vector2 from = at(i - 1), to = at(i);
        // The road is centred halfway between two neighbours and is as long as their horizontal
        // distance. Between levels 0 and 1, at heights -150 and 0, it lies at height -75.
        Place(road, {(from.x + to.x) / 2, (from.y + to.y) / 2}, {kLevelSpacing, 24});
        roads[i] = &road.AddComponent<ui::Image>();
        roads[i]->SetColor({0.35f, 0.35f, 0.38f, 1});
        roads[i]->SetRaycastTarget(false);
    }
    for (int i = 0; i < count; ++i) {
        ui::Button& button = MakeButton(map, "ParkingLevel_" + std::to_string(i + 1), at(i), {130, 130});
        Label(button.gameObject(), "LevelNumText", {0, 0}, {120, 80}, 44).SetText(std::to_string(i + 1));
        auto& level = button.gameObject().AddComponent<ParkingLevelUI>();
        level.map = maps[i];
        // Counted from zero, while the object's name and the visible label count from one: the
        // button showing 1 has level number 0.
        level.levelNum = i;
        level.levelsUIManager = &manager;
        // The first level has no road, so its field is left unset.
        if (roads[i]) level.roadBeforeThisLevel = roads[i];
        BindClick(button, level, &ParkingLevelUI::OnClickLevel);
        // Appended in index order, so a level's number is also its place in the manager's list.
        manager.levels.emplace_back(&level);
    }
    // Walks over the addresses of the two manager fields, so one body can fill both; comparing the
    // address picks the name and size. Around a button of 130, the sizes 170 and 210 reach 20 and
    // 40 units beyond each side. Both images start hidden at the centre.
    for (auto* effect : {&manager.effect1, &manager.effect2}) {
        GameObject& object =
            map.CreateChild(effect == &manager.effect1 ? "CurrentLevelEffect1" : "CurrentLevelEffect2");
        Place(object, {0, 0}, effect == &manager.effect1 ? Vector2{170, 170} : Vector2{210, 210});
        *effect = &object.AddComponent<ui::Image>();
        (*effect)->SetColor({1, 0.92f, 0.02f, 0.6f});
        (*effect)->SetRaycastTarget(false);
        object.SetActive(false);
    }
    // Built last inside the map, so the panel is drawn over the roads, level buttons and effects,
    // and it scrolls along with them.
    BuildLevelInfoPanel(map);
    return screen;
}

DriftLevelsScreen& BuildDriftLevelsScreen(GameObject& parent) {
    auto& screen = Window<DriftLevelsScreen>(parent, "DriftLevelsScreen", true);
    GameObject& content = *screen.content;
    LocalizedLabel(content, "Title", "drift", {0, 400}, {1200, 80}, 56);
    auto& list = content.AddComponent<DriftLevelsUI>();
    // This one list decides both how many buttons are made and which map each of them receives.
    list.driftLevelMaps = GameModeManager::LoadDriftLevelMaps();
    // Only level buttons under this object: a button's level is its place among them.
    GameObject& grid = content.CreateChild("DriftLevels");
    Place(grid, {0, -40}, {1700, 760});
    const int count = static_cast<int>(list.driftLevelMaps.size());
    for (int i = 0; i < count; ++i) {
        // Five buttons to a row, counted from the top left. Level index 7 is in column 2 of row 1,
        // at x = -680 + 340 * 2 = 0 and y = 285 - 190 = 95. The grid's height of 760 takes four
        // rows, or twenty levels; a twenty-first would be placed at y = -475, below it.
        const Vector2 position{-680.0f + 340.0f * static_cast<float>(i % 5),
                               285.0f - 190.0f * static_cast<float>(i / 5)};
        ui::Button& button = MakeButton(grid, "DriftLevel_" + std::to_string(i + 1), position, {300, 170});
        auto& level = button.gameObject().AddComponent<DriftLevelUI>();
        level.map = list.driftLevelMaps[i];
        level.levelNumText = &Label(button.gameObject(), "LevelNumText", {-100, 40}, {80, 70}, 48);
        level.levelRewardText = &Label(button.gameObject(), "RewardText", {40, 20}, {180, 50}, 30);
        GameObject& icon = button.gameObject().CreateChild("RewardCurrencyImage");
        Place(icon, {-40, 20}, {40, 40});
        level.levelRewardCurrencyImage = &icon.AddComponent<ui::Image>();
        level.levelRewardCurrencyImage->SetRaycastTarget(false);
        level.EXPRewardText = &Label(button.gameObject(), "EXPRewardText", {40, -40}, {180, 50}, 28);
        GameObject& lockIcon = button.gameObject().CreateChild("LockIcon");
        ui::RectTransform::Of(lockIcon).StretchToParent();
        lockIcon.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.6f});
        // The dark lock image covers the button but lets the pointer through, so a click on a
        // locked level still arrives at OpenDriftLevel.
        lockIcon.GetComponent<ui::Image>()->SetRaycastTarget(false);
        level.lockIcon = &lockIcon;
        level.cityMapImage = ui::MakeSprite("Maps/CityIcon", {300, 170});
        level.mountainMapImage = ui::MakeSprite("Maps/MountainIcon", {300, 170});
        BindClick(button, level, &DriftLevelUI::OpenDriftLevel);
        // Keeps the list in the same order as the buttons under the grid, which the rule about a
        // button's place depends on.
        list.levels.emplace_back(&level);
    }
    return screen;
}

FreeRewardsScreen& BuildFreeRewardsScreen(GameObject& parent) {
    auto& screen = Window<FreeRewardsScreen>(parent, "FreeRewardsScreen", true);
    GameObject& content = *screen.content;
    LocalizedLabel(content, "Title", "freeRewards", {0, 400}, {1200, 80}, 56);
    using Type = FreeRewardButtonUI::RewardType;
    // One row per reward button. The last field names the setting that holds the page address, and
    // an empty string marks a reward without one.
    struct Kind {
        Type type;
        const char* name;
        const char* key;
        const char* urlSetting;
    };
    const Kind kinds[] = {
        {Type::WatchAD, "WatchADRewardButton", "watchVideo", ""},
        {Type::Instagram, "InstagramRewardButton", "followOnInstagram", "instagramUrl"},
        {Type::Youtube, "YoutubeRewardButton", "subscribeOnYoutube", "youtubeUrl"},
        {Type::Facebook, "FacebookRewardButton", "likeOnFacebook", "facebookUrl"},
        {Type::JoinDiscord, "DiscordRewardButton", "joinDiscord", "discordUrl"},
        {Type::Tiktok, "TiktokRewardButton", "followOnTiktok", "tiktokUrl"},
    };
    int i = 0;
    for (const Kind& kind : kinds) {
        // Three buttons to a row. The fifth one, index 4, falls in column 1 of row 1, at x = -500
        // + 500 = 0 and y = 120 - 320 = -200.
        const Vector2 position{-500.0f + 500.0f * static_cast<float>(i % 3),
                               120.0f - 320.0f * static_cast<float>(i / 3)};
        ++i;
        ui::Button& button = MakeButton(content, kind.name, position, {440, 280});
        LocalizedLabel(button.gameObject(), "Text", kind.key, {0, 70}, {420, 80}, 34);
        auto& reward = button.gameObject().AddComponent<FreeRewardButtonUI>();
        reward.rewardType = kind.type;
        // Tests the first character, so the video reward gets an empty address without a settings
        // lookup. The other addresses are read at this point, while the menu is being built.
        reward.url = *kind.urlSetting ? engine::Settings::GetString(kind.urlSetting) : "";
        reward.rewardText = &Label(button.gameObject(), "RewardText", {30, -60}, {300, 70}, 40);
        GameObject& icon = button.gameObject().CreateChild("RewardImage");
        Place(icon, {-150, -60}, {60, 60});
        reward.rewardImage = &icon.AddComponent<ui::Image>();
        reward.rewardImage->SetRaycastTarget(false);
        BindClick(button, reward, &FreeRewardButtonUI::GetReward);
    }
    return screen;
}

ChangeNamePopup& BuildChangeNamePopup(GameObject& parent) {
    // Filled in by Popup, which takes the pointer by name in the call below; it is null until that
    // call has returned.
    GameObject* panel = nullptr;
    auto& popup = Popup<ChangeNamePopup>(parent, "ChangeNamePopup", {900, 560}, panel);
    LocalizedLabel(*panel, "Title", "changeName", {0, 200}, {800, 80}, 44);
    GameObject& field = panel->CreateChild("NameInputField");
    Place(field, {0, 50}, {700, 110});
    auto& fieldImage = field.AddComponent<ui::Image>();
    popup.inputField = &field.AddComponent<ui::InputField>();
    // The field draws its background through this image and its typed text through the label
    // assigned below, so both have to be children or components of the field's object.
    popup.inputField->SetTargetGraphic(&fieldImage);
    popup.inputField->SetCharacterLimit(32);
    popup.inputField->textComponent = &Label(field, "Text", {0, 0}, {680, 90}, 40);
    // The listener holds a checked reference and tests it before the call, so it does nothing if
    // the popup is gone. The new text is not passed on to the handler.
    engine::Ref<ChangeNamePopup> self(&popup);
    popup.inputField->onValueChanged.AddListener([self](const std::string&) {
        if (self) self->OnChangedInputField();
    });
    popup.sendButton = &MakeButton(*panel, "SendButton", {160, -160}, {340, 110});
    popup.priceText = &Label(popup.sendButton->gameObject(), "PriceText", {30, 0}, {200, 80}, 38);
    GameObject& icon = popup.sendButton->gameObject().CreateChild("PriceCurrencyImage");
    Place(icon, {-100, 0}, {56, 56});
    popup.priceCurrencyImage = &icon.AddComponent<ui::Image>();
    // The price and its icon sit inside the send button; the icon ignores the pointer so that it
    // does not take the button's click.
    popup.priceCurrencyImage->SetRaycastTarget(false);
    BindClick(*popup.sendButton, popup, &ChangeNamePopup::OnClickSendButton);
    ui::Button& cancel = MakeButton(*panel, "CancelButton", {-220, -160}, {300, 110});
    LocalizedLabel(cancel.gameObject(), "Text", "cancel", {0, 0}, {280, 80}, 38);
    BindClick(cancel, popup, &ChangeNamePopup::OnClickCancelButton);
    return popup;
}

// The player's name, Money and Gold and the bar's free-rewards and name buttons, under the blocking image.
void AddToTopPanel(MainMenuTopPanel& panel) {
    GameObject& bar = panel.gameObject();
    panel.usernameText = &Label(bar, "UsernameText", {-380, 15}, {360, 50}, 34);
    ui::Button& changeName = MakeButton(bar, "ChangeNameButton", {-380, -30}, {200, 36});
    LocalizedLabel(changeName.gameObject(), "Text", "changeName", {0, 0}, {190, 32}, 22);
    BindClick(changeName, panel, &MainMenuTopPanel::OnClickChangeNameButton);
    // Makes an icon and a number label around one x value and returns the label. For cash at -20
    // the icon is centred at -150 and ends at -122, while the 200 wide label begins at -120, so
    // the two stand side by side.
    auto counter = [&bar](const char* name, float x, engine::ui::SpriteHandle sprite) {
        GameObject& icon = bar.CreateChild(std::string(name) + "Icon");
        Place(icon, {x - 130, 0}, {56, 56});
        auto& image = icon.AddComponent<ui::Image>();
        image.SetSprite(std::move(sprite));
        image.SetRaycastTarget(false);
        return &Label(bar, std::string(name) + "Text", {x, 0}, {200, 60}, 38);
    };
    panel.cashText = counter("Cash", -20, MoneyIcon());
    panel.goldText = counter("Gold", 140, GoldIcon());
    ui::Button& freeRewards = MakeButton(bar, "FreeRewardsButton", {660, 0}, {90, 90});
    BindClick(freeRewards, panel, &MainMenuTopPanel::OnClickFreeRewardsButton);
    // The widgets added above are later siblings and would be drawn over the blocking image.
    // Moving it to the end lets it cover them again.
    if (panel.blockPanelImage) panel.blockPanelImage->transform().SetAsLastSibling();
}

// The garage screen's tabs show which garage is open.
void HighlightGarageTabs(GameObject& screenRoot) {
    // Relies on the garage screen having been built under this root with exactly these object
    // names. If the row is not found, the tabs are simply left without highlighting.
    engine::Transform* row = screenRoot.transform().Find("GarageScreen/Content/GarageTabs");
    if (!row) return;
    auto& buttons = row->gameObject().AddComponent<GarageMenuButtons>();
    for (int i = 0; i < row->childCount(); ++i)
        if (auto* button = row->GetChild(i)->gameObject().GetComponent<ui::Button>()) {
            // Children without a button are skipped, so an index in this list can differ from the
            // child's index in the row.
            buttons.menuButtons.emplace_back(button);
            // Both ends are held as checked references, so a click does nothing once either the
            // tab group or the button is gone.
            button->onClick.AddListener(
                [self = engine::Ref<GarageMenuButtons>(&buttons), target = engine::Ref<ui::Button>(button)] {
                    if (self && target) self->OpenMyGarage(*target);
                });
        }
    // Applies the first tab at once, so that a garage is marked before anything is clicked. The
    // test protects front(), which must not be called on an empty list.
    if (!buttons.menuButtons.empty()) buttons.OpenMyGarage(*buttons.menuButtons.front());
}
}  // namespace

// The main screen, top panel and garage screen must already exist, as the first three calls add to
// them.
Built BuildMenu(GameObject& screenRoot, GameObject& popupRoot, MainScreen& mainScreen,
                MainMenuTopPanel& topPanel) {
    AddMainScreenButtons(mainScreen);
    AddToTopPanel(topPanel);
    HighlightGarageTabs(screenRoot);
    Built built;
    // A braced list is evaluated from left to right, so the screens become children of the root in
    // the order written here.
    built.screens = {&BuildModeSelectionScreen(screenRoot), &BuildFreeDriveMapSelectionScreen(screenRoot),
                     &BuildParkingLevelsScreen(screenRoot), &BuildDriftLevelsScreen(screenRoot),
                     &BuildFreeRewardsScreen(screenRoot)};
    built.popups = {&BuildChangeNamePopup(popupRoot)};
    return built;
}

// Builds the tutorial's highlights and instructor box over the menu, then links them to the real
// buttons. It has to be called after BuildMenu, which creates the drive and parking mode buttons.
void AddMainMenuTutorial(GameObject& canvas, GameObject& screenRoot, MainScreen& mainScreen,
                         ui::Button& backButton) {
    auto& root = canvas.CreateChild("MainMenuTutorial");
    ui::RectTransform::Of(root).StretchToParent();
    auto& tutorial = root.AddComponent<MainMenuTutorialManager>();
    // Pulsing highlights; the activators' objects have distinct names.
    auto highlight = [&root](const char* name, Vector2 position, Vector2 size) {
        auto& object = root.CreateChild(name);
        Place(object, position, size);
        auto& image = object.AddComponent<ui::Image>();
        image.SetColor({1, 0.92f, 0.02f, 0.8f});
        image.SetRaycastTarget(false);
        // The highlight starts at an alpha of 0.8, and 0.2 is the other end of its fade.
        object.AddComponent<FadeAnimation>().endValue = 0.2f;
        object.SetActive(false);
        return &object;
    };
    // These positions repeat those of the real buttons, and the sizes leave a border of 20 on each
    // side: the drive button is 420 by 220 and its highlight 460 by 260. Moving or resizing a
    // button means changing its highlight as well.
    tutorial.garageButtonActivator = highlight("GarageButtonActivator", {-500, -200}, {460, 260});
    tutorial.driveButtonActivator = highlight("DriveButtonActivator", {500, -200}, {460, 260});
    tutorial.parkModeButtonActivator = highlight("ParkModeButtonActivator", {-720, -20}, {500, 500});

    // The instructor's box carries the dark overlay that holds the menu back while a message is typed.
    auto& instructor = root.CreateChild("Instructor");
    ui::RectTransform::Of(instructor).StretchToParent();
    tutorial.instructor = &instructor;
    auto& overlay = instructor.CreateChild("InstructorBlackPanel");
    ui::RectTransform::Of(overlay).StretchToParent();
    overlay.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.7f});
    tutorial.instructorBlackPanel = &overlay;
    // Created after the black panel, so the message is drawn over the dark layer instead of under
    // it.
    auto& box = instructor.CreateChild("MessageBox");
    Place(box, {0, 300}, {1400, 260});
    box.AddComponent<ui::Image>().SetRaycastTarget(false);
    tutorial.instructorName = &Label(box, "InstructorName", {-450, 85}, {440, 60}, 40);
    tutorial.message = &Label(box, "Message", {0, -25}, {1340, 160}, 38);
    // Hides the dark panel and the message box together, as both are children of this object.
    instructor.SetActive(false);
    // Above the first level of the parking map, at its left end.
    tutorial.arrowPointerForLevel1 = highlight("ArrowPointerForLevel1", {-750, 10}, {100, 100});

    // Returns null both when the path does not exist and when the object found there has no
    // button, so a renamed object shows up as an empty field.
    auto button = [](GameObject& parent, const char* path) -> ui::Button* {
        engine::Transform* found = parent.transform().Find(path);
        return found ? found->gameObject().GetComponent<ui::Button>() : nullptr;
    };
    // The first two paths start at the main screen's content, the third at the root of the
    // screens. The garage button is not created in BuildMenu, so it has to be added to the main
    // screen beforehand.
    tutorial.garageButton = button(*mainScreen.content, "GarageButton");
    tutorial.driveButton = button(*mainScreen.content, "DriveButton");
    tutorial.parkModeButton = button(screenRoot, "ModeSelectionScreen/Content/ParkingModeButton");
    tutorial.backButton = &backButton;
    tutorial.mainMenu = &mainScreen.content->transform();
}

}  // namespace MenuWindows

/*
 * Builds the daily missions, daily rewards, main screen, top bar and Ramadan popup from code, and
 * loads the pool of missions for their manager. The builders create the objects, store the child
 * widgets in the component's fields, bind clicks to its methods and return the component.
 * RegisterTemplates has to run before BuildDailyMissionsScreen, which instantiates a mission row
 * by the same key. Mission data takes a separate path: MissionPool turns the JSON resource into
 * Mission values, and AddDailyMissionsManager gives them to the manager.
 */
#include "Scenes/DailySystemsWindows.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "Scenes/SceneWidgets.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/DailyMissionBehaviour.h"
#include "UI/Windows/DailyMissionsScreen.h"
#include "UI/Windows/DailyRewardsScreen.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/RamadanPopup.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace DailySystemsWindows {
namespace {
using engine::GameObject;
using engine::Vector2;
using Type = DailyMissionsManager::MissionType;
namespace ui = engine::ui;
// The authored pool the day's missions are drawn from.
constexpr const char* kMissionPoolResource = "DailyMissionPool";
using namespace SceneWidgets;

// Makes one mission row with empty texts and no currency picture. The row gets both currency
// sprites, so the choice between money and gold can wait until a mission is assigned.
GameObject& BuildMissionRow(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("MissionRow");
    Place(root, {0, 0}, {1400, 140});
    root.AddComponent<ui::Image>().SetColor({0.12f, 0.12f, 0.14f, 0.9f});
    auto& row = root.AddComponent<DailyMissionBehaviour>();
    GameObject& check = root.CreateChild("CheckBox");
    Place(check, {-640, 0}, {80, 80});
    check.AddComponent<ui::Image>();
    row.checkBox = &check.AddComponent<ui::Toggle>();
    // The check box only displays a state; the player can't toggle it, so its value has to be set
    // from code.
    row.checkBox->SetInteractable(false);
    row.missionText = &Label(root, "MissionText", {-150, 20}, {900, 60}, 34);
    row.rewardText = &Label(root, "RewardText", {-150, -35}, {500, 50}, 30);
    GameObject& icon = root.CreateChild("CurrencyImage");
    Place(icon, {150, -35}, {50, 50});
    row.currencyImage = &icon.AddComponent<ui::Image>();
    row.currencyImage->SetRaycastTarget(false);
    row.moneyCurrencySprite = MoneyIcon();
    row.goldCurrencySprite = GoldIcon();
    row.claimButton = &MakeButton(root, "ClaimButton", {560, 0}, {240, 100});
    // The "claim" and "claimed" labels lie on the same spot inside the button. They are separate
    // fields, so one can be shown without the other, and both disappear if the button's object is
    // hidden.
    row.claimText =
        &LocalizedLabel(row.claimButton->gameObject(), "ClaimText", "claim", {0, 0}, {220, 80}, 32);
    row.claimedText =
        &LocalizedLabel(row.claimButton->gameObject(), "ClaimedText", "claimed", {0, 0}, {220, 80}, 32);
    return root;
}
}  // namespace

void RegisterTemplates() {
    engine::Templates::Register(kMissionRowTemplate, BuildMissionRow);
}

// Reads the pool in file order and keeps duplicates. A missing resource or one that isn't a list
// is logged and gives an empty pool, so callers must cope with no missions.
std::vector<DailyMissionsManager::Mission> MissionPool() {
    std::vector<DailyMissionsManager::Mission> pool;
    auto rows = engine::Resources::LoadJson(kMissionPoolResource);
    if (!rows || !rows->is_array()) {
        engine::Log::Error(std::string("[DailyMissionsManager] The mission pool ") + kMissionPoolResource +
                           " is missing or not a list");
        return pool;
    }
    for (const engine::Json& row : *rows) {
        // The try sits inside the loop so that one bad entry costs only itself: with three rows
        // and a misspelled second one, the first and third are still returned. A missing key, a
        // value of the wrong type and an unknown name all end in the same catch.
        try {
            std::string name = row.at("missionType").get<std::string>();
            // Compares the text with the name of each enum entry, so the spelling in the resource
            // must match exactly, including case. Renaming an entry makes the pool rows that use
            // the old name drop out.
            auto entry = std::ranges::find(EnumTraits<Type>::entries, name, &EnumEntry<Type>::name);
            if (entry == EnumTraits<Type>::entries.end())
                throw std::invalid_argument("unknown mission " + name);
            Type type = entry->value;
            // The entry is appended only after its type and numbers have been read, so a failure
            // leaves nothing half-made in the pool. An empty xValues list is accepted here.
            pool.emplace_back(type, row.at("xValues").get<std::vector<int>>());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[DailyMissionsManager] A mission pool entry is skipped: ") +
                               e.what());
        }
    }
    return pool;
}

DailyMissionsManager& AddDailyMissionsManager(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("DailyMissionsManager");
    auto& manager = object.AddComponent<DailyMissionsManager>();
    manager.isDontDestroyOnLoad = true;
    // An unreadable pool doesn't stop the manager from being created; it then simply has an empty
    // list.
    manager.missions = MissionPool();
    return manager;
}

MainScreen& BuildMainScreen(GameObject& parent) {
    return Window<MainScreen>(parent, "MainScreen", true);
}

DailyMissionsScreen& BuildDailyMissionsScreen(GameObject& parent) {
    auto& screen = Window<DailyMissionsScreen>(parent, "DailyMissionsScreen", true);
    // The widgets go under the window's content object, which Window must have set by now.
    GameObject& content = *screen.content;
    screen.nextMissionsText = &Label(content, "NextMissionsText", {0, 420}, {1200, 60}, 36);
    GameObject& view = content.CreateChild("Scroll View");
    Place(view, {0, -40}, {1500, 760});
    screen.scrollRect = &view.AddComponent<ui::ScrollRect>();
    screen.scrollRect->SetHorizontal(false);
    GameObject& list = view.CreateChild("Content");
    // The list takes the view's full size, so the 1400-wide rows fit in its 1500 with 50 to spare
    // on each side. Scrolling is vertical only.
    ui::RectTransform::Of(list).StretchToParent();
    screen.scrollRect->content = &ui::RectTransform::Of(list);
    screen.missionRowTemplate = kMissionRowTemplate;
    GameObject* row = engine::Instantiate(kMissionRowTemplate, &list.transform());
    // A failed instantiation leaves this null, and the screen is still returned.
    screen.spawnableMissionPrefab = row ? row->GetComponent<DailyMissionBehaviour>() : nullptr;
    BindClick(MakeButton(content, "BackButton", {-860, 480}, {100, 100}),
              "DailyMissionsScreen.OnClickBackButton", screen, &DailyMissionsScreen::OnClickBackButton);
    return screen;
}

// Builds one tile per day, so `days` fixes the size of dailyRewards; zero or a negative number
// gives no tiles.
DailyRewardsScreen& BuildDailyRewardsScreen(GameObject& parent, int days) {
    auto& screen = Window<DailyRewardsScreen>(parent, "DailyRewardsScreen", true);
    GameObject& content = *screen.content;
    screen.goldSprite = GoldIcon();
    screen.cashSprite = MoneyIcon();
    GameObject& tiles = content.CreateChild("Days");
    Place(tiles, {0, 60}, {1600, 700});
    screen.dailyRewardsParent = &tiles;
    for (int i = 0; i < days; ++i) {
        GameObject& object = tiles.CreateChild("Day " + std::to_string(i + 1));
        // Ten tiles to a row, filled left to right and then downwards. For i = 12 the column is 2
        // and the row 1, giving x = -700 + 310 = -390 and y = 250 - 220 = 30. Three rows, or 30
        // days, fit in the 700-high container; a fourth would be centred at y = -410, below its
        // edge at -350.
        Place(object,
              {-700.0f + 155.0f * static_cast<float>(i % 10), 250.0f - 220.0f * static_cast<float>(i / 10)},
              {140, 200});
        object.AddComponent<ui::Image>();
        auto& tile = object.AddComponent<DailyRewardUI>();
        tile.canvasGroup = &object.AddComponent<ui::CanvasGroup>();
        // The tile points back to its screen, so it can reach the screen's shared state and
        // sprites.
        tile.dailyRewardsScreen = &screen;
        tile.dayNumberText = &Label(object, "DayNumber", {0, 75}, {120, 40}, 28);
        GameObject& image = object.CreateChild("RewardImage");
        Place(image, {0, 5}, {90, 90});
        tile.rewardImage = &image.AddComponent<ui::Image>();
        tile.rewardAmountText = &Label(object, "RewardAmount", {0, -70}, {130, 40}, 26);
        GameObject& frame = object.CreateChild("Frame");
        ui::RectTransform::Of(frame).StretchToParent();
        tile.frame = &frame.AddComponent<ui::Image>();
        tile.frame->SetRaycastTarget(false);
        // The frame covers the whole tile and starts hidden. It also ignores pointer hits, so
        // showing it doesn't block the tile beneath.
        frame.SetActive(false);
        // Tiles are added in day order: index 0 is day 1. Code that looks up a day by index relies
        // on this.
        screen.dailyRewards.emplace_back(&tile);
    }
    screen.collectRewardsButton = &MakeButton(content, "CollectButton", {-200, -400}, {320, 110});
    // Its key turns to "claimed" once today's reward is taken.
    LocalizedLabel(screen.collectRewardsButton->gameObject(), "Text", "claim", {0, 0}, {300, 90}, 36);
    BindClick(*screen.collectRewardsButton, "DailyRewardsScreen.CollectReward", screen,
              &DailyRewardsScreen::CollectReward, false);
    screen.doubleRewardsButton = &MakeButton(content, "DoubleButton", {200, -400}, {320, 110});
    Label(screen.doubleRewardsButton->gameObject(), "Text", {0, 0}, {300, 90}, 36).SetText("x2");
    BindClick(*screen.doubleRewardsButton, "DailyRewardsScreen.OnClickDoubleReward", screen,
              &DailyRewardsScreen::OnClickDoubleReward);
    // The seasonal and the plain decoration share one rectangle at the top. They go into separate
    // lists, so one set can be switched on while the other is off.
    GameObject& season = content.CreateChild("RamadanDecoration");
    Place(season, {0, 470}, {1600, 80});
    season.AddComponent<ui::Image>().SetRaycastTarget(false);
    screen.ramadanObjects.emplace_back(&season);
    GameObject& plain = content.CreateChild("Decoration");
    Place(plain, {0, 470}, {1600, 80});
    plain.AddComponent<ui::Image>().SetRaycastTarget(false);
    screen.nonRamadanObjects.emplace_back(&plain);
    BindClick(MakeButton(content, "BackButton", {-860, 480}, {100, 100}),
              "DailyRewardsScreen.OnClickBackButton", screen, &DailyRewardsScreen::OnClickBackButton);
    return screen;
}

MainMenuTopPanel& BuildMainMenuTopPanel(GameObject& parent) {
    GameObject& bar = parent.CreateChild("MainMenuTopPanel");
    Place(bar, {0, 490}, {1920, 100});
    auto& panel = bar.AddComponent<MainMenuTopPanel>();
    panel.dailyMissionsButton = &MakeButton(bar, "DailyMissionsButton", {300, 0}, {90, 90});
    BindClick(*panel.dailyMissionsButton, "MainMenuTopPanel.OnClickDailyMissionsButton", panel,
              &MainMenuTopPanel::OnClickDailyMissionsButton);
    // The badge is a child of the button, so it moves and hides with it. Centred at {35, 35} and
    // 30 wide, it reaches 50 from the button's centre and overhangs the corner by 5. It starts
    // hidden.
    GameObject& badge = panel.dailyMissionsButton->gameObject().CreateChild("NotifyObject");
    Place(badge, {35, 35}, {30, 30});
    badge.AddComponent<ui::Image>().SetRaycastTarget(false);
    badge.SetActive(false);
    panel.dailyMissionsNotifyObject = &badge;
    panel.dailyRewardsButton = &MakeButton(bar, "DailyRewardsButton", {420, 0}, {90, 90});
    BindClick(*panel.dailyRewardsButton, "MainMenuTopPanel.OnClickDailyRewardsButton", panel,
              &MainMenuTopPanel::OnClickDailyRewardsButton);
    panel.dailyRewardsDayCountText =
        &Label(panel.dailyRewardsButton->gameObject(), "DayCountText", {0, -30}, {80, 30}, 24);
    // The player's level, its progress and rank.
    panel.levelText = &Label(bar, "LevelText", {-820, 0}, {80, 60}, 40);
    GameObject& progress = bar.CreateChild("LevelProgressBar");
    Place(progress, {-650, -25}, {240, 16});
    panel.levelProgressBar = &progress.AddComponent<ui::Image>();
    panel.levelProgressBar->SetRaycastTarget(false);
    panel.levelProgressText = &Label(bar, "LevelProgressText", {-650, 0}, {240, 30}, 24);
    panel.rankText = &Label(bar, "RankText", {-650, 25}, {240, 30}, 24);
    // Last child: over the bar's buttons while it is enabled.
    GameObject& block = bar.CreateChild("BlockPanel");
    ui::RectTransform::Of(block).StretchToParent();
    panel.blockPanelImage = &block.AddComponent<ui::Image>();
    // Fully transparent, but unlike the decorative images it keeps its raycast target, so while
    // enabled it catches clicks meant for the buttons below without being seen. A button added to
    // the bar later would lie above it unless this object is moved to the end again.
    panel.blockPanelImage->SetColor({0, 0, 0, 0});
    return panel;
}

RamadanPopup& BuildRamadanPopup(GameObject& parent) {
    GameObject* panel = nullptr;
    auto& popup = Popup<RamadanPopup>(parent, "RamadanPopup", {1100, 640}, panel);
    LocalizedLabel(*panel, "Title", "ramadanTitle", {0, 240}, {1000, 80}, 48);
    LocalizedLabel(*panel, "Description", "ramadanDescription", {0, 20}, {1000, 300}, 34);
    // Closed by its own button only.
    popup.backButtonEnabled = false;
    // The button sits in the top right corner, its edges 10 units inside the 1100 by 640 panel.
    BindClick(MakeButton(*panel, "CloseButton", {500, 270}, {80, 80}), "RamadanPopup.OnClickCloseButton",
              popup, &RamadanPopup::OnClickCloseButton);
    return popup;
}

}  // namespace DailySystemsWindows

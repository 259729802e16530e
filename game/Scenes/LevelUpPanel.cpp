/*
 * Creates the object that carries the player level component, together with the level-up window it
 * shows, and stores the window's parts in the component's fields. The list of features that open
 * at a level is worked out first, by joining the default unlock rules with a table of language
 * ids. The window is then built top down under its own canvas, its two buttons are bound to the
 * component, and it is switched off at the end.
 */
#include "Scenes/LevelUpPanel.h"

#include <string>
#include <vector>

#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/RemoteData.h"
#include "SystemsAndManagers/UserLevelSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace LevelUpPanel {
namespace {
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace SceneWidgets;

// The caption is a child as large as the button, so both sizes have to change together.
ui::Button& CaptionedButton(GameObject& parent, const std::string& name, Vector2 position,
                            const std::string& caption) {
    ui::Button& button = MakeButton(parent, name, position, {300, 90});
    Label(button.gameObject(), "Text", {0, 0}, {300, 90}, 36).SetText(caption);
    return button;
}

// Only the tile is returned, so code that sets the amount reaches its label through the tile's
// children.
GameObject& RewardTile(GameObject& parent, const std::string& name, Vector2 position) {
    GameObject& tile = Panel(parent, name, position, {220, 120});
    tile.AddComponent<ui::CanvasGroup>();
    tile.AddComponent<ui::Image>().SetRaycastTarget(false);
    Label(tile, "Amount", {0, -30}, {220, 50}, 34);
    return tile;
}
// How the panel names each rule of the unlock table: the kind of feature and the feature.
struct FeatureName {
    const char* unlockId;
    const char* typeLanguageID;
    const char* elementLanguageID;
};
// The order of the rows doesn't affect the result, but the keys must match exactly: a rule without
// a row here is left out of the list without any message.
constexpr FeatureName kFeatureNames[] = {
    {"UnlockBodyPaint", "tuning", "bodyPaint"},
    {"UnlockDecals", "tuning", "decals"},
    {"UnlockGlassPaint", "tuning", "glassPaint"},
    {"UnlockNeonShadow", "tuning", "neonShadow"},
    {"UnlockWheels", "tuning", "wheels"},
    {"UnlockSpoilers", "tuning", "spoilers"},
    {"UnlockSuspansions", "tuning", "suspensions"},
    {"UnlockEngine", "tuning", "engine"},
    {"UnlockGearbox", "tuning", "gearbox"},
    {"UnlockBrakes", "tuning", "brakes"},
    {"UnlockTurboAndExhaust", "tuning", "turboAndExhaust"},
    {"UnlockDrivetrain", "tuning", "drivetrain"},
    {"UnlockDriftLevels", "gameMode", "drift"},
    {"UnlockFreeDrive", "gameMode", "freeRide"},
    {"UnlockMultiplayer", "gameMode", "multiplayer"},
};

// One feature for each rule of the built-in unlock table that opens at a player level, in the
// table's order.
std::vector<UserLevelSystem::UnlockedElement> UnlockedElements() {
    using Achieve = RemoteData::UnlockFeatureData::AchieveType;
    std::vector<UserLevelSystem::UnlockedElement> elements;
    // A named local keeps the rules alive for the whole loop, which reads them through pointers.
    // Being default-constructed, it gives the default levels, not values another instance may
    // hold.
    const RemoteData builtIn;
    for (const auto& [unlockId, rule] : builtIn.UnlockFeatures()) {
        // Rules met in some other way have no level to announce.
        if (rule->AchieveMethod != Achieve::ByReachLevel) continue;
        // If UnlockWheels opened at level 5, for example, this would add "tuning", "wheels" and 5.
        for (const FeatureName& name : kFeatureNames)
            if (unlockId == name.unlockId)
                elements.push_back({name.typeLanguageID, name.elementLanguageID, rule->NecessaryLevel});
    }
    return elements;
}
}  // namespace

UserLevelSystem& AddUserLevelSystem(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("UserLevelSystem");
    auto& levels = root.AddComponent<UserLevelSystem>();
    levels.isDontDestroyOnLoad = true;
    levels.unlockedElements = UnlockedElements();

    // The panel is the first child of the object's first child.
    GameObject& canvasObject = root.CreateChild("Canvas");
    canvasObject.AddComponent<ui::Canvas>().SetSortingOrder(kSortingOrder);
    // Must stay the canvas's first child, so anything added to the canvas belongs after it.
    GameObject& panel = canvasObject.CreateChild("LevelUpMenu");
    ui::RectTransform::Of(panel).StretchToParent();
    // The dark backing keeps its default raycast setting, while the icon, the tiles and the
    // feature list turn theirs off.
    panel.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.85f});
    panel.AddComponent<ui::CanvasGroup>();
    levels.levelUpMenu = &panel;

    levels.levelUpText = &Label(panel, "LevelUpText", {0, 380}, {900, 90}, 64);
    levels.rankUpText = &Label(panel, "RankUpText", {0, 300}, {900, 60}, 40);
    GameObject& icon = Panel(panel, "LevelUpIcon", {0, 100}, {260, 260});
    icon.AddComponent<ui::Image>().SetRaycastTarget(false);
    levels.levelUpIcon = &icon;
    // A child of the icon, so the number moves and hides with it.
    levels.levelUp_LevelText = &Label(icon, "LevelText", {0, 0}, {200, 120}, 90);
    // Tiles 220 wide centred at -140 and 140 leave a gap of 60 between them.
    levels.goldReward = &RewardTile(panel, "GoldReward", {-140, -120});
    levels.cashReward = &RewardTile(panel, "CashReward", {140, -120});

    levels.collectReward = &CaptionedButton(panel, "CollectButton", {-170, -300}, "OK");
    levels.doubleReward = &CaptionedButton(panel, "DoubleButton", {170, -300}, "x2");
    // The handlers are members of the component on the root above these buttons, so buttons and
    // target belong to the same object tree.
    BindClick(*levels.collectReward, "UserLevelSystem.CollectRewards", levels,
              &UserLevelSystem::CollectRewards, false);
    BindClick(*levels.doubleReward, "UserLevelSystem.OnClickDoubleReward", levels,
              &UserLevelSystem::OnClickDoubleReward);

    // Spans 350 to 850 across, clear of the right-hand button, which ends at 320.
    GameObject& features = Panel(panel, "UnlockedElements", {600, 0}, {500, 400});
    features.AddComponent<ui::Image>().SetRaycastTarget(false);
    levels.unlockedElementsGO = &features;
    levels.unlockedElementsText = &Label(features, "Text", {0, 0}, {480, 380}, 30);
    // Switched off separately from the window, so showing the window doesn't show the list; it has
    // to be activated itself when there is something to name.
    features.SetActive(false);
    panel.SetActive(false);
    return levels;
}

}  // namespace LevelUpPanel

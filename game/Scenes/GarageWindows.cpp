/*
 * Builds the garage in code: the 3D stand with its loader, camera and floor, and the screen with
 * its tabs, buy buttons, car figures and tuning menus. Small helpers make the widgets; the Build
 * functions place them, store them in the fields of GarageScreen or of a menu component, and bind
 * clicks to those components' methods. MenuPanel records a menu in the screen's tuningMenus, and
 * BuildGarageScreen hides that whole list at the end. AddGarageButton has to run before AddGarage,
 * which hands its button and spinner to the scene loader. AddSurroundings also serves the separate
 * garage scenes.
 */
#include "Scenes/GarageWindows.h"

#include <string>
#include <vector>

#include "Car/BrakeUI.h"
#include "Car/DrivetrainUI.h"
#include "Car/EngineUI.h"
#include "Car/GearboxUI.h"
#include "Car/SpoilerDatabase.h"
#include "Car/SpoilerUI.h"
#include "Car/TurboAndExhaustUI.h"
#include "Car/WheelDatabase.h"
#include "Car/WheelUI.h"
#include "MainMenu/GarageManager.h"
#include "MainMenu/GarageOrbitCamera.h"
#include "MainMenu/MainMenuCameraAligner.h"
#include "MainMenu/MultiScenePRO.h"
#include "Scenes/SceneWidgets.h"
#include "Scenes/StickerWindows.h"
#include "SystemsAndManagers/ScreenFader.h"
#include "UI/MainMenu/CarUpdateInfoPanel.h"
#include "UI/MainMenu/CustomizationRequirement.h"
#include "UI/MainMenu/TuningMenuBodyPaint.h"
#include "UI/MainMenu/TuningMenuBrakes.h"
#include "UI/MainMenu/TuningMenuCustomizations.h"
#include "UI/MainMenu/TuningMenuDrivetrain.h"
#include "UI/MainMenu/TuningMenuEngine.h"
#include "UI/MainMenu/TuningMenuGearbox.h"
#include "UI/MainMenu/TuningMenuGlassPaint.h"
#include "UI/MainMenu/TuningMenuNeonPaint.h"
#include "UI/MainMenu/TuningMenuSpoilers.h"
#include "UI/MainMenu/TuningMenuSuspensions.h"
#include "UI/MainMenu/TuningMenuTurboAndExhaust.h"
#include "UI/MainMenu/TuningMenuWheels.h"
#include "UI/Windows/GarageScreen.h"
#include "UI/Windows/MainScreen.h"
#include "Utilities/ColorPicker.h"
#include "Utilities/EventSystemSingleton.h"
#include "Utilities/ScrollRectEnsureVisible.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace GarageWindows {
namespace {
using engine::GameObject;
using engine::Vector2;
using Menu = GarageScreen::TuningMenuType;
namespace ui = engine::ui;
using namespace SceneWidgets;

// Wraps a component for capture in a click handler. Handlers must capture the resulting Ref by
// value: the local that holds it is gone by the time a click arrives.
template <typename T>
engine::Ref<T> RefOf(T& object) {
    return engine::Ref<T>(&object);
}

// An overlay such as a frame or a bought badge. It lies on top of clickable rows, so it takes no
// raycasts, and it starts hidden; the component that receives it decides when to show it.
GameObject& Mark(GameObject& parent, const std::string& name, Vector2 size) {
    GameObject& object = Panel(parent, name, {0, 0}, size);
    object.AddComponent<ui::Image>().SetRaycastTarget(false);
    object.SetActive(false);
    return object;
}

ui::Slider& MakeSlider(GameObject& parent, const std::string& name, Vector2 position, float min, float max) {
    GameObject& object = Panel(parent, name, position, {520, 40});
    object.AddComponent<ui::Image>();
    auto& slider = object.AddComponent<ui::Slider>();
    slider.SetMinValue(min);
    slider.SetMaxValue(max);
    return slider;
}

// A slider with its value text beside it.
ui::Slider& ValueSlider(GameObject& parent, const std::string& name, Vector2 position, float min, float max,
                        engine::Ref<ui::Text>& text) {
    ui::Slider& slider = MakeSlider(parent, name, position, min, max);
    // The text goes 340 to the right of the slider's centre: 260 for half the slider, 70 for half
    // the text and a gap of 10. A slider at x 400 has its text at 740.
    text = &Label(parent, name + "Text", {position.x + 340, position.y}, {140, 40}, 28);
    return slider;
}

// A click that plays no sound of its own (the component plays it).
template <typename F>
ui::Button& Action(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                   const char* what, F action) {
    ui::Button& button = MakeButton(parent, name, position, size);
    Bind(button, what, action);
    return button;
}

// The colour panel of one menu: a hue, saturation and lightness box and a hue, saturation and
// value box, three sliders each, with the two mode buttons.
ColorPicker& MakeColorPicker(GameObject& parent, Vector2 position) {
    GameObject& root = Panel(parent, "ColorPicker", position, {600, 360});
    auto& picker = root.AddComponent<ColorPicker>();
    // Makes one box and fills the three slider fields passed by reference, so both colour modes
    // share one layout. The boxes lie on the same spot, which is why just one may be visible at a
    // time.
    auto box = [&](const char* name, engine::Ref<ui::Slider>& a, engine::Ref<ui::Slider>& b,
                   engine::Ref<ui::Slider>& c) -> GameObject& {
        GameObject& object = Panel(root, name, {0, -40}, {600, 240});
        a = &MakeSlider(object, "Hue", {0, 80}, 0, 1);
        b = &MakeSlider(object, "Saturation", {0, 0}, 0, 1);
        // Wrapping the literal in std::string makes this compare the characters; two const char
        // pointers would compare addresses.
        c = &MakeSlider(object, name == std::string("HSLBox") ? "Lightness" : "Value", {0, -80}, 0, 1);
        return object;
    };
    picker.hslBox =
        &box("HSLBox", picker.hslHueSlider, picker.hslSaturationSlider, picker.hslLightnessSlider);
    picker.hsvBox = &box("HSVBox", picker.hsvHueSlider, picker.hsvSaturationSlider, picker.hsvValueSlider);
    // The picker opens in HSL mode; the HSV box is fully built but hidden until the mode changes.
    picker.hsvBox->SetActive(false);
    auto self = RefOf(picker);
    // Both mode buttons call the same method, with true for HSL and false for HSV.
    picker.hslButton =
        &Action(root, "HSLButton", {-120, 140}, {200, 60}, "ColorPicker.OnClickChangePickerModeButton",
                [self] { self.deref().OnClickChangePickerModeButton(true); });
    picker.hsvButton =
        &Action(root, "HSVButton", {120, 140}, {200, 60}, "ColorPicker.OnClickChangePickerModeButton",
                [self] { self.deref().OnClickChangePickerModeButton(false); });
    return picker;
}

// A horizontal list under the menu, with its centring helper.
ui::ScrollRect& MakeList(GameObject& panel, int rows, engine::Ref<ScrollRectEnsureVisible>& ensureVisible) {
    GameObject& view = Panel(panel, "Scroll View", {0, -380}, {1500, 200});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetVertical(false);
    // The content is sized for its rows up front: 220 per row plus 20. Three rows give 680, which
    // fits the 1500 wide view; seven give 1560 and need scrolling. RowPosition reads this width
    // back, so the row count passed in must match the rows added later.
    GameObject& content = Panel(view, "Content", {0, 0}, {220.0f * static_cast<float>(rows) + 20, 200});
    scroll.content = &ui::RectTransform::Of(content);
    ensureVisible = &view.AddComponent<ScrollRectEnsureVisible>();
    ensureVisible->snap = true;
    return scroll;
}

// The row's place in its list's content, from the left end.
Vector2 RowPosition(const ui::ScrollRect& list, int index) {
    // Positions count from the content's centre, so the left end is at minus half the width. With
    // three rows the width is 680 and the rows land at -220, 0 and 220, leaving a margin of 20 at
    // both ends.
    const float width = list.content->sizeDelta().x;
    return {-width / 2 + 120 + 220.0f * static_cast<float>(index), 0};
}

// Makes one clickable entry and returns both its object and, through the row argument, its
// component. Row can be any component with an objectBoughtImage field and an OnClick method. The
// selection frame is left to the caller, since its field has a different name in DrivetrainUI than
// in the wheel and spoiler rows.
template <typename Row>
GameObject& ListRow(ui::ScrollRect& list, const std::string& name, int index, Row*& row) {
    GameObject& object = Panel(list.content->gameObject(), name, RowPosition(list, index), {200, 180});
    object.AddComponent<ui::Image>();
    auto& button = object.AddComponent<ui::Button>();
    row = &object.AddComponent<Row>();
    row->objectBoughtImage = &Mark(object, "Bought", {40, 40});
    BindClick(button, "ListRow.OnClick", *row, &Row::OnClick);
    return object;
}

// One sub-menu's panel, hidden until the category menu opens it.
template <typename T>
T& MenuPanel(GameObject& root, GarageScreen& screen, Menu type, const std::string& name) {
    GameObject& panel = root.CreateChild(name);
    ui::RectTransform::Of(panel).StretchToParent();
    T& menu = panel.AddComponent<T>();
    // The panel is still active at this point. Being in this list is what gets it hidden at the
    // end of BuildGarageScreen, so a menu panel made without an entry here would stay on screen.
    screen.tuningMenus.push_back({type, &panel, &menu});
    return menu;
}

// Fills in one upgrade card on an object that already carries its row component. The stage is the
// upgrade level the row stands for, while the index is only its place in the line; the two differ
// when cards of two kinds share a menu.
void AddStageRow(GameObject& panel, StageRowUI& row, int stage, int index) {
    row.stage = stage;
    GameObject& object = row.gameObject();
    // Cards are 220 wide and 240 apart, so six stages run from x -600 to 600 with gaps of 20.
    Place(object, {-600.0f + 240.0f * static_cast<float>(index), -300}, {220, 260});
    object.AddComponent<ui::Image>();
    // This button covers the whole card and is the one BindHighlight looks up through the row;
    // buying goes through the smaller upgrade button made below.
    object.AddComponent<ui::Button>();
    row.header = &Label(object, "Header", {0, 90}, {200, 50}, 28);
    row.priceText = &Label(object, "PriceText", {20, 30}, {150, 50}, 28);
    GameObject& icon = Panel(object, "CurrencyImage", {-70, 30}, {40, 40});
    row.currencyImg = &icon.AddComponent<ui::Image>();
    row.currencyImg->SetRaycastTarget(false);
    row.upgradeButton = &MakeButton(object, "UpgradeButton", {0, -80}, {180, 70});
    LocalizedLabel(row.upgradeButton->gameObject(), "Text", "buy", {0, 0}, {170, 60}, 28);
    row.objectSelected = &Mark(object, "Selected", {220, 260});
    row.objectBought = &Mark(object, "Bought", {40, 40});
    // Takes the same spot as the upgrade button, so it starts hidden; showing both would draw one
    // over the other.
    row.purchasedText = &Label(object, "PurchasedText", {0, -80}, {180, 60}, 28);
    row.purchasedText->gameObject().SetActive(false);
    (void)panel;
}

// Builds the cards for stages 1 to the given count and returns them in stage order. The owner
// argument is a pointer to member, which lets one template set the back reference to the menu
// although each row type names that field differently. firstIndex moves the cards along the line
// without changing their stage numbers.
template <typename Row, typename MenuT>
std::vector<engine::Ref<Row>> StageRows(GameObject& panel, MenuT& menu, engine::Ref<MenuT> Row::*owner,
                                        const std::string& name, int stages, int firstIndex = 0) {
    std::vector<engine::Ref<Row>> rows;
    for (int stage = 1; stage <= stages; ++stage) {
        GameObject& object = panel.CreateChild(name + std::to_string(stage));
        Row& row = object.AddComponent<Row>();
        // Set before the clicks are bound, so a row already knows its menu when a handler first
        // runs.
        row.*owner = &menu;
        // Has to come before the click binding below, because this call creates the upgrade button
        // that the binding dereferences.
        AddStageRow(panel, row, stage, firstIndex + stage - 1);
        BindClick(*row.upgradeButton, "StageRow.OnClickUpgrade", row, &Row::OnClickUpgrade);
        rows.emplace_back(&row);
    }
    return rows;
}

// The row's own button highlights it.
template <typename Row, typename F>
void BindHighlight(std::vector<engine::Ref<Row>>& rows, F highlight) {
    // A row without a button is skipped. The handler keeps its own copy of the Ref and not a
    // reference to the vector element, so it does not depend on the vector staying where it is.
    for (auto& row : rows)
        if (auto* button = row->button())
            Bind(*button, "StageRow.Highlight", [r = row, highlight] { highlight(r.deref()); });
}

// The category menu: one button per menu, each behind its unlock rule.
void BuildCategories(GameObject& root, GarageScreen& screen) {
    auto& menu = MenuPanel<TuningMenuCustomizations>(root, screen, Menu::Customizations, "Customizations");
    GameObject& panel = menu.gameObject();
    struct Category {
        Menu type;
        const char* object;
        const char* label;
        const char* unlockId;
    };
    // The label is a localization key and unlockId is the key given to CustomizationRequirement,
    // so neither is display text. The order of the entries sets their place in the grid, and the
    // type decides which menu the button opens.
    const Category categories[] = {
        {Menu::BodyPaint, "BodyPaintButton", "bodyPaint", "UnlockBodyPaint"},
        {Menu::GlassPaint, "GlassPaintButton", "glassPaint", "UnlockGlassPaint"},
        {Menu::NeonPaint, "NeonPaintButton", "neonPaint", "UnlockNeonShadow"},
        {Menu::DecalPaint, "DecalPaintButton", "decals", "UnlockDecals"},
        {Menu::Wheels, "WheelsButton", "wheels", "UnlockWheels"},
        {Menu::Spoilers, "SpoilersButton", "spoilers", "UnlockSpoilers"},
        {Menu::Suspensions, "SuspensionsButton", "suspensions", "UnlockSuspansions"},
        {Menu::Engine, "EngineButton", "engine", "UnlockEngine"},
        {Menu::Gearbox, "GearboxButton", "gearbox", "UnlockGearbox"},
        {Menu::Brakes, "BrakesButton", "brakes", "UnlockBrakes"},
        {Menu::TurboAndExhaust, "TurboAndExhaustButton", "turboAndExhaust", "UnlockTurboAndExhaust"},
        {Menu::Drivetrain, "DrivetrainButton", "drivetrain", "UnlockDrivetrain"},
    };
    int i = 0;
    for (const Category& c : categories) {
        const Vector2 at{-600.0f + 300.0f * static_cast<float>(i % 5),
                         200.0f - 200.0f * static_cast<float>(i / 5)};
        ++i;
        ui::Button& button = MakeButton(panel, c.object, at, {280, 160});
        LocalizedLabel(button.gameObject(), "Text", c.label, {0, 0}, {260, 60}, 32);
        // The menu type is bound as an argument, so one screen method serves every category.
        BindClick(button, "GarageScreen.OnClickAnyChangeTuningMenuButton", screen,
                  &GarageScreen::OnClickAnyChangeTuningMenuButton, c.type);
        auto& lock = button.gameObject().AddComponent<CustomizationRequirement>();
        lock.remoteDataId = c.unlockId;
        // The cover is as large as the category button and has a button of its own, so a tap on a
        // locked category goes to lockedButton and does not open the menu underneath.
        GameObject& locked = Panel(button.gameObject(), "Locked", {0, 0}, {280, 160});
        locked.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.7f});
        lock.lockedObject = &locked;
        lock.lockedButton = &locked.AddComponent<ui::Button>();
        // One badge for each way to unlock: watching an ad, reaching a level or paying. They start
        // hidden, and the texts and the currency icon below are children of their badge, so they
        // appear and vanish with it.
        lock.lockedByWatchAdsObject = &Mark(locked, "LockedByWatchAds", {60, 60});
        lock.lockedByReachLevelObject = &Mark(locked, "LockedByReachLevel", {60, 60});
        lock.lockedByPayPriceObject = &Mark(locked, "LockedByPayPrice", {60, 60});
        lock.necessaryLevelText =
            &Label(*lock.lockedByReachLevelObject, "NecessaryLevelText", {0, -40}, {200, 40}, 28);
        lock.necessaryPriceAmountText =
            &Label(*lock.lockedByPayPriceObject, "NecessaryPriceAmountText", {20, -40}, {160, 40}, 28);
        GameObject& icon =
            Panel(*lock.lockedByPayPriceObject, "NecessaryPriceCurrencyImage", {-60, -40}, {36, 36});
        lock.necessaryPriceCurrencyImage = &icon.AddComponent<ui::Image>();
        // The category looks unlocked until CustomizationRequirement, which now holds the cover,
        // shows it.
        locked.SetActive(false);
        // The menu component keeps a handle to the spoilers button alone; the other buttons are
        // reached through the screen and their own locks.
        if (c.type == Menu::Spoilers) menu.spoilersButton = &button;
    }
    menu.notAvailableText =
        &LocalizedLabel(panel, "NotAvailableText", "notAvailable", {0, -300}, {900, 50}, 30);
}

// Gives a menu its own picker at the place shared by all the menus that use this helper, so the
// colour panel does not jump when the player switches menus. It works for any type with a
// colorPicker field.
template <typename T>
void BindPicker(T& menu, GameObject& panel) {
    menu.colorPicker = &MakeColorPicker(panel, {-550, 80});
}

void BuildPaintMenus(GameObject& root, GarageScreen& screen) {
    auto& body = MenuPanel<TuningMenuBodyPaint>(root, screen, Menu::BodyPaint, "BodyPaint");
    BindPicker(body, body.gameObject());
    body.metallicSlider =
        &ValueSlider(body.gameObject(), "MetallicSlider", {400, 100}, 0, 1, body.metallicSliderText);
    // The text field is passed by reference and filled inside ValueSlider, so one call sets both
    // the slider and its text.
    body.smoothnessSlider =
        &ValueSlider(body.gameObject(), "SmoothnessSlider", {400, 0}, 0, 1, body.smoothnessSliderText);
    // Glass and neon menus both derive from TuningMenuAlphaPaint, so a single lambda taking the
    // base class can equip them: a picker and one opacity slider from 0 to 1.
    auto alpha = [&](TuningMenuAlphaPaint& menu) {
        BindPicker(menu, menu.gameObject());
        menu.alphaSlider =
            &ValueSlider(menu.gameObject(), "AlphaSlider", {400, 100}, 0, 1, menu.alphaSliderText);
    };
    alpha(MenuPanel<TuningMenuGlassPaint>(root, screen, Menu::GlassPaint, "GlassPaint"));
    alpha(MenuPanel<TuningMenuNeonPaint>(root, screen, Menu::NeonPaint, "NeonPaint"));
}

void BuildWheelsMenu(GameObject& root, GarageScreen& screen) {
    auto& menu = MenuPanel<TuningMenuWheels>(root, screen, Menu::Wheels, "Wheels");
    GameObject& panel = menu.gameObject();
    menu.hideChangeGarageButtons = true;
    BindPicker(menu, panel);
    // Camber can go either way, so the range is symmetric around 0. These sliders have no value
    // text, unlike the ones on the suspension menu.
    menu.frontCamberSlider = &MakeSlider(panel, "FrontCamberSlider", {400, 100}, -10, 10);
    menu.rearCamberSlider = &MakeSlider(panel, "RearCamberSlider", {400, 0}, -10, 10);
    Action(panel, "CamberResetButton", {400, -100}, {200, 70}, "TuningMenuWheels.OnClickResetButton",
           [m = RefOf(menu)] { m.deref().OnClickResetButton(); });
    // The list is a snapshot of the database taken while the screen is built: one row per wheel,
    // in database order. An entry added afterwards gets no row, and an empty database gives an
    // empty list 20 wide.
    const auto& wheels = WheelDatabase::Instance()->wheels;
    menu.scrollRect = &MakeList(panel, static_cast<int>(wheels.size()), menu.scrollRectEnsureVisible);
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelUI* row = nullptr;
        GameObject& object =
            ListRow(*menu.scrollRect, "Wheel_" + wheels[i].wheelId, static_cast<int>(i), row);
        // The row carries the wheel's id, not its index, so reordering the database does not
        // change which wheel a row stands for.
        row->wheelName = wheels[i].wheelId;
        row->tuningMenuWheels = &menu;
        row->frameImage = &Mark(object, "Frame", {200, 180});
        // Rows are kept in the same order as they appear on screen, so an index into this vector
        // is also the row's place in the scroll list.
        menu.wheels.emplace_back(row);
    }
}

// Follows the same pattern as the wheels menu, with a picker and one row per database entry, but
// without sliders. A change to how rows are built usually has to be made in both.
void BuildSpoilersMenu(GameObject& root, GarageScreen& screen) {
    auto& menu = MenuPanel<TuningMenuSpoilers>(root, screen, Menu::Spoilers, "Spoilers");
    GameObject& panel = menu.gameObject();
    menu.hideChangeGarageButtons = true;
    BindPicker(menu, panel);
    const auto& spoilers = SpoilerDatabase::Instance()->spoilers;
    // The list must be made before the loop, and with the full count, because ListRow places each
    // row by the width of the finished content.
    menu.scrollRect = &MakeList(panel, static_cast<int>(spoilers.size()), menu.scrollRectEnsureVisible);
    for (size_t i = 0; i < spoilers.size(); ++i) {
        SpoilerUI* row = nullptr;
        GameObject& object =
            ListRow(*menu.scrollRect, "Spoiler_" + spoilers[i].spoilerId, static_cast<int>(i), row);
        row->spoilerName = spoilers[i].spoilerId;
        row->tuningMenuSpoilers = &menu;
        row->frameImage = &Mark(object, "Frame", {200, 180});
        menu.spoilers.emplace_back(row);
    }
}

// Front values sit on the left at x -400 and rear values on the right at 400. The two sliders of a
// pair have equal ranges, so the same handle position means the same value front and rear; keep
// the limits in step when changing one.
void BuildSuspensionsMenu(GameObject& root, GarageScreen& screen) {
    auto& menu = MenuPanel<TuningMenuSuspensions>(root, screen, Menu::Suspensions, "Suspensions");
    GameObject& panel = menu.gameObject();
    menu.frontSuspensionsSlider = &ValueSlider(panel, "FrontSuspensionsSlider", {-400, 200}, 0.05f, 0.4f,
                                               menu.frontSuspensionsSliderText);
    menu.rearSuspensionsSlider =
        &ValueSlider(panel, "RearSuspensionsSlider", {400, 200}, 0.05f, 0.4f, menu.rearSuspensionsSliderText);
    menu.frontSpringForceSlider = &ValueSlider(panel, "FrontSpringForceSlider", {-400, 80}, 10000, 80000,
                                               menu.frontSpringForceSliderText);
    menu.rearSpringForceSlider =
        &ValueSlider(panel, "RearSpringForceSlider", {400, 80}, 10000, 80000, menu.rearSpringForceSliderText);
    menu.frontSuspensionsDampSlider = &ValueSlider(panel, "FrontSuspensionsDampSlider", {-400, -40}, 500,
                                                   10000, menu.frontSuspensionsDampSliderText);
    menu.rearSuspensionsDampSlider = &ValueSlider(panel, "RearSuspensionsDampSlider", {400, -40}, 500, 10000,
                                                  menu.rearSuspensionsDampSliderText);
    Action(panel, "ResetButton", {0, -160}, {200, 70}, "TuningMenuSuspensions.OnClickResetButton",
           [m = RefOf(menu)] { m.deref().OnClickResetButton(); });
}

// Builds the four upgrade menus, which differ in row type and number of stages but share the card
// layout. They all write to the one stats panel passed in, so it has to exist before this call.
void BuildStageMenus(GameObject& root, GarageScreen& screen, CarUpdateInfoPanel& stats) {
    auto& engineMenu = MenuPanel<TuningMenuEngine>(root, screen, Menu::Engine, "Engine");
    engineMenu.carInfoPanel = &stats;
    // The pointer to member tells StageRows which field of EngineUI to point back at this menu.
    // The cards are named EngineStage1 to EngineStage6.
    engineMenu.engines =
        StageRows(engineMenu.gameObject(), engineMenu, &EngineUI::tuningMenuEngine, "EngineStage", 6);
    BindHighlight(engineMenu.engines, [](EngineUI& row) { row.OnClickEngine(); });

    auto& gearbox = MenuPanel<TuningMenuGearbox>(root, screen, Menu::Gearbox, "Gearbox");
    gearbox.carInfoPanel = &stats;
    gearbox.gearboxes = StageRows(gearbox.gameObject(), gearbox, &GearboxUI::tuningMenuGearbox, "Gearbox", 3);
    BindHighlight(gearbox.gearboxes, [](GearboxUI& row) { row.OnClickGearbox(); });
    // The three gearbox cards end at x -10, that is -120 for the third card's centre plus half its
    // width of 220. The sliders and the reset button therefore use the free space on the right.
    gearbox.finalDriveRatioSlider = &ValueSlider(gearbox.gameObject(), "FinalDriveRatioSlider", {350, 0},
                                                 2.5f, 5.5f, gearbox.finalDriveRatioSliderText);
    gearbox.gearShiftingThresholdSlider =
        &ValueSlider(gearbox.gameObject(), "GearShiftingThresholdSlider", {350, -80}, 0.5f, 1,
                     gearbox.gearShiftingThresholdSliderText);
    Action(gearbox.gameObject(), "ResetButton", {350, -160}, {200, 70},
           "TuningMenuGearbox.OnClickResetButton", [m = RefOf(gearbox)] { m.deref().OnClickResetButton(); });

    auto& brakes = MenuPanel<TuningMenuBrakes>(root, screen, Menu::Brakes, "Brakes");
    brakes.carInfoPanel = &stats;
    brakes.brakes = StageRows(brakes.gameObject(), brakes, &BrakeUI::tuningMenuBrakes, "BrakeStage", 4);
    BindHighlight(brakes.brakes, [](BrakeUI& row) { row.OnClickBrake(); });

    auto& turbo =
        MenuPanel<TuningMenuTurboAndExhaust>(root, screen, Menu::TurboAndExhaust, "TurboAndExhaust");
    turbo.carInfoPanel = &stats;
    turbo.turbos =
        StageRows(turbo.gameObject(), turbo, &TurboAndExhaustUI::tuningMenuTurboAndExhaust, "Turbo", 1);
    // The last argument shifts the exhaust card one place along. Turbo and exhaust are both stage
    // 1, so without it both cards would sit at x -600; with it the exhaust card moves to -360.
    turbo.exhausts =
        StageRows(turbo.gameObject(), turbo, &TurboAndExhaustUI::tuningMenuTurboAndExhaust, "Exhaust", 1, 1);
    // Turbos and exhausts share one row component, and this field tells them apart. The turbo rows
    // keep the component's default value, so just the exhaust rows are changed.
    for (auto& row : turbo.exhausts) row->type = TurboAndExhaustUI::Type::Exhaust;
    for (auto* rows : {&turbo.turbos, &turbo.exhausts}) {
        BindHighlight(*rows, [](TurboAndExhaustUI& row) { row.OnClick(); });
        for (auto& row : *rows) {
            // Placed at y -150, just under the card, whose lower edge is at -130, so the message
            // does not cover the price or the button. It starts hidden.
            row->notAvailableText = &LocalizedLabel(row->gameObject(), "NotAvailableText", "notAvailable",
                                                    {0, -150}, {220, 40}, 22);
            row->notAvailableText->gameObject().SetActive(false);
        }
    }
}

void BuildDrivetrainMenu(GameObject& root, GarageScreen& screen) {
    auto& menu = MenuPanel<TuningMenuDrivetrain>(root, screen, Menu::Drivetrain, "Drivetrain");
    using Type = VehicleController::WheelType;
    // The choices are fixed, not read from a database. The number 3 in the list size and in the
    // loop has to follow the length of this array.
    const Type types[] = {Type::FWD, Type::RWD, Type::AWD};
    menu.scrollRect = &MakeList(menu.gameObject(), 3, menu.scrollRectEnsureVisible);
    for (int i = 0; i < 3; ++i) {
        DrivetrainUI* row = nullptr;
        GameObject& object =
            ListRow(*menu.scrollRect,
                    std::string("Drivetrain_") + std::string(EnumName(types[i]).value_or("")), i, row);
        row->drivetrain = types[i];
        row->tuningMenuDrivetrain = &menu;
        row->selectedFrame = &Mark(object, "Frame", {200, 180});
        // The enum's own name serves as the caption, so it reads the same in every language. A
        // value without a name would give an empty caption.
        Label(object, "Text", {0, 0}, {180, 60}, 36).SetText(std::string(EnumName(types[i]).value_or("")));
        menu.drivetrains.emplace_back(row);
    }
}

void BuildCarInfoPanel(GameObject& content, GarageScreen& screen) {
    GameObject& panel = Panel(content, "CarInfoPanel", {-540, 0}, {500, 520});
    auto& backdrop = panel.AddComponent<ui::Image>();
    backdrop.SetColor({0, 0, 0, 0.4f});
    // The backdrop is only decoration; with raycasts off it does not take pointer input from what
    // lies behind it.
    backdrop.SetRaycastTarget(false);
    screen.carInfoPanel = &panel;
    screen.carTypeText = &Label(panel, "CarTypeText", {0, 220}, {460, 50}, 36);
    // Builds one figure as a bar with its text 40 above. The slider is used as a gauge, and max is
    // the value at which the bar is full.
    auto figure = [&](const char* name, float y, engine::Ref<ui::Slider>& slider, engine::Ref<ui::Text>& text,
                      float max) {
        slider = &MakeSlider(panel, std::string(name) + "Slider", {0, y}, 0, max);
        // Without this the player could drag the gauge and make it show a figure the car does not
        // have.
        slider->SetInteractable(false);
        text = &Label(panel, std::string(name) + "Text", {0, y + 40}, {460, 40}, 28);
    };
    // The limits 400, 1500 and 6000 only scale the bars. A torque of 750, for example, would fill
    // half of its bar.
    figure("MaxSpeed", 120, screen.maxSpeedSlider, screen.maxSpeedText, 400);
    figure("Torque", 20, screen.torqueSlider, screen.torqueText, 1500);
    figure("Brake", -80, screen.brakeSlider, screen.brakeText, 6000);
    screen.massText = &Label(panel, "MassText", {0, -150}, {460, 40}, 28);
    screen.gearsText = &Label(panel, "GearsText", {0, -195}, {460, 40}, 28);
    screen.wheelChoiceText = &Label(panel, "WheelChoiceText", {0, -240}, {460, 40}, 28);
}

// Buy, watch ad, select and remove share one row on the right, while test drive hangs directly on
// the content at the left. The screen keeps a handle to each, since which of them apply depends on
// the car or part being shown.
void BuildActionButtons(GameObject& content, GarageScreen& screen) {
    GameObject& row = Panel(content, "ActionButtons", {300, -440}, {1200, 140});
    auto s = RefOf(screen);
    ui::Button& buy = Action(row, "BuyButton", {-300, 0}, {300, 120}, "GarageScreen.OnClickBuyButton",
                             [s] { s.deref().OnClickBuyButton(); });
    // Stored as an object, not as a button, so switching it off also hides the price, the new
    // label and the lock that are its children.
    screen.buyButton = &buy.gameObject();
    GameObject& costIcon = Panel(buy.gameObject(), "CostImage", {-100, 0}, {50, 50});
    screen.buyButtonCostImage = &costIcon.AddComponent<ui::Image>();
    // The icons lie on top of the button; with raycasts off they leave the click to it.
    screen.buyButtonCostImage->SetRaycastTarget(false);
    screen.buyButtonCostText = &Label(buy.gameObject(), "CostText", {40, 0}, {200, 60}, 34);
    screen.buyButtonNewText = &LocalizedLabel(buy.gameObject(), "NewText", "new", {0, 70}, {160, 40}, 26);
    GameObject& lock = Panel(buy.gameObject(), "LockImage", {130, 40}, {40, 40});
    screen.buyButtonLockImage = &lock.AddComponent<ui::Image>();
    screen.buyButtonLockImage->SetRaycastTarget(false);

    screen.watchAdButton =
        &Action(row, "WatchAdButton", {0, 0}, {260, 120}, "GarageScreen.OnClickWatchVideoButton",
                [s] { s.deref().OnClickWatchVideoButton(); });
    LocalizedLabel(screen.watchAdButton->gameObject(), "Text", "watch", {0, 0}, {240, 60}, 32);
    screen.selectButton =
        &Action(row, "SelectButton", {300, 0}, {300, 120}, "GarageScreen.OnClickSelectButton",
                [s] { s.deref().OnClickSelectButton(); });
    screen.selectButtonText = &Label(screen.selectButton->gameObject(), "Text", {0, 0}, {280, 60}, 34);
    screen.removeButton =
        &Action(row, "RemoveButton", {560, 0}, {200, 120}, "GarageScreen.OnClickRemoveButton",
                [s] { s.deref().OnClickRemoveButton(); });
    LocalizedLabel(screen.removeButton->gameObject(), "Text", "remove", {0, 0}, {180, 60}, 32);
    // Its parent is the content and not the row, so hiding the action row would leave test drive
    // visible.
    screen.testDriveButton =
        &Action(content, "TestDriveButton", {-650, -440}, {400, 120}, "GarageScreen.OnClickTestDriveButton",
                [s] { s.deref().OnClickTestDriveButton(); });
    screen.testDriveButtonText = &Label(screen.testDriveButton->gameObject(), "Text", {0, 0}, {380, 60}, 32);
}

void BuildTabs(GameObject& content, GarageScreen& screen) {
    GameObject& tabs = Panel(content, "GarageTabs", {0, 440}, {1200, 120});
    // The tabs hang on one parent so that the screen can show or hide them together through this
    // field.
    screen.changeGarageButtonsParent = &tabs;
    auto s = RefOf(screen);
    // The garage type is captured by value in the click handler, which lets the three tabs share
    // one screen method. The button and text fields are filled through the reference arguments.
    auto tab = [&](const char* name, const char* key, float x, GarageType type,
                   engine::Ref<ui::Button>& button, engine::Ref<ui::Text>& text) {
        button = &Action(tabs, name, {x, 0}, {380, 110}, "GarageScreen.OnClickAnyChangeGarageButton",
                         [s, type] { s.deref().OnClickAnyChangeGarageButton(type); });
        text = &LocalizedLabel(button->gameObject(), "Text", key, {0, 0}, {360, 60}, 36);
    };
    tab("MyGarageButton", "myGarage", -400, GarageType::MyGarage, screen.myGarageButton,
        screen.myGarageButtonText);
    tab("CarStoreButton", "carStore", 0, GarageType::CarStore, screen.carStoreButton,
        screen.carStoreButtonText);
    tab("TuningButton", "tuning", 400, GarageType::Tuning, screen.tuningButton, screen.tuningButtonText);
}

// The plate a garage's car stands on, 20 m square, level with the floor it is kept on.
std::shared_ptr<engine::Mesh> FloorPlate() {
    auto mesh = std::make_shared<engine::Mesh>("GarageFloor");
    // The corners lie at y 0, the height at which the top of the collider in AddGarage also lies,
    // so the visible floor and the solid one agree.
    mesh->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
    mesh->SetNormals(
        {engine::Vector3::up(), engine::Vector3::up(), engine::Vector3::up(), engine::Vector3::up()});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Two triangles share the diagonal from corner 0 to corner 2. Their winding must agree with
    // the upward normals: for the first, the edge along z crossed with the diagonal points up.
    // Reversing the order would turn the plate to face down.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// There is no default case, so a compiler can warn when a new garage type is added without a
// colour. The player's own garage, and a value outside the enum, get the neutral grey after the
// switch.
engine::Color FloorColor(GarageType garage) {
    switch (garage) {
        case GarageType::CarStore:
            return {0.16f, 0.22f, 0.32f, 1};
        case GarageType::Tuning:
            return {0.32f, 0.2f, 0.12f, 1};
        case GarageType::MyGarage:
            break;
    }
    return {0.24f, 0.24f, 0.26f, 1};
}
}  // namespace

// Builds what stays the same whichever garage is shown: the manager, the loader, the car stand,
// the solid floor, the camera, the event system and the screen fader. The button argument is the
// result of AddGarageButton; its references point at live components, so taking their addresses
// here stays valid after the struct itself is gone.
void AddGarage(engine::Scene& scene, GameObject& canvas, const GarageButton& garageButton) {
    GameObject& root = scene.CreateObject("GarageManager");
    auto& garage = root.AddComponent<GarageManager>();
    // The loader keeps one garage shown. The player's own garage is the menu's scene itself; the store
    // and tuning are scenes of their own, loaded beside it, that show their surroundings while active.
    GameObject& surroundings = root.CreateChild("Garages");
    // The loader's children carry the names of the scenes they stand for, from the same constants
    // that the scene registration uses for the store and tuning.
    const std::pair<GarageType, const char*> children[] = {{GarageType::MyGarage, kMyGarageSceneName},
                                                           {GarageType::CarStore, kCarStoreSceneName},
                                                           {GarageType::Tuning, kTuningSceneName}};
    for (const auto& [type, sceneName] : children) {
        GameObject& object = surroundings.CreateChild(sceneName);
        object.SetActive(false);  // the loader shows the active scene's garage once it has loaded
        garage.garages.push_back({type, &object});
        // Just the player's own garage gets its floor here. The store and tuning children stay
        // empty, because those scenes build their own surroundings; adding them here as well would
        // draw two floors in one place.
        if (type == GarageType::MyGarage) AddSurroundings(object, type);
    }
    auto& loader = surroundings.AddComponent<MultiScenePRO>();
    // The loader gets the menu's garage button along with the spinner's image and transform, so
    // the loading state can be shown on the button itself.
    loader.garageButton = &garageButton.button;
    loader.garageButtonLoadingImage = &garageButton.loadingImage;
    loader.garageButtonLoadingRectTransform = &ui::RectTransform::Of(garageButton.loadingImage.gameObject());
    GameObject& stand = root.CreateChild("CarsSpawnParent");
    garage.carsSpawnParent = &stand.transform();
    // The floor the shown car stands on.
    auto& floor = root.CreateChild("Floor").AddComponent<engine::BoxCollider>();
    // Half of the 0.2 thickness is pushed below zero, so the top face is at y 0, level with the
    // visible plate. The collider hangs on the manager's root and not in a garage, so the car
    // keeps its support while garages are switched.
    floor.SetCenter({0, -0.1f, 0});
    floor.SetSize({20, 0.2f, 20});

    GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.AddComponent<engine::Camera>();
    GameObject& centre = root.CreateChild("CarCentre");
    // The orbit turns around a point 0.6 above the floor, so the camera looks at the body of the
    // car and not at the ground beneath it.
    centre.transform().SetPosition({0, 0.6f, 0});
    const engine::Quaternion start = engine::Quaternion::Euler(12, -140, 0);
    camera.transform().SetRotation(start);
    auto& orbit = camera.AddComponent<GarageOrbitCamera>();
    orbit.target = &centre.transform();
    orbit.distance = 5.5f;
    // Stepping back along the camera's own viewing axis by the orbit distance leaves the centre in
    // the middle of the picture. The rotation, the centre and the distance all have to be set
    // before this line.
    camera.transform().SetPosition(centre.transform().position() +
                                   start * engine::Vector3{0, 0, -orbit.distance});
    auto& aligner = camera.AddComponent<MainMenuCameraAligner>();
    // The two close-up views are empty objects used purely as poses. To change how a spoiler or
    // wheel is framed, move these; the aligner is given their transforms, not copies of the
    // numbers.
    GameObject& spoilerPose = root.CreateChild("SpoilerCameraPos");
    spoilerPose.transform().SetPositionAndRotation({0, 1.6f, -4.2f}, engine::Quaternion::Euler(12, 0, 0));
    GameObject& wheelPose = root.CreateChild("WheelCameraPos");
    wheelPose.transform().SetPositionAndRotation({-2.6f, 0.5f, 1.4f}, engine::Quaternion::Euler(5, 120, 0));
    aligner.spoilerCameraPos = &spoilerPose.transform();
    aligner.wheelCameraPos = &wheelPose.transform();

    // The interface's event system; the sticker flight switches it off.
    GameObject& events = scene.CreateObject("EventSystem");
    auto& system = events.AddComponent<ui::EventSystem>();
    events.AddComponent<EventSystemSingleton>().eventSystem = &system;

    GameObject& fader = canvas.CreateChild("ScreenFader");
    ui::RectTransform::Of(fader).StretchToParent();
    auto& cover = fader.AddComponent<ui::Image>();
    // The cover starts as solid black over the whole canvas. ScreenFader holds the image and is
    // what can clear it.
    cover.SetColor(engine::Color::black());
    fader.AddComponent<ScreenFader>().fadeImage = &cover;
}

// Builds the complete screen under the parent and returns it. The order matters in two places: the
// stats panel comes before the stage menus that refer to it, and the menu panels are hidden only
// after the last of them has been made.
GarageScreen& BuildGarageScreen(GameObject& parent) {
    GameObject& object = parent.CreateChild("GarageScreen");
    ui::RectTransform::Of(object).StretchToParent();
    auto& screen = object.AddComponent<GarageScreen>();
    screen.id = "GarageScreen";
    screen.backgroundActive = false;
    GameObject& content = object.CreateChild("Content");
    ui::RectTransform::Of(content).StretchToParent();
    screen.content = &content;
    screen.contentCanvasGroup = &content.AddComponent<ui::CanvasGroup>();

    BuildTabs(content, screen);
    auto s = RefOf(screen);
    // Both arrows use one method; true means left and false means right.
    screen.leftButton =
        &Action(content, "LeftButton", {-860, 0}, {120, 160}, "GarageScreen.OnClickLeftRightButton",
                [s] { s.deref().OnClickLeftRightButton(true); });
    screen.rightButton =
        &Action(content, "RightButton", {860, 0}, {120, 160}, "GarageScreen.OnClickLeftRightButton",
                [s] { s.deref().OnClickLeftRightButton(false); });
    GameObject& light = Panel(content, "HeadLightToggle", {800, 300}, {120, 120});
    light.AddComponent<ui::Image>();
    screen.headLightToggle = &light.AddComponent<ui::Toggle>();
    // Listens to the toggle directly because the handler needs the new state, which a plain click
    // would not carry.
    screen.headLightToggle->onValueChanged.AddListener(
        [s](bool on) { s.deref().OnHeadLightToggleChanged(on); });
    BuildCarInfoPanel(content, screen);
    BuildActionButtons(content, screen);

    GameObject& menus = content.CreateChild("TuningMenus");
    ui::RectTransform::Of(menus).StretchToParent();
    // The stats panel is a sibling of the sub-menus, not a child of one, so four menus can share
    // it and it is not hidden by the loop below.
    GameObject& statsObject = Panel(menus, "CarUpdateInfoPanel", {-650, 60}, {500, 600});
    auto& stats = statsObject.AddComponent<CarUpdateInfoPanel>();
    stats.carInfoText = &Label(statsObject, "CarInfoText", {0, 0}, {480, 580}, 26);
    BuildCategories(menus, screen);
    BuildPaintMenus(menus, screen);
    BuildWheelsMenu(menus, screen);
    BuildSpoilersMenu(menus, screen);
    BuildSuspensionsMenu(menus, screen);
    BuildStageMenus(menus, screen, stats);
    BuildDrivetrainMenu(menus, screen);
    StickerWindows::BuildStickerMenu(menus, screen);
    // Runs once every builder has added its entry, so the category menu is hidden along with the
    // rest and no tuning menu shows until the screen opens one.
    for (auto& entry : screen.tuningMenus) entry.panel->SetActive(false);
    return screen;
}

// Gives other source files access to the picker builder, which sits in an unnamed namespace and
// cannot be called from outside.
ColorPicker& BuildColorPicker(GameObject& parent, Vector2 position) {
    return MakeColorPicker(parent, position);
}

// Needs a main screen whose content is already set, since the button is created under it. The
// result goes to AddGarage.
GarageButton AddGarageButton(MainScreen& mainScreen) {
    ui::Button& button = MakeButton(*mainScreen.content, "GarageButton", {-500, -200}, {420, 220});
    LocalizedLabel(button.gameObject(), "Text", "garage", {0, 0}, {400, 80}, 48);
    BindClick(button, mainScreen, &MainScreen::OnClickGarageButton);
    // Turns while the garage's scenes load.
    GameObject& spinner = Panel(button.gameObject(), "LoadingImage", {150, 60}, {64, 64});
    auto& image = spinner.AddComponent<ui::Image>();
    image.SetSprite(ui::MakeSprite("Icons/Loading", {64, 64}));
    // The spinner lies on the button, so it must not catch clicks meant for it.
    image.SetRaycastTarget(false);
    // Only the image is switched off; its object stays active, so enabling the image is enough to
    // make the spinner appear.
    image.SetEnabled(false);
    return {button, image};
}

// Makes the visible floor only, with no collider, since AddGarage supplies a single solid one. It
// is called for the player's garage from the menu scene and for the store and tuning from their
// own scenes.
void AddSurroundings(GameObject& parent, GarageType garage) {
    GameObject& floor = parent.CreateChild("Floor");
    floor.AddComponent<engine::MeshFilter>().SetSharedMesh(FloorPlate());
    // Each call makes a new material, so colouring one garage's floor leaves the others unchanged.
    auto material = std::make_shared<engine::Material>(std::string(EnumName(garage).value_or("")) + "Floor");
    material->SetColor(FloorColor(garage));
    floor.AddComponent<engine::MeshRenderer>().SetSharedMaterials({material});
}

}  // namespace GarageWindows

/*
 * Builds the settings screen with its five tabbed pages, the credits screen and three popups, and
 * adds them to the lists of the managers given or found. Apart from the language page, the page
 * builders store their controls in the SettingsScreen's fields and bind them to its methods, with
 * an index, a number or a bool telling the choice. AddToMainMenu makes the whole set and the
 * button that leads to the settings, while AddToMapScene makes the settings screen alone on a
 * canvas of its own. The bindings hold checked references, so a press after the screen is gone
 * does nothing.
 */
#include "Scenes/SettingsWindows.h"

#include <exception>
#include <string>
#include <vector>

#include "Car/CarDatabase.h"
#include "Scenes/SceneWidgets.h"
#include "SystemsAndManagers/ChangeLanguageButton.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "UI/Windows/CreditsScreen.h"
#include "UI/Windows/EasterPopup.h"
#include "UI/Windows/MainScreen.h"
#include "UI/Windows/PopupManager.h"
#include "UI/Windows/RateUsPopup.h"
#include "UI/Windows/ScreenManager.h"
#include "UI/Windows/SettingsScreen.h"
#include "UI/Windows/Tremjo2Popup.h"
#include "Utilities/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace SettingsWindows {
namespace {
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace SceneWidgets;
using Tab = SettingsScreen::MenuType;

// Where the option rows of a page sit, from the top.
constexpr float kRowY[] = {210, 70, -70, -210};
// Rows are 140 apart, so buttons 100 high leave 40 between them. Columns go in steps of 290 or
// 300, which leaves 20 or 30 beside a button 270 wide.
constexpr Vector2 kOptionSize{270, 100};

// The caption of an option: a key of the localization table, or a text shown as it is (numbers,
// units and the assists' short names read the same in every language).
struct Caption {
    std::string text;
    // Decides whether the text is looked up or shown as it stands.
    bool localized = true;
};
// Key and Plain make the choice visible at the call: Key("low") is looked up in the table,
// Plain("ABS") reaches the screen unchanged.
Caption Key(const char* key) {
    return {key, true};
}
Caption Plain(const char* text) {
    return {text, false};
}

// Both ways give a child named "Text". The localized one follows a change of language, the plain
// one is set once here.
ui::Text& CaptionOn(GameObject& parent, const Caption& caption, Vector2 size, int fontSize) {
    if (caption.localized) return LocalizedLabel(parent, "Text", caption.text, {0, 0}, size, fontSize);
    ui::Text& text = Label(parent, "Text", {0, 0}, size, fontSize);
    text.SetText(caption.text);
    return text;
}

// The name of a row at the page's left.
void RowLabel(GameObject& page, const std::string& name, const char* key, float y) {
    // With its middle at -560 and a width of 460 the label ends at -330, clear of the first
    // option, which starts at -235 (middle -100, half width 135).
    LocalizedLabel(page, name, key, {-560, y}, {460, 80}, 38);
}

ui::Button& Option(GameObject& page, const std::string& name, float x, float y, const Caption& caption) {
    ui::Button& button = MakeButton(page, name, {x, y}, kOptionSize);
    // The caption keeps 10 free on each side of the button: 250 by 80 inside 270 by 100.
    CaptionOn(button.gameObject(), caption, {kOptionSize.x - 20, kOptionSize.y - 20}, 34);
    return button;
}

// The counterpart of SceneWidgets::Bind for toggles: the new value is passed to the action, and an
// exception is logged so that it does not leave the listener. Unlike BindClick it knows no
// component, so an action that uses the screen has to check for itself that the screen still
// lives.
template <typename F>
void BindToggle(ui::Toggle& toggle, const char* what, F action) {
    // The pointer is captured and not the characters, so `what` has to outlive the toggle. The
    // callers pass string literals, which do.
    toggle.onValueChanged.AddListener([what, action](bool value) {
        try {
            action(value);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string(what) + " : " + e.what());
        }
    });
}

// A switch with its name on its left.
ui::Toggle& Switch(GameObject& page, const std::string& name, float x, float y, const Caption& caption) {
    GameObject& object = page.CreateChild(name);
    Place(object, {x, y}, {120, 70});
    auto& image = object.AddComponent<ui::Image>();
    auto& toggle = object.AddComponent<ui::Toggle>();
    toggle.SetTargetGraphic(&image);
    // The label is a child of the page and not of the switch, so its place is worked out from the
    // switch's. For a switch at -100 it is centred at -320 and ends at -170, 10 short of the
    // switch's left edge at -160.
    ui::Text& label = caption.localized
                          ? LocalizedLabel(page, name + "Label", caption.text, {x - 220, y}, {300, 70}, 34)
                          : Label(page, name + "Label", {x - 220, y}, {300, 70}, 34);
    if (!caption.localized) label.SetText(caption.text);
    return toggle;
}

GameObject& Page(GameObject& content, const std::string& name) {
    GameObject& page = content.CreateChild(name);
    // Rows are measured from the page's middle, which lies 40 below that of the content, so a row
    // at 210 stands at 170 on the screen. The page's lower edge at -350 stays above the bottom row
    // of links, whose top is at -390.
    Place(page, {0, -40}, {1700, 620});
    return page;
}

void BuildControlsPage(SettingsScreen& screen, GameObject& page) {
    // The toggle actions copy this reference. It turns empty when the screen is destroyed, which a
    // plain C++ reference could not tell them.
    engine::Ref<SettingsScreen> s(&screen);
    RowLabel(page, "ControlTypeLabel", "controlType", kRowY[0]);
    // The last two members point at fields of the screen, so one loop can both make a button and
    // store it where the screen looks for it.
    struct Control {
        const char* name;
        const char* key;
        engine::Ref<ui::Button>* button;
        engine::Ref<ui::Image>* icon;
    };
    // The order counts: the position in this table is the number given to ChangeControl, 0 for the
    // wheel, 1 for the arrows and 2 for tilt. A new entry in the middle would shift the numbers
    // after it.
    const Control controls[] = {
        {"SteeringWheelButton", "steeringWheel", &screen.steeringWheelButton, &screen.steeringWheelIcon},
        {"ArrowsButton", "arrows", &screen.arrowsButton, &screen.arrowsIcon},
        {"GyroButton", "tilt", &screen.gyroButton, &screen.gyroIcon},
    };
    for (int i = 0; i < 3; ++i) {
        // The buttons stand at -100, 200 and 500. They are 150 high instead of the usual 100 to
        // hold an icon above the caption.
        ui::Button& button =
            MakeButton(page, controls[i].name, {-100.0f + 300.0f * i, kRowY[0] + 20}, {270, 150});
        GameObject& icon = button.gameObject().CreateChild("Icon");
        Place(icon, {0, 25}, {80, 80});
        auto& iconImage = icon.AddComponent<ui::Image>();
        // The sprite's name is built from the button's, for example "Icons/ArrowsButton", so
        // renaming a button here also changes the sprite it asks for.
        iconImage.SetSprite(ui::MakeSprite(std::string("Icons/") + controls[i].name, {80, 80}));
        // The icon lies over the button's own image and must let the press through.
        iconImage.SetRaycastTarget(false);
        LocalizedLabel(button.gameObject(), "Text", controls[i].key, {0, -45}, {250, 50}, 30);
        *controls[i].button = &button;
        *controls[i].icon = &iconImage;
        BindClick(button, "SettingsScreen.ChangeControl", screen, &SettingsScreen::ChangeControl, i);
    }
    // Moved down by 40 to clear the tall buttons above: their lower edge is at 155, and this row,
    // with its middle at 30, begins at 80.
    RowLabel(page, "GasPedalLabel", "gasPedal", kRowY[1] - 40);
    screen.gradualGas = &Option(page, "GradualGasButton", -100, kRowY[1] - 40, Key("gradual"));
    // The argument is the pedal's number: 0 for gradual and, below, 1 for normal.
    BindClick(*screen.gradualGas, "SettingsScreen.ChangeGasPedal", screen, &SettingsScreen::ChangeGasPedal,
              0);
    screen.normalGas = &Option(page, "NormalGasButton", 200, kRowY[1] - 40, Key("normal"));
    BindClick(*screen.normalGas, "SettingsScreen.ChangeGasPedal", screen, &SettingsScreen::ChangeGasPedal, 1);

    // As with the controls above, but with the method to call in the table too, since the assists
    // have a method each and no shared one with an index.
    struct Assist {
        const char* name;
        Caption caption;
        engine::Ref<ui::Toggle>* toggle;
        void (SettingsScreen::*change)(bool);
        float x, y;
    };
    // The positions are those of the switches; Switch puts the name 220 further left. The two rows
    // are lowered by 60, and the last one, with its middle at -270 and a half height of 35, ends
    // at -305, just inside the page's edge at -310.
    const Assist assists[] = {
        {"DriftToggle", Key("driftMode"), &screen.driftToggle, &SettingsScreen::ChangeDriftMode, -300,
         kRowY[2] - 60},
        {"SteeringHelperToggle", Key("steeringHelper"), &screen.steeringHelperToggle,
         &SettingsScreen::ChangeSteeringHelper, 450, kRowY[2] - 60},
        {"ABSToggle", Plain("ABS"), &screen.ABSToggle, &SettingsScreen::ChangeABS, -300, kRowY[3] - 60},
        {"ESPToggle", Plain("ESP"), &screen.ESPToggle, &SettingsScreen::ChangeESP, 100, kRowY[3] - 60},
        {"TCSToggle", Plain("TCS"), &screen.TCSToggle, &SettingsScreen::ChangeTCS, 500, kRowY[3] - 60},
    };
    for (const Assist& assist : assists) {
        ui::Toggle& toggle = Switch(page, assist.name, assist.x, assist.y, assist.caption);
        *assist.toggle = &toggle;
        // The method pointer is copied into the action because the table ends with this function,
        // while the toggle lives on.
        BindToggle(toggle, assist.name, [s, change = assist.change](bool value) {
            if (s) ((*s).*change)(value);
        });
    }
}

void BuildGraphicsPage(SettingsScreen& screen, GameObject& page) {
    RowLabel(page, "QualityLabel", "graphicsQuality", kRowY[0]);
    struct Preset {
        const char* name;
        const char* key;
        engine::Ref<ui::Button>* button;
        engine::Ref<ui::Text>* text;
    };
    // The position is the number given to ChangeGraphics and runs from the best down: 0 is ultra
    // and 3 is low.
    const Preset presets[] = {
        {"UltraButton", "ultra", &screen.ultra, &screen.ultraText},
        {"HighButton", "high", &screen.high, &screen.highText},
        {"MediumButton", "medium", &screen.medium, &screen.mediumText},
        {"LowButton", "low", &screen.low, &screen.lowText},
    };
    for (int i = 0; i < 4; ++i) {
        // Option is not used here because it returns the button alone, and the screen needs the
        // caption's text as well.
        ui::Button& button = MakeButton(page, presets[i].name, {-100.0f + 290.0f * i, kRowY[0]}, kOptionSize);
        *presets[i].button = &button;
        *presets[i].text = &LocalizedLabel(button.gameObject(), "Text", presets[i].key, {0, 0},
                                           {kOptionSize.x - 20, 80}, 34);
        BindClick(button, "SettingsScreen.ChangeGraphics", screen, &SettingsScreen::ChangeGraphics, i);
    }
    RowLabel(page, "FpsLabel", "fps", kRowY[1]);
    for (int fps : {30, 60}) {
        // The rate gives the object's name, "FPS30Button" or "FPS60Button", and picks the column
        // and the field of the screen.
        ui::Button& button = Option(page, "FPS" + std::to_string(fps) + "Button",
                                    fps == 30 ? -100.0f : 190.0f, kRowY[1], Plain(fps == 30 ? "30" : "60"));
        (fps == 30 ? screen.fps30 : screen.fps60) = &button;
        // The rate itself is passed, 30 or 60, and not an index as with the other choices on this
        // page.
        BindClick(button, "SettingsScreen.ChangeFPS", screen, &SettingsScreen::ChangeFPS, fps);
    }
    RowLabel(page, "ResolutionLabel", "resolution", kRowY[2]);
    struct Size {
        const char* name;
        const char* key;
        engine::Ref<ui::Button>* button;
    };
    // These numbers run the other way from the quality presets: 0 is the lowest resolution and 2
    // the highest.
    const Size sizes[] = {{"ResolutionLowButton", "low", &screen.resolutionLow},
                          {"ResolutionMediumButton", "medium", &screen.resolutionMedium},
                          {"ResolutionMaxButton", "max", &screen.resolutionMax}};
    for (int i = 0; i < 3; ++i) {
        ui::Button& button = Option(page, sizes[i].name, -100.0f + 290.0f * i, kRowY[2], Key(sizes[i].key));
        *sizes[i].button = &button;
        BindClick(button, "SettingsScreen.ChangeResolution", screen, &SettingsScreen::ChangeResolution, i);
    }
}

void BuildGameplayPage(SettingsScreen& screen, GameObject& page) {
    engine::Ref<SettingsScreen> s(&screen);
    RowLabel(page, "SpeedUnitLabel", "speedUnit", kRowY[0]);
    screen.kmh = &Option(page, "KMHButton", -100, kRowY[0], Plain("km/h"));
    // The unit's number: 0 for km/h and, below, 1 for mph.
    BindClick(*screen.kmh, "SettingsScreen.ChangeSpeedUnit", screen, &SettingsScreen::ChangeSpeedUnit, 0);
    screen.mph = &Option(page, "MPHButton", 190, kRowY[0], Plain("mph"));
    BindClick(*screen.mph, "SettingsScreen.ChangeSpeedUnit", screen, &SettingsScreen::ChangeSpeedUnit, 1);
    // Switch writes its own name on the left, so this row has no RowLabel.
    screen.trafficToggle = &Switch(page, "TrafficToggle", -100, kRowY[1], Key("traffic"));
    // BindToggle does not check the screen, so the action does.
    BindToggle(*screen.trafficToggle, "SettingsScreen.ChangeTrafficOn", [s](bool value) {
        if (s) s->ChangeTrafficOn(value);
    });
}

void BuildLanguagePage(GameObject& page) {
    int i = 0;
    // The buttons follow the order of the enum's entries, four to a row. The whole-number division
    // i / 4 gives the row and i % 4 the column: entry 5 stands in column 1 of row 1, at -200, 70.
    // Four rows, or 16 languages, fit; a fifth row would have its middle at -350, below the page's
    // edge at -310.
    for (const auto& entry : EnumTraits<LanguageType>::entries) {
        ui::Button& button =
            MakeButton(page, std::string(entry.name) + "Button",
                       {-600.0f + 400.0f * static_cast<float>(i % 4), 210.0f - 140.0f * (i / 4)}, {360, 110});
        // No click is bound to the screen here. The button carries its language in a component of
        // its own, which is why this page needs no SettingsScreen.
        button.gameObject().AddComponent<ChangeLanguageButton>().nextLanguage = entry.value;
        // The name is set once as plain text and not through a key, so it stays the same when the
        // language changes.
        Label(button.gameObject(), "Text", {0, 0}, {340, 90}, 36)
            .SetText(LanguageManager::GetLocalizedLanguageString(entry.value));
        ++i;
    }
}

void BuildMusicPage(SettingsScreen& screen, GameObject& page) {
    // A row is a pair of buttons, on and off, that share one method taking a bool.
    struct Row {
        const char* label;
        const char* key;
        const char* onName;
        const char* offName;
        engine::Ref<ui::Button>* on;
        engine::Ref<ui::Button>* off;
        void (SettingsScreen::*change)(bool);
    };
    const Row rows[] = {
        {"SoundLabel", "sound", "SoundOnButton", "SoundOffButton", &screen.soundOn, &screen.soundOff,
         &SettingsScreen::ChangeSoundOn},
        {"MusicLabel", "music", "MusicOnButton", "MusicOffButton", &screen.musicOn, &screen.musicOff,
         &SettingsScreen::ChangeMusicOn},
    };
    // The table's position also picks the height: sound at 210, music at 70.
    for (int row = 0; row < 2; ++row) {
        const Row& r = rows[row];
        RowLabel(page, r.label, r.key, kRowY[row]);
        // The first pass makes the "on" button at -100, the second the "off" button at 190. The
        // same value chooses the name, the caption and the field, and becomes the argument of the
        // click.
        for (bool value : {true, false}) {
            ui::Button& button = Option(page, value ? r.onName : r.offName, value ? -100.0f : 190.0f,
                                        kRowY[row], Key(value ? "on" : "off"));
            *(value ? r.on : r.off) = &button;
            // Both rows log a failure under this one name. The method pointer and the value are
            // copied into the listener, so the local table may end.
            BindClick(button, "SettingsScreen.ChangeSoundOrMusic", screen, r.change, value);
        }
    }
}

// A link button of the screen's bottom row.
ui::Button& BottomButton(GameObject& content, const std::string& name, float x, const char* key) {
    // At 380 wide, neighbours need centres further apart than that. The main menu's three stand at
    // -160, 250 and 660, which leaves 30 between them.
    ui::Button& button = MakeButton(content, name, {x, -440}, {380, 100});
    LocalizedLabel(button.gameObject(), "Text", key, {0, 0}, {360, 90}, 32);
    return button;
}

ui::Text& Paragraph(GameObject& panel, const std::string& name, const char* key, Vector2 position,
                    Vector2 size) {
    return LocalizedLabel(panel, name, key, position, size, 34);
}
}  // namespace

// Makes the window, then the tabs with their pages, then the bottom row. In a map scene it stops
// early: the screen gets a back button there, but no credits or account deletion buttons, and
// deleteAccountButton is not set.
SettingsScreen& BuildSettingsScreen(GameObject& parent, bool inMapScene) {
    auto& screen = Window<SettingsScreen>(parent, "SettingsScreen", true);
    GameObject& content = *screen.content;
    // Made before the other content, so that the title, tabs and pages are drawn over it.
    GameObject& backdrop = content.CreateChild("Background");
    ui::RectTransform::Of(backdrop).StretchToParent();
    backdrop.AddComponent<ui::Image>().SetColor({0.1f, 0.1f, 0.12f, 0.96f});
    LocalizedLabel(content, "Title", "settings", {0, 400}, {800, 80}, 52);

    screen.activeMenuButtonColor = {0.95f, 0.65f, 0.1f, 1};
    screen.inactiveMenuButtonColor = {0.3f, 0.3f, 0.34f, 1};
    struct TabInfo {
        Tab tab;
        const char* name;
        const char* key;
    };
    // The name goes into the names of the objects ("MusicTabButton", "MusicPage") and the key
    // chooses the caption. They need not match: the Music tab shows the text of "sound".
    const TabInfo tabs[] = {{Tab::Controls, "Controls", "controls"},
                            {Tab::Graphics, "Graphics", "graphics"},
                            {Tab::Gameplay, "Gameplay", "gameplay"},
                            {Tab::Language, "Language", "language"},
                            {Tab::Music, "Music", "sound"}};
    for (const TabInfo& tab : tabs) {
        // The enum's value, and not the position in the table, sets the button's place and the
        // number sent on a click. A value of 2 puts the button at 0, in the middle.
        const int index = static_cast<int>(tab.tab);
        ui::Button& button = MakeButton(content, std::string(tab.name) + "TabButton",
                                        {-720.0f + 360.0f * static_cast<float>(index), 300}, {330, 90});
        LocalizedLabel(button.gameObject(), "Text", tab.key, {0, 0}, {310, 80}, 36);
        BindClick(button, "SettingsScreen.OpenMenuWithButtonClick", screen,
                  &SettingsScreen::OpenMenuWithButtonClick, index);
        GameObject& page = Page(content, std::string(tab.name) + "Page");
        switch (tab.tab) {
            case Tab::Controls:
                BuildControlsPage(screen, page);
                break;
            case Tab::Graphics:
                BuildGraphicsPage(screen, page);
                break;
            case Tab::Gameplay:
                BuildGameplayPage(screen, page);
                break;
            case Tab::Language:
                BuildLanguagePage(page);
                break;
            case Tab::Music:
                BuildMusicPage(screen, page);
                break;
        }
        // The screen starts with the controls page showing and the others hidden. The hidden ones
        // are fully built by then, so their controls are already wired.
        page.SetActive(tab.tab == Tab::Controls);
        // The tab, its page and its button go in as one entry, which lets the screen switch the
        // page and colour the button together.
        screen.menus.push_back({tab.tab, &page, &button});
    }

    // The bottom row: the account and the links.
    ui::Button& cloudSync = MakeButton(content, "CloudSyncButton", {-600, -440}, {440, 100});
    screen.cloudSyncButton = &cloudSync;
    // A plain label with no text set here; the screen keeps the pointer, so it can write the words
    // itself.
    screen.cloudSyncButtonText = &Label(cloudSync.gameObject(), "Text", {0, 0}, {420, 90}, 28);
    BindClick(cloudSync, "SettingsScreen.OnClickCloudSyncButton", screen,
              &SettingsScreen::OnClickCloudSyncButton);
    // Centred in a map scene, where the two buttons to its right are missing. In the main menu it
    // moves left to make room: its left edge at -350 is then 30 from the cloud button's right edge
    // at -380.
    BindClick(BottomButton(content, "PrivacyPolicyButton", inMapScene ? 0.0f : -160.0f, "privacyPolicy"),
              "SettingsScreen.OnClickPrivacyPolicyButton", screen,
              &SettingsScreen::OnClickPrivacyPolicyButton);
    screen.androidPrivacyPolicyURL = engine::Settings::GetString("privacyPolicyUrl");
    // Both platforms get the same page, from one setting.
    screen.iOSPrivacyPolicyURL = screen.androidPrivacyPolicyURL;
    screen.termsOfUseURL = engine::Settings::GetString("termsOfUseUrl");
    // What follows this block exists in the main menu alone, so anything both versions need has to
    // be built above it.
    if (inMapScene) {
        BindClick(MakeButton(content, "InGameBackButton", {-860, 400}, {100, 100}),
                  "SettingsScreen.OnClickInGameBackButton", screen, &SettingsScreen::OnClickInGameBackButton);
        return screen;
    }
    BindClick(BottomButton(content, "CreditsButton", 250, "credits"), "SettingsScreen.OnClickCreditsButton",
              screen, &SettingsScreen::OnClickCreditsButton);
    // The screen binds this one itself when it starts.
    screen.deleteAccountButton = &BottomButton(content, "DeleteAccountButton", 660, "deleteAccount");
    return screen;
}

CreditsScreen& BuildCreditsScreen(GameObject& parent) {
    auto& screen = Window<CreditsScreen>(parent, "CreditsScreen", true);
    GameObject& content = *screen.content;
    GameObject& backdrop = content.CreateChild("Background");
    ui::RectTransform::Of(backdrop).StretchToParent();
    backdrop.AddComponent<ui::Image>().SetColor({0.1f, 0.1f, 0.12f, 0.96f});
    LocalizedLabel(content, "Title", "credits", {0, 400}, {800, 80}, 52);
    // The credits are one text under one key, so changes to them belong in the localization table.
    Paragraph(content, "CreditsText", "creditsText", {0, 0}, {1400, 500});
    return screen;
}

// Two panels share the same area: the eggs first, then the reward, which starts hidden. The flash
// is made after both so that it covers either one.
EasterPopup& BuildEasterPopup(GameObject& parent) {
    GameObject* panel = nullptr;
    // Popup sets `panel` through its reference parameter, so the pointer can be used from here on
    // and not before.
    auto& popup = Popup<EasterPopup>(parent, "EasterPopup", {1200, 800}, panel);
    LocalizedLabel(*panel, "Title", "easterTitle", {0, 330}, {1100, 80}, 48);

    GameObject& eggsPanel = panel->CreateChild("EastersPanel");
    ui::RectTransform::Of(eggsPanel).StretchToParent();
    popup.eastersPanel = &eggsPanel;
    Paragraph(eggsPanel, "Description", "easterDescription", {0, 220}, {1100, 120});
    // Taken from the popup's own constants, so that the builder and the popup agree on where the
    // eggs stand.
    const float places[] = {EasterPopup::LeftEggPosition, EasterPopup::CenterEggPosition,
                            EasterPopup::RightEggPosition};
    for (int i = 0; i < 3; ++i) {
        GameObject& egg = eggsPanel.CreateChild("Egg" + std::to_string(i + 1));
        auto& rect = Place(egg, {places[i], -104}, {200, 260});
        auto& image = egg.AddComponent<ui::Image>();
        image.SetSprite(ui::MakeSprite("Easter/Egg", {200, 260}));
        image.SetRaycastTarget(false);
        // Added from left to right, matching the order of the places above. The rectangle is kept
        // beside the image, so an egg can be moved as well as redrawn.
        popup.eggs.push_back({&rect, &image});
    }
    ui::Button& select = MakeButton(eggsPanel, "SelectEggButton", {0, -320}, {420, 100});
    LocalizedLabel(select.gameObject(), "Text", "stopTheEggs", {0, 0}, {400, 90}, 38);
    // The choice is made with this one button; the eggs themselves take no touches.
    BindClick(select, "EasterPopup.OnClickSelectEggButton", popup, &EasterPopup::OnClickSelectEggButton);

    GameObject& prizePanel = panel->CreateChild("RewardsPanel");
    ui::RectTransform::Of(prizePanel).StretchToParent();
    popup.rewardsPanel = &prizePanel;
    LocalizedLabel(prizePanel, "Description", "easterPrize", {0, 200}, {1100, 100}, 40);
    GameObject& prize = prizePanel.CreateChild("RewardImage");
    Place(prize, {0, 0}, {260, 200});
    popup.rewardImage = &prize.AddComponent<ui::Image>();
    popup.rewardImage->SetRaycastTarget(false);
    popup.rewardValueText = &Label(prizePanel, "RewardValueText", {0, -150}, {600, 80}, 52);
    ui::Button& claim = MakeButton(prizePanel, "ClaimButton", {0, -300}, {420, 100});
    LocalizedLabel(claim.gameObject(), "Text", "claim", {0, 0}, {400, 90}, 38);
    BindClick(claim, "EasterPopup.OnClickClaimButton", popup, &EasterPopup::OnClickClaimButton);
    // Hidden once its contents are made and stored, so the popup opens on the eggs.
    prizePanel.SetActive(false);

    GameObject& flash = panel->CreateChild("Flash");
    ui::RectTransform::Of(flash).StretchToParent();
    popup.flashImage = &flash.AddComponent<ui::Image>();
    // White but fully transparent at first. It covers the whole panel, so it must not take
    // touches, or the buttons below could not be pressed.
    popup.flashImage->SetColor({1, 1, 1, 0});
    popup.flashImage->SetRaycastTarget(false);

    // Money comes in steps of 10000 and Gold in steps of 10.
    popup.cashLimit = {10000, 50000};
    // Counted in those steps, the limits are 1 and 5 for money, 10 and 20 for gold.
    popup.goldLimit = {100, 200};
    // Without a database the list stays empty, and an id for which no car is found is left out, so
    // the list may hold fewer cars than are named here.
    if (auto* cars = CarDatabase::Instance())
        for (const char* id : {"Golf", "Megane", "Hakosuka"})
            if (auto info = cars->GetCarInfo(id)) popup.giveableCars.push_back(info);
    // Closed by its own buttons only.
    popup.backButtonEnabled = false;
    return popup;
}

Tremjo2Popup& BuildTremjo2Popup(GameObject& parent) {
    GameObject* panel = nullptr;
    auto& popup = Popup<Tremjo2Popup>(parent, "Tremjo2Popup", {1100, 640}, panel);
    // The address comes from the settings, so it can change without touching the builder.
    popup.storePage = engine::Settings::GetString("sequelStorePage");
    LocalizedLabel(*panel, "Title", "sequelTitle", {0, 240}, {1000, 80}, 48);
    Paragraph(*panel, "Description", "sequelDescription", {0, 60}, {1000, 220});
    ui::Button& open = MakeButton(*panel, "OpenButton", {0, -200}, {420, 100});
    LocalizedLabel(open.gameObject(), "Text", "download", {0, 0}, {400, 90}, 38);
    BindClick(open, "Tremjo2Popup.OnClickOpenButton", popup, &Tremjo2Popup::OnClickOpenButton);
    // Sits in the panel's upper right corner: its edges at 540 and 310 leave 10 to the panel's at
    // 550 and 320.
    BindClick(MakeButton(*panel, "CloseButton", {500, 270}, {80, 80}), "Tremjo2Popup.OnClickCloseButton",
              popup, &Tremjo2Popup::OnClickCloseButton);
    // Closed by its own buttons only.
    popup.backButtonEnabled = false;
    return popup;
}

RateUsPopup& BuildRateUsPopup(GameObject& parent) {
    GameObject* panel = nullptr;
    auto& popup = Popup<RateUsPopup>(parent, "RateUsPopup", {1100, 640}, panel);
    LocalizedLabel(*panel, "Title", "rateUsTitle", {0, 240}, {1000, 80}, 48);
    Paragraph(*panel, "Description", "rateUsDescription", {0, 80}, {1000, 200});
    // The three answers differ in name, caption, place and method, so one loop makes them.
    struct Answer {
        const char* name;
        const char* key;
        float x;
        void (RateUsPopup::*click)();
    };
    // Steps of 340 leave 40 between buttons 300 wide, and the outer ones end at 490, inside the
    // panel's 550.
    const Answer answers[] = {{"RateButton", "rate", -340, &RateUsPopup::OnClickRateButton},
                              {"LaterButton", "later", 0, &RateUsPopup::OnClickLaterButton},
                              {"NeverButton", "never", 340, &RateUsPopup::OnClickNeverButton}};
    for (const Answer& answer : answers) {
        ui::Button& button = MakeButton(*panel, answer.name, {answer.x, -200}, {300, 100});
        LocalizedLabel(button.gameObject(), "Text", answer.key, {0, 0}, {280, 90}, 36);
        // The button's own name serves as the log name here, for example "LaterButton".
        BindClick(button, answer.name, popup, answer.click);
    }
    // Closed by its own buttons only.
    popup.backButtonEnabled = false;
    return popup;
}

// Needs the main screen's content to exist already, since the settings button is placed on it.
// Both screens go to the screen manager and the three popups to the popup manager, behind whatever
// those lists already hold.
void AddToMainMenu(GameObject& screenRoot, GameObject& popupRoot, MainScreen& mainScreen,
                   ScreenManager& screens, PopupManager& popups) {
    SettingsScreen& settings = BuildSettingsScreen(screenRoot, false);
    CreditsScreen& credits = BuildCreditsScreen(screenRoot);
    screens.screens.push_back(&settings);
    screens.screens.push_back(&credits);

    ui::Button& settingsButton = MakeButton(*mainScreen.content, "SettingsButton", {800, -420}, {220, 120});
    LocalizedLabel(settingsButton.gameObject(), "Text", "settings", {0, 0}, {200, 100}, 34);
    BindClick(settingsButton, "MainScreen.OnClickSettingsButton", mainScreen,
              &MainScreen::OnClickSettingsButton);

    // In the order they decide when the menu starts; drawn under the popups made before them (the
    // cloud-sync popup stays on top).
    WindowBase* made[] = {&BuildEasterPopup(popupRoot), &BuildTremjo2Popup(popupRoot),
                          &BuildRateUsPopup(popupRoot)};
    // New children come last and would be drawn on top, so the three are moved to the first
    // places: Easter at 0, the sequel at 1, the rating at 2. Where they overlap, the rating is
    // therefore drawn over the other two, although it comes last in the list.
    int place = 0;
    for (WindowBase* popup : made) {
        popup->transform().SetSiblingIndex(place++);
        popups.popups.push_back(popup);
    }
}

void AddToMapScene(engine::Scene& scene) {
    // Looks through the roots and their children, inactive ones included, and stops at the first
    // manager. Sharing one that is already there keeps the scene's screens in a single list.
    ScreenManager* screens = nullptr;
    for (GameObject* root : scene.GetRootGameObjects())
        if ((screens = root->GetComponentInChildren<ScreenManager>(true))) break;
    // Made on a root object, where a later search like this one finds it.
    if (!screens) screens = &scene.CreateObject("WindowManagers").AddComponent<ScreenManager>();

    GameObject& canvas = scene.CreateObject("SettingsCanvas");
    // Drawn over canvases with a lower sorting order.
    canvas.AddComponent<ui::Canvas>().SetSortingOrder(40);
    GameObject& screenRoot = canvas.CreateChild("Screens");
    ui::RectTransform::Of(screenRoot).StretchToParent();
    // The map version of the screen, with the back button in place of the credits and account
    // deletion buttons.
    screens->screens.push_back(&BuildSettingsScreen(screenRoot, true));
}

}  // namespace SettingsWindows

/*
 * Builds small UI trees in a TestWorld and checks colour conversion, the colour picker, the
 * dropdown, the child-driven size fitter and scrolling to a list item. Shared helpers make a
 * canvas and place boxes on it, and the Picker, Dropdown and List structs wire a whole widget in
 * their constructors and step one frame before the test body starts. Tests then call the widget or
 * work its controls, and read back transforms, colours and recorded callbacks. Where layout or
 * animation takes time, further steps come between the call and the check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Utilities/ColorPicker.h"
#include "Utilities/ContentSizeFitterForChild.h"
#include "Utilities/CustomDropdown.h"
#include "Utilities/ScrollRectEnsureVisible.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/math/ColorSpaces.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
namespace ui = engine::ui;
using engine::Color;

// Expected hue, saturation and lightness are fractions from 0 to 1, with hue as a part of the full
// circle: green, at 120 degrees, is 1/3.
struct ColorCase {
    Color rgb;
    double h, s, l;
};
class HslOfAColour : public ::testing::TestWithParam<ColorCase> {};

engine::GameObject& Canvas(engine::testing::TestWorld& world) {
    auto& canvas = world.scene().CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    return canvas;
}

// Adds a named child to parent and sets its anchored position and size, so positions are relative
// to the parent and not to the canvas.
engine::GameObject& Box(engine::GameObject& parent, const char* name, engine::Vector2 at,
                        engine::Vector2 size) {
    auto& object = parent.CreateChild(name);
    auto& rect = ui::RectTransform::Of(object);
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    return object;
}

ui::Slider& SliderIn(engine::GameObject& parent, const char* name, float y) {
    auto& object = Box(parent, name, {0, y}, {300, 30});
    object.AddComponent<ui::Image>();
    return object.AddComponent<ui::Slider>();
}

// A picker as the paint menus have it: both boxes with their sliders and the two mode buttons.
struct Picker {
    engine::testing::TestWorld world;
    ColorPicker* picker = nullptr;
    std::vector<Color> changes;
    engine::Object listener;  // owns the test's handler

    Picker() {
        auto& root = Box(Canvas(world), "ColorPicker", {0, 0}, {600, 600});
        picker = &root.AddComponent<ColorPicker>();
        auto& hsl = Box(root, "HSLBox", {0, 0}, {600, 300});
        picker->hslBox = &hsl;
        picker->hslHueSlider = &SliderIn(hsl, "Hue", 80);
        picker->hslSaturationSlider = &SliderIn(hsl, "Saturation", 0);
        picker->hslLightnessSlider = &SliderIn(hsl, "Lightness", -80);
        auto& hsv = Box(root, "HSVBox", {0, 0}, {600, 300});
        picker->hsvBox = &hsv;
        picker->hsvHueSlider = &SliderIn(hsv, "Hue", 80);
        picker->hsvSaturationSlider = &SliderIn(hsv, "Saturation", 0);
        picker->hsvValueSlider = &SliderIn(hsv, "Value", -80);
        // Iterates over the addresses of the two button fields, so the new component can be stored
        // through the pointer and the object's name chosen by comparing addresses.
        for (auto* button : {&picker->hslButton, &picker->hsvButton}) {
            auto& object =
                Box(root, button == &picker->hslButton ? "HSLButton" : "HSVButton", {0, 250}, {100, 50});
            auto& image = object.AddComponent<ui::Image>();
            *button = &object.AddComponent<ui::Button>();
            (*button)->SetTargetGraphic(&image);
        }
        picker->pickerModeButtonOnColor = Color::white();
        picker->pickerModeButtonOffColor = Color::gray();
        // The handler captures this, so a Picker has to stay at one address while it is
        // registered.
        picker->onChanged.Add(listener, [this](Color c) { changes.push_back(c); });
        world.Step();
    }
};
}  // namespace

TEST_P(HslOfAColour, ConvertsBothWays) {
    const ColorCase c = GetParam();
    const engine::HSL hsl = engine::RgbToHsl(c.rgb);
    EXPECT_NEAR(hsl.h, c.h, 1e-4);
    EXPECT_NEAR(hsl.s, c.s, 1e-4);
    EXPECT_NEAR(hsl.l, c.l, 1e-4);
    // The HSL value carries no alpha, so it is passed separately; 0.25 differs from the alpha of 1
    // in the cases and shows that the argument is the one used.
    const Color back = engine::HslToRgb(hsl, 0.25f);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-4);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-4);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-4);
    EXPECT_FLOAT_EQ(back.a, 0.25f);
    const Color viaHsv = engine::HsvToRgb(engine::RgbToHsv(c.rgb));
    EXPECT_NEAR(viaHsv.r, c.rgb.r, 1e-4);
    EXPECT_NEAR(viaHsv.g, c.rgb.g, 1e-4);
    EXPECT_NEAR(viaHsv.b, c.rgb.b, 1e-4);
}
// For {0.2, 0.2, 0.8} the extremes are 0.8 and 0.2: lightness is their mean, 0.5, saturation is
// 0.6 / (1 - |2 * 0.5 - 1|) = 0.6, and blue as the largest channel gives hue 4/6. For {0.9, 0.6,
// 0.3} lightness is 0.6, saturation 0.6 / 0.8 = 0.75 and hue (0.3 / 0.6) / 6 = 1/12. Grey has no
// hue of its own, and 0 is expected for it.
INSTANTIATE_TEST_SUITE_P(, HslOfAColour,
                         ::testing::Values(ColorCase{{1, 0, 0, 1}, 0, 1, 0.5},
                                           ColorCase{{0, 1, 0, 1}, 1.0 / 3, 1, 0.5},
                                           ColorCase{{0.2f, 0.2f, 0.8f, 1}, 2.0 / 3, 0.6, 0.5},
                                           ColorCase{{1, 0, 1, 1}, 5.0 / 6, 1, 0.5},
                                           ColorCase{{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5},
                                           ColorCase{{0.9f, 0.6f, 0.3f, 1}, 1.0 / 12, 0.75, 0.6}));

TEST(ColorPicker, ShowsOneBoxAtATimeAndTellsOfPicksButNotOfQuietColours) {
    Picker p;
    ColorPicker& picker = *p.picker;
    EXPECT_TRUE(picker.hslBox->activeSelf());
    EXPECT_FALSE(picker.hsvBox->activeSelf());
    // Passing false selects the HSV box; the button of the active mode takes the on colour and the
    // other one the off colour.
    picker.OnClickChangePickerModeButton(false);
    EXPECT_EQ(picker.boxType, ColorPickerBoxType::HSV_SV);
    EXPECT_FALSE(picker.hslBox->activeSelf());
    EXPECT_TRUE(picker.hsvBox->activeSelf());
    EXPECT_EQ(picker.hsvButton->image()->color(), Color::white());
    EXPECT_EQ(picker.hslButton->image()->color(), Color::gray());

    // With false as the second argument the colour and the sliders still update, but onChanged
    // stays silent. The value slider then shows the largest channel, 0.6.
    picker.SetColor({0.2f, 0.4f, 0.6f, 0.5f}, false);
    EXPECT_TRUE(p.changes.empty());
    EXPECT_EQ(picker.currentColor, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_NEAR(picker.hsvValueSlider->value(), 0.6f, 1e-5f) << "the box does not show the colour";
    picker.SetColor({1, 0, 0, 1}, true);
    ASSERT_EQ(p.changes.size(), 1u);
    EXPECT_EQ(p.changes[0], (Color{1, 0, 0, 1}));

    // A pick in the box: the box's colour with the picker's alpha, and its HSL value kept.
    picker.SetColor({1, 0, 0, 0.5f}, false);
    // Pure red has value 1, so dragging to 0.5 gives (0.5, 0, 0). Its lightness is (0.5 + 0) / 2 =
    // 0.25, which is what hSLColor must hold even though the pick was made in the HSV box. The
    // quiet SetColor before it added nothing, so this is the second recorded change.
    ASSERT_TRUE(picker.hsvValueSlider->DragTo(0.5f));
    ASSERT_EQ(p.changes.size(), 2u);
    EXPECT_NEAR(p.changes[1].r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.changes[1].g, 0, 1e-5f);
    EXPECT_FLOAT_EQ(picker.currentColor.a, 0.5f);
    EXPECT_NEAR(picker.hSLColor.l, 0.25, 1e-5);
}

namespace {
// Key that ties the registered entry factory to the dropdown's itemTemplate; both must use the
// same string.
constexpr const char* kEntry = "Tests/DropdownEntry";

std::shared_ptr<const ui::Font> FontNamed(const char* family) {
    auto font = std::make_shared<ui::Font>();
    font->familyName = family;
    return font;
}

struct Dropdown {
    engine::testing::TestWorld world;
    CustomDropdown* dropdown = nullptr;
    std::vector<int> chosen;
    engine::Object listener;  // owns the test's handler
    std::shared_ptr<const ui::Font> serif = FontNamed("Serif");
    std::shared_ptr<const ui::Font> mono = FontNamed("Mono");

    Dropdown() {
        // The factory builds one entry with its item, button and label already linked, because the
        // dropdown reaches the label and button through the item's fields.
        engine::Templates::Register(kEntry, [](engine::Scene& scene) -> engine::GameObject& {
            auto& object = scene.CreateObject("Entry");
            ui::RectTransform::Of(object).SetSizeDelta({300, 60});
            auto& item = object.AddComponent<CustomDropdownItem>();
            auto& image = object.AddComponent<ui::Image>();
            item.button = &object.AddComponent<ui::Button>();
            item.button->SetTargetGraphic(&image);
            auto& label = object.CreateChild("Text");
            item.text = &label.AddComponent<ui::Text>();
            // Keeps the label from being a pointer target, leaving the image on the entry itself
            // to take the click.
            item.text->SetRaycastTarget(false);
            return object;
        });
        auto& root = Box(Canvas(world), "FontDropdown", {0, 0}, {300, 60});
        dropdown = &root.AddComponent<CustomDropdown>();
        dropdown->text = &Box(root, "Caption", {0, 0}, {300, 60}).AddComponent<ui::Text>();
        dropdown->template_ = &Box(root, "Template", {0, -200}, {300, 300});
        dropdown->itemTemplate = kEntry;
        // The last option has no font, which covers an entry whose font pointer is null.
        dropdown->options = {{"Serif", serif}, {"Mono", mono}, {"Plain", nullptr}};
        dropdown->onValueChanged.Add(listener,
                                     [this](int index, CustomDropdownItem*) { chosen.push_back(index); });
        // The entries are built from options, so this call has to follow the assignments above.
        dropdown->UpdateView();
        world.Step();
    }
};
}  // namespace

TEST(CustomDropdown, EntriesCarryTheirFontsAndEveryChoiceButAQuietOneIsTold) {
    Dropdown d;
    CustomDropdown& dropdown = *d.dropdown;
    EXPECT_FALSE(dropdown.template_->activeSelf());
    EXPECT_EQ(dropdown.text->text(), "Serif");
    ASSERT_EQ(dropdown.dropdownItemList.size(), 3u);
    EXPECT_EQ(dropdown.dropdownItemList[1]->gameObject().name(), "Dropdown Item [ 1 ]");
    EXPECT_EQ(dropdown.dropdownItemList[1]->text->font(), d.mono);

    dropdown.OnPointerClick();
    ASSERT_TRUE(dropdown.template_->activeSelf());
    d.world.Step();
    ASSERT_TRUE(dropdown.dropdownItemList[1]->button->Click());
    EXPECT_FALSE(dropdown.template_->activeSelf());
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_EQ(dropdown.text->text(), "Mono");
    EXPECT_EQ(dropdown.text->font(), d.mono);
    // Click() has already chosen entry 1. Setting the same value again must still notify, so
    // chosen holds 1 twice.
    dropdown.Value(1);
    EXPECT_EQ(d.chosen, (std::vector<int>{1, 1})) << "choosing the chosen entry again is a choice too";

    // Changes the value and the caption but not the record of choices, which stays at two.
    dropdown.SetValueWithoutNotify(2);
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(dropdown.text->text(), "Plain");
    EXPECT_EQ(d.chosen.size(), 2u);

    // The list is rebuilt from the options, the old entries gone.
    dropdown.options.pop_back();
    dropdown.UpdateView();
    d.world.Step();
    EXPECT_EQ(dropdown.dropdownItemList.size(), 2u);
    // The removed option had index 2, so its entry is looked up by the name built from that index.
    EXPECT_EQ(engine::GameObject::Find("Canvas/FontDropdown/Template/Dropdown Item [ 2 ]"), nullptr);

    engine::LogCapture log;
    // Two options are left, so 7 and -1 are both out of range. Each call must leave the value and
    // the record of choices alone, and together they log two messages.
    dropdown.Value(7);
    dropdown.SetValueWithoutNotify(-1);
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(d.chosen.size(), 2u);
    EXPECT_EQ(log.Count("[CustomDropdown] [Choose] Index"), 2);
}

TEST(ContentSizeFitterForChild, FitsAroundItsChildAndWithTheWidthFittedWaitsForTheWidthToChange) {
    engine::testing::TestWorld world;
    auto& bubble = Box(Canvas(world), "Bubble", {0, 0}, {10, 10});
    auto& child = ui::RectTransform::Of(Box(bubble, "Text", {3, 0}, {200, 40}));
    // The bubble stays inactive while the fitter gets its child and spacings, so that activating
    // it runs the first fit with everything set. No explicit Proccess call is needed before the
    // first check.
    bubble.SetActive(false);
    auto& fitter = bubble.AddComponent<ContentSizeFitterForChild>();
    fitter.child = &child;
    fitter.spacingForWidth = 12;
    fitter.spacingForHeight = 8;
    bubble.SetActive(true);
    auto& own = ui::RectTransform::Of(bubble);
    // Spacing counts on both sides: 200 + 2 * 12 = 224 and 40 + 2 * 8 = 56. The child also moves
    // from x = 3 to the width spacing, 12.
    EXPECT_EQ(own.rect().size(), (engine::Vector2{224, 56}));
    EXPECT_FLOAT_EQ(child.anchoredPosition().x, 12);

    child.SetSizeDelta({200, 90});
    fitter.Proccess();
    EXPECT_FLOAT_EQ(own.rect().height, 56) << "a change of height alone made the width fit run again";
    // The new width triggers the fit, which then also picks up the height skipped before: 260 + 24
    // = 284 and 90 + 16 = 106.
    child.SetSizeDelta({260, 90});
    fitter.Proccess();
    EXPECT_EQ(own.rect().size(), (engine::Vector2{284, 106}));
}

TEST(ContentSizeFitterForChild, WithOnlyTheHeightFittedRefitsOnEveryRun) {
    engine::testing::TestWorld world;
    auto& bubble = Box(Canvas(world), "Bubble", {0, 0}, {10, 10});
    auto& child = ui::RectTransform::Of(Box(bubble, "Text", {3, 0}, {200, 40}));
    auto& fitter = bubble.AddComponent<ContentSizeFitterForChild>();
    fitter.child = &child;
    // With the width fit off, the bubble keeps its width of 10 and the child its x of 3. The
    // height follows on each call: 40 + 2 * 5 = 50, then 70 + 10 = 80.
    fitter.width = false;
    fitter.spacingForHeight = 5;
    fitter.Proccess();
    auto& own = ui::RectTransform::Of(bubble);
    EXPECT_EQ(own.rect().size(), (engine::Vector2{10, 50}));
    child.SetSizeDelta({200, 70});
    fitter.Proccess();
    EXPECT_EQ(own.rect().size(), (engine::Vector2{10, 80}));
    EXPECT_FLOAT_EQ(child.anchoredPosition().x, 3);
}

namespace {
// A horizontal list of ten 200-pixel items in a 600-pixel view.
struct List {
    engine::testing::TestWorld world;
    ui::ScrollRect* scroll = nullptr;
    ScrollRectEnsureVisible* centring = nullptr;
    std::vector<ui::RectTransform*> items;

    explicit List(int count = 10, bool snap = true) {
        auto& view = Box(Canvas(world), "View", {0, 0}, {600, 200});
        view.AddComponent<ui::Image>();
        scroll = &view.AddComponent<ui::ScrollRect>();
        scroll->SetVertical(false);
        const float width = 200.0f * static_cast<float>(count);
        auto& content = Box(view, "Content", {0, 0}, {width, 200});
        scroll->content = &ui::RectTransform::Of(content);
        // Item centres start 100 pixels inside the content's left edge and lie 200 apart. With ten
        // items the content is 2000 wide, so they run from -900 to 900 around its centre.
        for (int i = 0; i < count; ++i)
            items.push_back(&ui::RectTransform::Of(
                Box(content, "Item", {-width / 2 + 100 + 200.0f * static_cast<float>(i), 0}, {200, 200})));
        centring = &view.AddComponent<ScrollRectEnsureVisible>();
        centring->snap = snap;
        scroll->SetHorizontalNormalizedPosition(0);
        world.Step();
    }
    // Horizontal distance from the view's centre to the item's centre; 0 means the item is centred
    // and a positive result means it lies to the right.
    float Offset(int item) const {
        return items[static_cast<size_t>(item)]->rect().center().x -
               ui::RectTransform::Of(scroll->gameObject()).rect().center().x;
    }
};
}  // namespace

TEST(ScrollRectEnsureVisible, CentresAnItemAfterTheFirstLayoutAndAtOnceLater) {
    List list;
    // Asked for before the component is initialised, so the request has to be kept: the position
    // stays 0 now and the item is centred after the following frames.
    list.centring->CenterOnItem(*list.items[4]);
    EXPECT_FALSE(list.centring->isInited);
    EXPECT_FLOAT_EQ(list.scroll->normalizedPosition().x, 0);
    list.world.Step();
    list.world.Step();
    ASSERT_TRUE(list.centring->isInited);
    EXPECT_NEAR(list.Offset(4), 0, 0.5f);
    // Item 9 has its centre 1900 pixels into the content and would need a scroll of 1600 to sit at
    // the view's centre at 300. Only 2000 - 600 = 1400 can be scrolled, so the position stops at
    // 1.
    list.centring->CenterOnItem(*list.items[9]);
    EXPECT_FLOAT_EQ(list.scroll->normalizedPosition().x, 1) << "the list scrolls no further than its end";

    // Without snapping it scrolls there over animTime.
    list.centring->snap = false;
    list.centring->CenterOnItem(*list.items[2]);
    // Still at the end right after the call, as the animated scroll only moves while frames run.
    EXPECT_FLOAT_EQ(list.scroll->normalizedPosition().x, 1);
    list.world.RunFor(0.6f);
    EXPECT_NEAR(list.Offset(2), 0, 0.5f);
}

TEST(ScrollRectEnsureVisible, LeavesAListThatFitsItsViewWhereItIs) {
    // Two items make 400 pixels of content in a 600-pixel view, so there is nothing to scroll.
    List list(/*count*/ 2);
    list.scroll->SetHorizontalNormalizedPosition(0.3f);
    // Marks the component as initialised so that CenterOnItem acts at once. A deferred request
    // would leave 0.3 in place as well, and the check would prove nothing.
    list.centring->isInited = true;
    list.centring->CenterOnItem(*list.items[1]);
    EXPECT_FLOAT_EQ(list.scroll->normalizedPosition().x, 0.3f);
}

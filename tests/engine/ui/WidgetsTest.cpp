/*
 * Checks the UI widgets against a fresh TestWorld per test, driving them with the calls a player's
 * actions would cause, such as Click, Type, DragTo and Choose. The boolean those calls return says
 * whether the widget took the action, while listeners record what was reported, and many tests
 * compare the two. The button tests share ButtonScene and change one thing in it before clicking,
 * so a lost or delivered click can be put down to that change. The remaining tests work out
 * rectangles, text sizes and clamped values by hand and compare them with what the widgets give.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::ui;

namespace {
// A canvas with one button in the middle of the screen.
struct ButtonScene {
    // Declared first, so the world exists before the constructor body creates objects in its scene
    // and is destroyed after the other members. The pointers below only refer to objects in that
    // scene and own nothing.
    engine::testing::TestWorld world;
    GameObject* canvas = nullptr;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    ButtonScene() {
        canvas = &world.scene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        buttonObject = &canvas->CreateChild("Button");
        buttonObject->AddComponent<Image>();
        button = &buttonObject->AddComponent<Button>();
        // The listener holds this scene's address, so a ButtonScene must stay where it was built:
        // in a copy, the button would still count into the original.
        button->onClick.AddListener([this] { ++clicks; });
    }
    // A full-screen image on a new canvas object (or under a parent).
    Image& Cover(GameObject& parent, const std::string& name) {
        // The new child goes after its existing siblings and therefore lies above them. Tests that
        // want it underneath have to move it to sibling index 0 themselves.
        GameObject& cover = parent.CreateChild(name);
        auto& image = cover.AddComponent<Image>();
        image.rectTransform().StretchToParent();
        return image;
    }
};
}  // namespace

// The scene has no EventSystem object, so this also fixes that input counts as enabled when none
// exists.
TEST(Button, ClickReachesListenersWhenNothingStopsIt) {
    ButtonScene s;
    EXPECT_TRUE(s.button->Click());
    EXPECT_EQ(s.clicks, 1);
}

// Each row breaks one condition for a click: the state of the button, its object or its parents,
// its image as a raycast target, the canvas, global input, or something lying on top. The return
// value and the listener count must agree that nothing happened.
TEST(Button, ClickIsLostWhenTheButtonCannotTakeIt) {
    struct Case {
        const char* what;
        std::function<void(ButtonScene&)> arrange;
    };
    const std::vector<Case> cases{
        {"inactive object", [](ButtonScene& s) { s.buttonObject->SetActive(false); }},
        {"inactive parent", [](ButtonScene& s) { s.canvas->SetActive(false); }},
        {"disabled button", [](ButtonScene& s) { s.button->SetEnabled(false); }},
        {"not interactable", [](ButtonScene& s) { s.button->SetInteractable(false); }},
        {"parent group not interactable",
         [](ButtonScene& s) { s.canvas->AddComponent<CanvasGroup>().SetInteractable(false); }},
        {"parent group lets touches through",
         [](ButtonScene& s) { s.canvas->AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }},
        {"image hidden", [](ButtonScene& s) { s.buttonObject->GetComponent<Image>()->SetEnabled(false); }},
        {"image no raycast target",
         [](ButtonScene& s) { s.buttonObject->GetComponent<Image>()->SetRaycastTarget(false); }},
        {"canvas disabled", [](ButtonScene& s) { s.canvas->GetComponent<Canvas>()->SetEnabled(false); }},
        {"input switched off",
         [](ButtonScene& s) {
             // The first Button test clicks without any EventSystem, so it is the disabled
             // component that stops the input here, not the mere presence of the object.
             s.world.scene().CreateObject("EventSystem").AddComponent<EventSystem>().SetEnabled(false);
         }},
        {"covered by a later sibling", [](ButtonScene& s) { s.Cover(*s.canvas, "Blocker"); }},
        {"covered by a canvas sorted higher but earlier in the hierarchy",
         [](ButtonScene& s) {
             // Index 0 puts this canvas before the button's canvas in the hierarchy, where order
             // alone would leave it underneath. Only the sorting order of 10 lifts its blocker
             // over the button.
             GameObject& top = s.world.scene().CreateObject("Top");
             top.AddComponent<Canvas>().SetSortingOrder(10);
             top.transform().SetSiblingIndex(0);
             s.Cover(top, "Blocker");
         }},
    };
    for (const auto& c : cases) {
        // A new scene per row keeps the changes from adding up; a disabled canvas left from one
        // row would make the later rows pass for the wrong reason.
        ButtonScene s;
        c.arrange(s);
        // All rows share these two assertions, so the row's name in the message is what tells
        // which one failed.
        EXPECT_FALSE(s.button->Click()) << c.what;
        EXPECT_EQ(s.clicks, 0) << c.what;
    }
}

// The counterpart to the lost clicks: each row adds something that might seem to cover the button
// but must not take its touch. Together the two tables mark the border between blocking and
// letting through, so a change to the raycast rules should be checked against both.
TEST(Button, ClickGetsThroughWhatDoesNotCoverIt) {
    struct Case {
        const char* what;
        std::function<void(ButtonScene&)> arrange;
    };
    const std::vector<Case> cases{
        {"earlier sibling under it",
         [](ButtonScene& s) { s.Cover(*s.canvas, "Background").transform().SetSiblingIndex(0); }},
        {"later image that is no raycast target",
         [](ButtonScene& s) { s.Cover(*s.canvas, "Overlay").SetRaycastTarget(false); }},
        {"later image hidden", [](ButtonScene& s) { s.Cover(*s.canvas, "Overlay").SetEnabled(false); }},
        {"later image under a group that lets touches through",
         [](ButtonScene& s) {
             // The group is stretched so that the overlay inside it fills the canvas and really
             // lies over the button. The click then gets through only because the setting on the
             // group applies to the images below it.
             GameObject& group = s.canvas->CreateChild("Group");
             group.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
             group.AddComponent<RectTransform>().StretchToParent();
             s.Cover(group, "Overlay");
         }},
        {"later image elsewhere on the screen",
         [](ButtonScene& s) {
             auto& corner = s.canvas->CreateChild("Corner").AddComponent<Image>();
             // Offsets count from the canvas centre, where the button reaches 50 to each side. An
             // image moved 500 across and 400 up no longer touches it.
             corner.rectTransform().SetAnchoredPosition({500, 400});
         }},
        {"later canvas sorted lower",
         [](ButtonScene& s) {
             // The second canvas keeps the default order and would otherwise win by coming later
             // in the scene. Raising the button's canvas to 5 makes sorting order outweigh
             // hierarchy order.
             s.canvas->GetComponent<Canvas>()->SetSortingOrder(5);
             GameObject& low = s.world.scene().CreateObject("Low");
             low.AddComponent<Canvas>();
             s.Cover(low, "Blocker");
         }},
        {"its own label", [](ButtonScene& s) { s.buttonObject->CreateChild("Label").AddComponent<Text>(); }},
        {"later image masked away by a small frame in a corner",
         [](ButtonScene& s) {
             // The frame spans 250 to 350 across and 150 to 250 up from the centre, well away from
             // the button's 50.
             GameObject& frame = s.canvas->CreateChild("Frame");
             auto& rect = frame.AddComponent<RectTransform>();
             rect.SetAnchoredPosition({300, 200});
             rect.SetSizeDelta({100, 100});
             frame.AddComponent<RectMask2D>();
             // The picture reaches at least 1000 to each side of the frame's middle, so without
             // the mask it would lie over the button. The mask has to limit touches as well as
             // drawing for this row to pass.
             s.Cover(frame, "Picture").rectTransform().SetSizeDelta({2000, 2000});
         }},
    };
    for (const auto& c : cases) {
        ButtonScene s;
        c.arrange(s);
        EXPECT_TRUE(s.button->Click()) << c.what;
        EXPECT_EQ(s.clicks, 1) << c.what;
    }
}

// With no image to hit, the button has nothing of its own to be a raycast target, yet the click
// arrives. A CanvasGroup above it must still be respected: the second click is refused and the
// count stays at 1.
TEST(Button, AButtonWithoutAGraphicIsClickedUnlessAGroupAboveLetsTouchesThrough) {
    engine::testing::TestWorld world;
    auto& canvas = world.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& group = canvas.CreateChild("Group");
    group.AddComponent<RectTransform>().StretchToParent();
    auto& bare = group.CreateChild("Bare").AddComponent<Button>();
    int clicks = 0;
    bare.onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(bare.Click());
    group.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_FALSE(bare.Click());
    EXPECT_EQ(clicks, 1);
}

TEST(RectMask2D, ABranchIsTouchedOnlyWhereEveryMaskAboveItLeavesItRoom) {
    ButtonScene s;  // the button: 100 x 100 about the screen's centre
    GameObject& outer = s.canvas->CreateChild("Outer");
    auto& outerRect = outer.AddComponent<RectTransform>();
    outerRect.SetSizeDelta({400, 400});
    outer.AddComponent<RectMask2D>();
    GameObject& inner = outer.CreateChild("Inner");
    auto& innerRect = inner.AddComponent<RectTransform>();
    innerRect.SetAnchoredPosition({150, 0});
    innerRect.SetSizeDelta({400, 100});
    inner.AddComponent<RectMask2D>();
    // After the move the button's anchored position is measured from the inner frame's centre,
    // which lies 150 right of the screen's centre. The positions set below depend on that: -250
    // gives 150 - 250 = -100.
    s.buttonObject->transform().SetParent(&inner.transform(), false);

    // The masks overlap from 50 to 200 right of the centre: the button's middle is cut away.
    const Vector2 centre = RectTransform::Of(*s.canvas).rect().center();
    // Outer covers -200 to 200 about the centre, and inner covers 150 - 200 = -50 to 150 + 200 =
    // 350. Their intersection is -50 to 200 wide, and its height is the smaller of 400 and 100.
    const auto clip = RectMask2D::ClipOf(*s.buttonObject);
    ASSERT_TRUE(clip.has_value());
    EXPECT_FLOAT_EQ(clip->xMin() - centre.x, -50);
    EXPECT_FLOAT_EQ(clip->xMax() - centre.x, 200);
    EXPECT_FLOAT_EQ(clip->height, 100);
    auto& buttonRect = RectTransform::Of(*s.buttonObject);
    buttonRect.SetAnchoredPosition({-250, 0});  // its middle 100 left of the centre
    EXPECT_FALSE(s.button->Click());
    buttonRect.SetAnchoredPosition({-50, 0});  // its middle 100 right of the centre
    EXPECT_TRUE(s.button->Click());
    // A switched-off mask clips nothing.
    buttonRect.SetAnchoredPosition({-250, 0});
    // Only outer's -200 to 200 is left to clip, so the same button position at -100 that was
    // refused before now takes the click.
    inner.GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_TRUE(s.button->Click());
    EXPECT_EQ(s.clicks, 2);
}

// A listener added with an owner pointer can be taken out by that pointer without touching the
// others. The direct Invoke reaches both listeners, the next click only the scene's own, giving 1
// and 2. The last click returns true with no listeners left, so the result says the button took
// it, not that anyone heard.
TEST(Button, OnClickListenersCanBeRemovedAndInvokedDirectly) {
    ButtonScene s;
    int owned = 0;
    s.button->onClick.AddListener(&owned, [&] { ++owned; });
    s.button->onClick.Invoke();
    s.button->onClick.RemoveListener(&owned);
    s.button->Click();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(s.clicks, 2);
    s.button->onClick.RemoveAllListeners();
    EXPECT_TRUE(s.button->Click());
    EXPECT_EQ(s.clicks, 2);
}

TEST(Button, ListenerThatRemovesAllListenersDoesNotStopTheRunningClick) {
    ButtonScene s;
    int later = 0;
    // Drops the scene's counting listener, so the two added below are the whole list and run in
    // the order they were added.
    s.button->onClick.RemoveAllListeners();
    // Empties the list while the event is still going through it. Dispatch therefore has to cope
    // with removal in the middle of a call, including removal of the listener that is running.
    s.button->onClick.AddListener([&] { s.button->onClick.RemoveAllListeners(); });
    s.button->onClick.AddListener([&] { ++later; });
    s.button->Click();
    s.button->Click();
    EXPECT_EQ(later, 0);  // removed before its turn came
}

TEST(EventSystem, SwitchingItOffAndOnGatesInput) {
    ButtonScene s;
    auto& es = s.world.scene().CreateObject("EventSystem").AddComponent<EventSystem>();
    es.SetEnabled(false);
    EXPECT_FALSE(EventSystem::InputEnabled());
    EXPECT_FALSE(s.button->Click());
    es.SetEnabled(true);
    EXPECT_TRUE(EventSystem::InputEnabled());
    EXPECT_TRUE(s.button->Click());
}

TEST(RectTransform, LaysOutFromAnchorsPivotAndSize) {
    engine::testing::TestWorld world;
    // The expected numbers come from this size: the overlay canvas takes the whole 800 x 600
    // screen as its rectangle.
    Screen::SetSize(800, 600);
    GameObject& canvas = world.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& panel = RectTransform::Of(canvas.CreateChild("Panel"));
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 0});
    panel.SetPivot({0.5f, 0});
    panel.SetSizeDelta({-100, 50});
    panel.SetAnchoredPosition({0, 10});
    // The anchors span the full width, so the width is 800 - 100 = 700, while the height is 50
    // because both anchors sit at the bottom. The pivot, at the middle of the bottom edge, lands
    // on x = 400, y = 10, so the left edge is 400 - 350 = 50.
    EXPECT_EQ(panel.rect(), (Rect{50, 10, 700, 50}));
    auto& child = RectTransform::Of(panel.gameObject().CreateChild("Child"));
    child.SetSizeDelta({20, 20});
    // A child anchored to its parent's middle: 50 + 700 / 2 = 400 across and 10 + 50 / 2 = 35 up.
    EXPECT_EQ(child.rect().center(), (Vector2{400, 35}));
    EXPECT_EQ(RectTransform::Of(canvas).rect(), (Rect{0, 0, 800, 600}));
}

TEST(Text, KeepsRichTextAndMeasuresWhatIsShown) {
    engine::testing::TestWorld world;
    auto& text = world.scene().CreateObject("Label").AddComponent<Text>();
    text.SetFontSize(20);
    text.SetText("<b>Go</b> <color=#FF0000FF>now</color> <unknown>");
    EXPECT_EQ(text.text(), "<b>Go</b> <color=#FF0000FF>now</color> <unknown>");
    EXPECT_EQ(text.visibleText(), "Go now <unknown>");
    // Each character counts as half the font size, so 10 here. The known tags take no room, but
    // the unknown one stays visible: "Go now " has 7 characters and "<unknown>" has 9.
    EXPECT_FLOAT_EQ(text.preferredWidth(), 16 * 10.0f);
    text.SetText("şu\nab c");  // characters, not bytes; the longest line counts
    EXPECT_FLOAT_EQ(text.preferredWidth(), 4 * 10.0f);
    // Two lines, each as high as the font size of 20.
    EXPECT_FLOAT_EQ(text.preferredHeight(), 40.0f);
    text.SetSupportRichText(false);
    text.SetText("<b>x</b>");
    // With rich text off the tags are ordinary characters: 3 + 1 + 4 = 8.
    EXPECT_FLOAT_EQ(text.preferredWidth(), 8 * 10.0f);
}

TEST(LayoutRebuilder, ImmediateRebuildSizesFittedTextsToTheirPreferredWidth) {
    engine::testing::TestWorld world;
    GameObject& canvas = world.scene().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& label = canvas.CreateChild("Label");
    auto& text = label.AddComponent<Text>();
    label.AddComponent<ContentSizeFitter>().SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    text.SetText("Hello");
    EXPECT_FLOAT_EQ(text.rectTransform().rect().width, 100.0f);  // not rebuilt yet
    // The rebuild starts at the canvas and must work its way down to the label; changing the text
    // alone leaves the old width in place.
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(canvas));
    EXPECT_FLOAT_EQ(text.rectTransform().rect().width, text.preferredWidth());
}

TEST(InputField, TypingStopsAtTheCharacterLimitAndEndEditReportsTheText) {
    engine::testing::TestWorld world;
    GameObject& go = world.scene().CreateObject("Field");
    go.AddComponent<Image>();
    auto& field = go.AddComponent<InputField>();
    auto& shown = go.CreateChild("Text").AddComponent<Text>();
    field.textComponent = &shown;
    field.SetCharacterLimit(4);
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });

    EXPECT_TRUE(field.Type("abçdef"));
    EXPECT_EQ(field.text(), "abçd");
    EXPECT_EQ(shown.text(), "abçd");
    // Typing goes in one character at a time, with one notification for each character accepted.
    // The two beyond the limit of 4 cause none, and "ç" counts as one although it takes two bytes
    // in UTF-8.
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "abç", "abçd"}));
    EXPECT_TRUE(field.EndEdit());
    EXPECT_EQ(ends, (std::vector<std::string>{"abçd"}));
    // The first EndEdit closed the edit that Type had opened, so there is nothing left to end and
    // no second report.
    EXPECT_FALSE(field.EndEdit());

    field.SetTextWithoutNotify("xy");
    EXPECT_EQ(changes.size(), 4u);
    // The character limit also cuts text set from code, and this setter notifies, unlike the one
    // before it.
    field.SetText("123456");
    EXPECT_EQ(field.text(), "1234");
    EXPECT_EQ(changes.back(), "1234");

    field.SetInteractable(false);
    EXPECT_FALSE(field.Type("z"));
    EXPECT_EQ(field.text(), "1234");
}

TEST(Widgets, ValueWidgetsNotifyOnlyRealChangesAndIgnorePlayersWhenNotInteractable) {
    engine::testing::TestWorld world;
    GameObject& root = world.scene().CreateObject("Canvas");
    root.AddComponent<Canvas>();

    auto& toggle = root.CreateChild("Toggle").AddComponent<Toggle>();
    std::vector<bool> toggled;
    toggle.onValueChanged.AddListener([&](bool v) { toggled.push_back(v); });
    // The click switches the toggle on and is the only change reported. Setting it on again
    // changes nothing, and the last setter is silent.
    EXPECT_TRUE(toggle.Click());
    toggle.SetIsOn(true);
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(toggled, (std::vector<bool>{true}));

    auto& slider = root.CreateChild("Slider").AddComponent<Slider>();
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> slid;
    slider.onValueChanged.AddListener([&](float v) { slid.push_back(v); });
    // Whole numbers round 3.6 to 4, and the later 40 is clamped to the maximum of 10. Listeners
    // receive the adjusted values, not the requested ones.
    EXPECT_TRUE(slider.DragTo(3.6f));
    slider.SetValue(40);
    EXPECT_EQ(slid, (std::vector<float>{4, 10}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);
    slider.SetInteractable(false);
    EXPECT_FALSE(slider.DragTo(1));

    auto& dropdown = root.CreateChild("Dropdown").AddComponent<Dropdown>();
    auto& caption = dropdown.gameObject().CreateChild("Caption").AddComponent<Text>();
    dropdown.captionText = &caption;
    dropdown.AddOptions(std::vector<std::string>{"Low", "High"});
    std::vector<int> chosen;
    dropdown.onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    EXPECT_TRUE(dropdown.Choose(1));
    // The two options have indices 0 and 1, so 5 is refused without a notification or a change of
    // value.
    EXPECT_FALSE(dropdown.Choose(5));
    dropdown.SetValueWithoutNotify(0);
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    // The silent setter skips the listeners but still refreshes the caption, which would otherwise
    // go on showing "High".
    EXPECT_EQ(caption.text(), "Low");

    auto& scroll = root.CreateChild("Scroll").AddComponent<ScrollRect>();
    scroll.SetHorizontal(false);
    EXPECT_TRUE(scroll.ScrollTo({0.5f, -1}));
    // The horizontal axis is off, so the requested 0.5 is dropped and x stays 0; the vertical -1
    // is clamped to 0.
    EXPECT_EQ(scroll.normalizedPosition(), (Vector2{0, 0}));
}

TEST(Canvas, ACanvasInTheWorldLaysOutInItsOwnRectangleAndTakesNoTouchOfTheScreen) {
    engine::testing::TestWorld world;
    GameObject& card = world.scene().CreateObject("Card");
    card.AddComponent<Canvas>().SetRenderMode(Canvas::RenderMode::WorldSpace);
    RectTransform::Of(card).SetSizeDelta({400, 100});
    GameObject& name = card.CreateChild("Name");
    auto& image = name.AddComponent<Image>();
    image.rectTransform().StretchToParent();
    // The world canvas takes its own size delta, not the screen's, and centres it on its origin:
    // 400 wide starts at -200.
    EXPECT_EQ(image.rectTransform().rect().x, -200);
    EXPECT_EQ(image.rectTransform().rect().height, 100);
    EXPECT_TRUE(image.IsDrawn());
    // The screen's origin lies inside its rectangle's numbers, yet no touch reaches it.
    EXPECT_TRUE(GraphicRaycaster::RaycastAll({0, 0}).empty());
    card.GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(GraphicRaycaster::RaycastAll({10, 10}).empty()) << "on the screen it is touched";
}

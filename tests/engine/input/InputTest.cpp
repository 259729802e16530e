// The desktop keyboard and mouse, headless: what a frame sees of the events between frames, the
// mouse as the first touch on the widgets, and the keys on the drive controls.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/MobileDriveButtonsBase.h"

using namespace engine;
using namespace engine::input;

// A press and its release that both arrive before a frame must not cancel out. The first frame
// shows the key down and held, the second shows it released, and the third shows nothing.
TEST(InputDevice, SpreadsAPressAndAReleaseBetweenTwoFramesOverTwoFrames) {
    InputDevice device;
    device.PressKey(KeyCode::W);
    device.ReleaseKey(KeyCode::W);
    device.BeginFrame();
    EXPECT_TRUE(device.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(device.GetKey(KeyCode::W));
    device.BeginFrame();
    EXPECT_TRUE(device.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(device.GetKey(KeyCode::W));
    device.BeginFrame();
    EXPECT_FALSE(device.GetKeyUp(KeyCode::W));

    // A quick click: the touch begins in one frame and ends in the next, where it was let go.
    device.PressPointer({10, 20});
    // The first frame keeps the touch at the press point, so the whole way from 10 to 30 appears
    // as a delta of 20 in the frame that ends it.
    device.ReleasePointer({30, 20});
    device.BeginFrame();
    ASSERT_EQ(device.touchCount(), 1);
    EXPECT_EQ(device.GetTouch().phase, TouchPhase::Began);
    device.BeginFrame();
    ASSERT_EQ(device.touchCount(), 1);
    EXPECT_EQ(device.GetTouch().phase, TouchPhase::Ended);
    EXPECT_EQ(device.GetTouch().deltaPosition, (Vector2{20, 0}));
    device.BeginFrame();
    EXPECT_EQ(device.touchCount(), 0);

    // Losing the window lets go of everything held.
    device.PressKey(KeyCode::Space);
    device.PressPointer({5, 5});
    // This frame takes in the presses, so that ReleaseAll finds a key and a touch already held.
    device.BeginFrame();
    device.ReleaseAll();
    device.BeginFrame();
    EXPECT_FALSE(device.GetKey(KeyCode::Space));
    EXPECT_TRUE(device.GetKeyUp(KeyCode::Space));
    // Canceled rather than Ended tells a lost window from a deliberate release.
    EXPECT_EQ(device.GetTouch().phase, TouchPhase::Canceled);
}

namespace {
// A canvas with a button, a slider and an input field, and the mouse on them.
struct Widgets {
    engine::testing::TestWorld world;
    InputDevice device;
    PointerRouter router;
    ui::Button* button = nullptr;
    ui::Slider* slider = nullptr;
    ui::InputField* field = nullptr;
    int clicks = 0;

    // The listener below captures this, so a Widgets object has to stay where it was built.
    Widgets() {
        // At takes the middle as 960, 540, which holds for this screen size alone.
        Screen::SetSize(1920, 1080);
        auto& canvas = world.scene().CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        // The widgets lie side by side around the middle: the button spans x from -500 to -300,
        // the slider -200 to 200 and the field 250 to 550.
        button = &Widget<ui::Button>(canvas, "Button", {-400, 0}, {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
        slider = &Widget<ui::Slider>(canvas, "Slider", {0, 0}, {400, 50});
        field = &Widget<ui::InputField>(canvas, "Field", {400, 0}, {300, 80});
    }
    template <typename T>
    T& Widget(GameObject& canvas, const std::string& name, Vector2 at, Vector2 size) {
        auto& object = canvas.CreateChild(name);
        auto& rect = ui::RectTransform::Of(object);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        object.AddComponent<ui::Image>();
        return object.AddComponent<T>();
    }
    // The screen point at an offset from the middle of the screen.
    static Vector2 At(float x, float y) { return {960 + x, 540 + y}; }
    // The order matters: the device first turns the waiting events into this frame's state, the
    // router passes that to the widgets, and then the world runs its updates.
    void Frame() {
        device.BeginFrame();
        router.Route(device);
        world.Step();
    }
};
}  // namespace

TEST(PointerRouter, TheMouseClicksWhatItIsLetGoOverAndDragsSliders) {
    Widgets w;
    w.device.PressPointer(Widgets::At(-400, 0));
    // Let go 20 across and 10 up or down from the press, still within the 200 by 100 button, so
    // this counts as a click.
    w.device.ReleasePointer(Widgets::At(-380, 10));
    w.Frame();
    EXPECT_TRUE(w.button->isPressed());
    // The release is put off to the second frame, and the click comes with the release, not the
    // press.
    EXPECT_EQ(w.clicks, 0);
    w.Frame();
    EXPECT_EQ(w.clicks, 1);
    EXPECT_FALSE(w.button->isPressed());

    // Slid off before letting go: no click.
    w.device.PressPointer(Widgets::At(-400, 0));
    w.Frame();
    // At 300 from the middle line the pointer is clear of the widgets, which reach at most 50 from
    // it.
    w.device.MovePointer(Widgets::At(0, 300));
    w.device.ReleasePointer(Widgets::At(0, 300));
    w.Frame();
    EXPECT_EQ(w.clicks, 1);

    // A slider follows the pointer along its length.
    w.device.PressPointer(Widgets::At(-100, 0));
    w.Frame();
    // The press alone sets the value: -100 is 100 along a slider that starts at -200 and is 400
    // long, so 0.25.
    EXPECT_NEAR(w.slider->value(), 0.25f, 1e-4f);
    w.device.MovePointer(Widgets::At(300, 0));
    w.Frame();
    // The pointer is past the slider's end at 200 and already over the field, yet the drag stays
    // with the slider and its value stops at 1.
    EXPECT_FLOAT_EQ(w.slider->value(), 1.0f);
    w.device.ReleasePointer(Widgets::At(300, 0));
    w.Frame();
}

TEST(PointerRouter, AClickedFieldTakesTheTypingUntilReturn) {
    Widgets w;
    std::string ended;
    w.field->onEndEdit.AddListener([&](const std::string& text) { ended = text; });
    w.device.TypeText("lost");  // nothing has the focus yet
    w.device.PressPointer(Widgets::At(400, 0));
    w.device.ReleasePointer(Widgets::At(400, 0));
    w.Frame();
    // The click needs two frames, one for the press and one for the release. The text typed before
    // it must be dropped, not kept until the field has the focus.
    w.Frame();
    EXPECT_EQ(w.field->text(), "");
    w.device.TypeText("Şoför");
    w.Frame();
    w.device.PressKey(KeyCode::Backspace);
    w.Frame();
    // Backspace takes off the final r and leaves the letters before it whole, two of which are two
    // bytes long in UTF-8.
    EXPECT_EQ(w.field->text(), "Şofö");
    w.device.ReleaseKey(KeyCode::Backspace);
    w.device.PressKey(KeyCode::Return);
    w.Frame();
    EXPECT_EQ(ended, "Şofö");
    // Return ended the editing, so the field no longer has the focus and this letter goes nowhere.
    w.device.TypeText("x");
    w.Frame();
    EXPECT_EQ(w.field->text(), "Şofö");
}

TEST(KeyBindings, KeysHoldTheDriveControlsAndClickButtonsByName) {
    engine::testing::TestWorld world;
    Screen::SetSize(1920, 1080);
    auto& canvas = world.scene().CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto& controls = canvas.CreateChild("Controls").AddComponent<MobileDriveButtonsBase>();
    // Builds each button under the controls object. The pedal and steering buttons are then handed
    // to the controls by pointer, while BackButton is reached through its name in the key table.
    auto button = [&](const std::string& name, Vector2 at) -> ui::Button& {
        auto& object = controls.gameObject().CreateChild(name);
        ui::RectTransform::Of(object).SetAnchoredPosition(at);
        object.AddComponent<ui::Image>();
        return object.AddComponent<ui::Button>();
    };
    controls.normalGasPedalButton = &button("Gas", {700, -300});
    controls.leftButton = &button("Left", {-700, -300});
    auto& back = button("BackButton", {-800, 400});
    int backs = 0;
    // Counts clicks, so a key that clicked twice would show.
    back.onClick.AddListener([&] { ++backs; });
    world.Step();

    // Several keys may share one control, as the two for gas do; a button entry ties one key to an
    // object's name.
    KeyBindings keys(Json::parse(R"({"drive": {"gas": ["UpArrow", "W"], "left": ["A"]},
                                     "buttons": [{"key": "Escape", "object": "BackButton"}]})"));
    InputDevice device;
    // Bindings are applied after the device has begun its frame and before the world steps, so the
    // controls see the keys in the same frame.
    auto frame = [&] {
        device.BeginFrame();
        keys.Apply(device);
        world.Step();
    };
    device.PressKey(KeyCode::W);
    device.PressKey(KeyCode::UpArrow);
    device.PressKey(KeyCode::A);
    frame();
    EXPECT_FLOAT_EQ(controls.gasInput(), 1.0f);
    // Steering left is the negative direction, and letting go brings it back to 0 in the next
    // frame.
    EXPECT_FLOAT_EQ(controls.steerInput(), -1.0f);
    device.ReleaseKey(KeyCode::W);  // the other gas key still holds the pedal
    device.ReleaseKey(KeyCode::A);
    frame();
    EXPECT_FLOAT_EQ(controls.gasInput(), 1.0f);
    EXPECT_FLOAT_EQ(controls.steerInput(), 0.0f);
    device.ReleaseKey(KeyCode::UpArrow);
    device.PressKey(KeyCode::Escape);
    frame();
    EXPECT_FLOAT_EQ(controls.gasInput(), 0.0f);
    EXPECT_EQ(backs, 1);

    // A control or key name the table reader does not know is refused on construction, so a
    // misspelt entry cannot pass unnoticed.
    EXPECT_THROW(KeyBindings(Json::parse(R"({"drive": {"nitro": ["N"]}})")), std::invalid_argument);
    EXPECT_THROW(KeyBindings(Json::parse(R"({"buttons": [{"key": "F13", "object": "X"}]})")),
                 std::invalid_argument);
    // The game's own table reads.
    EXPECT_FALSE(KeyBindings::FromResources().buttons().empty());
}

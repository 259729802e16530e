/*
 * Gives a ClickDriver a list of steps and checks that it takes them strictly in order, each once
 * its target is shown. A step is a button's name or path to click, "wait:" with an object to wait
 * for, or a field's name, "=" and the text to type. The driver lives in the scene that survives
 * loading, apart from the canvas it acts on, and pending() holds the steps still to come.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ClickDriver.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

using namespace engine;

TEST(ClickDriver, ClicksEachButtonInTurnOnceItIsShownAndTakesInput) {
    engine::testing::TestWorld world;
    auto& canvas = world.scene().CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    std::vector<std::string> clicked;
    auto button = [&](const std::string& name) -> GameObject& {
        auto& object = canvas.CreateChild(name);
        object.AddComponent<ui::Image>();
        // The listener outlives this call, so it keeps its own copy of the name.
        object.AddComponent<ui::Button>().onClick.AddListener([&clicked, name] { clicked.push_back(name); });
        return object;
    };
    // Shown from the start, so nothing but its place in the list makes its click wait.
    button("Play");
    auto& popup = canvas.CreateChild("Popup");
    auto& ok = popup.CreateChild("Ok");
    ok.AddComponent<ui::Image>();
    ok.AddComponent<ui::Button>().onClick.AddListener([&] {
        clicked.push_back("Popup/Ok");
        popup.SetActive(false);  // the popup closes and shows the button under it again
    });
    popup.SetActive(false);
    auto& driver = SceneManager::DontDestroyOnLoadScene()
                       .CreateObject("ClickDriver")
                       .AddComponent<input::ClickDriver>(std::vector<std::string>{"Canvas/Popup/Ok", "Play"});

    world.RunFor(0.5f);
    EXPECT_TRUE(clicked.empty()) << "the first button is not shown yet, and the second waits for it";
    EXPECT_EQ(driver.pending().size(), 2u);
    popup.SetActive(true);
    world.RunFor(0.5f);
    // The click on Ok hides the popup, and the driver still goes on to the next step within the
    // half second.
    EXPECT_EQ(clicked, (std::vector<std::string>{"Popup/Ok", "Play"}));
    EXPECT_TRUE(driver.pending().empty());
}

TEST(ClickDriver, TypesIntoAFieldAndWaitsForAnObjectInTurn) {
    engine::testing::TestWorld world;
    auto& canvas = world.scene().CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto& marker = canvas.CreateChild("Ready");
    marker.SetActive(false);
    auto& fieldObject = canvas.CreateChild("Field");
    fieldObject.AddComponent<ui::Image>();
    auto& field = fieldObject.AddComponent<ui::InputField>();
    std::vector<std::string> typed;
    // Records each change, so the single entry expected below means the text went in as a whole,
    // not letter by letter.
    field.onValueChanged.AddListener([&typed](const std::string& text) { typed.push_back(text); });
    auto& driver =
        SceneManager::DontDestroyOnLoadScene()
            .CreateObject("ClickDriver")
            .AddComponent<input::ClickDriver>(std::vector<std::string>{"wait:Ready", "Field=hi there"});

    world.RunFor(0.5f);
    EXPECT_TRUE(typed.empty()) << "the typing waits for the object to show";
    marker.SetActive(true);
    world.RunFor(0.5f);
    EXPECT_EQ(field.text(), "hi there");
    EXPECT_EQ(typed, (std::vector<std::string>{"hi there"}));
    EXPECT_TRUE(driver.pending().empty());
}

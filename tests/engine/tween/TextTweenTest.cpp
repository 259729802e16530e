/*
 * Tests typing out a text: TypedLength counts what there is to type, TypedPart gives the text at a
 * count, and TypeText plays it on a Text as frames pass.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

using engine::tween::TypedLength;
using engine::tween::TypedPart;

TEST(TextTween, CountsVisibleCharactersAndKeepsTagsWhole) {
    const std::string text = "- Paint: <color=#38a976>Şık</color> \n";
    // "- Paint: " gives 9, the word 3, the space and line break 2: 14, with multi-byte letters
    // counted once. The tags add 15 and 8, which makes 37.
    EXPECT_EQ(TypedLength(text, true), 14u);
    EXPECT_EQ(TypedLength(text, false), 37u);
    EXPECT_EQ(TypedPart(text, 0, true), "");
    EXPECT_EQ(TypedPart(text, 9, true), "- Paint: ");
    EXPECT_EQ(TypedPart(text, 10, true), "- Paint: <color=#38a976>Ş");
    // A tag comes with the visible character after it, so the closing tag is missing at 12 and
    // present at 13.
    EXPECT_EQ(TypedPart(text, 12, true), "- Paint: <color=#38a976>Şık");
    EXPECT_EQ(TypedPart(text, 13, true), "- Paint: <color=#38a976>Şık</color> ");
    EXPECT_EQ(TypedPart(text, 14, true), text);
    EXPECT_EQ(TypedPart("a < b", 3, true), "a <");  // not a tag
}

TEST(TextTween, TypesFromEmptyToTheWholeTextOverItsDuration) {
    engine::testing::TestWorld world;
    auto& text = world.scene().CreateObject("Message").AddComponent<engine::ui::Text>();
    text.SetText("old");
    bool done = false;
    engine::tween::TypeText(text, "Hello", 1.0f).SetEase(engine::tween::Ease::Linear).OnComplete([&] {
        done = true;
    });
    world.Step(0.0f);
    world.RunFor(0.5f, 0.1f);
    // Half of five letters is 2.5, and two are shown.
    EXPECT_EQ(text.text(), "He");
    EXPECT_FALSE(done);
    world.RunFor(0.6f, 0.1f);
    EXPECT_EQ(text.text(), "Hello");
    EXPECT_TRUE(done);
}

TEST(TextTween, DiesWithItsText) {
    engine::testing::TestWorld world;
    auto& object = world.scene().CreateObject("Message");
    auto& text = object.AddComponent<engine::ui::Text>();
    auto tween = engine::tween::TypeText(text, "Hello", 1.0f);
    world.Step(0.1f);
    engine::Destroy(object);
    world.RunFor(1.2f, 0.1f);
    EXPECT_FALSE(tween.IsActive());
}

/*
 * Checks that a console component gathers lines from the global engine log while its object lives.
 * The first test logs more than fits and reads the kept lines back oldest first; the second logs
 * once the component is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/kits/DebugConsole.h"
#include "engine/testing/TestWorld.h"

namespace {

std::vector<std::string> Texts(const engine::DebugConsole& console) {
    std::vector<std::string> texts;
    for (const auto& line : console.Lines()) texts.push_back(line.text);
    return texts;
}

TEST(DebugConsole, KeepsTheLatestLinesOfTheEngineLog) {
    engine::testing::TestWorld world;
    auto& console = world.scene().CreateObject("Console").AddComponent<engine::DebugConsole>();
    console.SetMaxLines(3);
    // Five lines meet a limit of three, so the two oldest fall out.
    for (const char* text : {"one", "two", "three", "four"}) engine::Log::Info(text);
    engine::Log::Error("five");
    EXPECT_EQ(Texts(console), (std::vector<std::string>{"three", "four", "five"}));
    EXPECT_EQ(console.Lines().back().level, engine::LogLevel::Error);

    // Lowering the limit trims lines already held, with no new log call needed.
    console.SetMaxLines(1);
    EXPECT_EQ(Texts(console), (std::vector<std::string>{"five"}));
    console.Clear();
    EXPECT_TRUE(console.Lines().empty());
}

TEST(DebugConsole, StopsListeningWhenItsObjectIsDestroyed) {
    engine::testing::TestWorld world;
    auto& object = world.scene().CreateObject("Console");
    object.AddComponent<engine::DebugConsole>();
    engine::Destroy(&object);
    world.Step();
    EXPECT_EQ(engine::FindObjectOfType<engine::DebugConsole>(true), nullptr);
    engine::Log::Info("after the console");  // reaches no destroyed console
}

}  // namespace

/*
 * Drives GameModeManager inside a TestWorld: a mode, map, level index or reward goes in through a
 * setter and is read back through its getter, across a world step and a login reset where
 * persistence matters. ResetForLoginClassContainer keeps its registrations in static state shared
 * with other code, so the registration check compares sizes instead of expecting an empty list.
 * The mode name also needs a LanguageManager in the scene.
 */
#include <gtest/gtest.h>

#include "SystemsAndManagers/GameModeManager.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "engine/testing/TestWorld.h"

TEST(GameModeManager, RegistersForLoginResetsWhenItStartsAndKeepsItsParameters) {
    engine::testing::TestWorld world;
    auto& holder = world.scene().CreateObject("GameModeManager").AddComponent<GameModeManager>();
    EXPECT_EQ(GameModeManager::Instance(), &holder);
    holder.ChooseMode(GameModeManager::GameMode::DRIFT);
    holder.ChooseMap(GameModeManager::Map::MOUNTAIN);
    holder.SetLevelIndex(4);
    // Taken after the component is added but before the step, so the growth by one can only come
    // from the manager starting.
    size_t before = ResetForLoginClassContainer::Classes().size();
    world.Step();
    ASSERT_EQ(ResetForLoginClassContainer::Classes().size(), before + 1);
    EXPECT_EQ(ResetForLoginClassContainer::Classes().back().target, &holder);

    ResetForLoginClassContainer::OnReset();
    EXPECT_EQ(holder.GetActiveMode(), GameModeManager::GameMode::DRIFT);
    EXPECT_EQ(holder.GetActiveMap(), GameModeManager::Map::MOUNTAIN);
    EXPECT_EQ(holder.GetLevelIndex(), 4);
}

TEST(GameModeManager, TheModeNameIsLocalizedAndNoneOutsideTheEnumeration) {
    engine::testing::TestWorld world;
    auto& language = world.scene().CreateObject("LanguageManager").AddComponent<LanguageManager>();
    language.Init();
    auto& holder = world.scene().CreateObject("GameModeManager").AddComponent<GameModeManager>();
    holder.ChooseMode(GameModeManager::GameMode::PARKING);
    EXPECT_EQ(holder.GetModeString().value(), language.GetValue("parking"));
    // A missing key also answers "NAN", so the equality above alone would pass if "parking" were
    // absent from the table.
    EXPECT_NE(holder.GetModeString().value(), "NAN");
    holder.ChooseMode(GameModeManager::GameMode::FREEDRIVE);
    EXPECT_EQ(holder.GetModeString().value(), language.GetValue("freeRide"));
    // The value 9 names no mode; the result is an empty optional, not a fallback text.
    holder.ChooseMode(static_cast<GameModeManager::GameMode>(9));
    EXPECT_FALSE(holder.GetModeString().has_value());
}

TEST(GameModeManager, ALevelRewardIsNoneUntilSetAndALoginResetKeepsIt) {
    engine::testing::TestWorld world;
    auto& holder = world.scene().CreateObject("GameModeManager").AddComponent<GameModeManager>();
    EXPECT_FALSE(holder.GetReward().has_value());
    holder.SetReward(Cost(250, Currency::Gold));
    holder.SetExpReward(40);
    // The step makes the manager register; without it the reset below would not concern it and the
    // checks would prove nothing.
    world.Step();
    ResetForLoginClassContainer::OnReset();
    ASSERT_TRUE(holder.GetReward().has_value());
    EXPECT_EQ(holder.GetReward()->price, 250);
    EXPECT_EQ(holder.GetReward()->currency, Currency::Gold);
    EXPECT_EQ(holder.GetExpReward(), 40);
    holder.SetReward(std::nullopt);
    EXPECT_FALSE(holder.GetReward().has_value());
}

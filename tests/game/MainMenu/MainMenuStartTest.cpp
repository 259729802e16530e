/*
 * Checks what the main menu does on start with state left from before: a folder of old decal
 * pictures, a save with no selected car, and the history of app versions. Each test boots a
 * MenuWorld, arranges the files or the save data, and calls Reload so that the menu's start runs
 * again over them. The outcome is read from the open dialog, the save data and the file system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "MainMenu/MainMenuManager.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "game/UI/MenuWorld.h"

namespace {
namespace fs = std::filesystem;
using menu_testing::MenuWorld;

// The content is plain text and not an image, so the payout cannot depend on decoding the picture.
// The temporary stream closes at the end of the statement, so the file is complete on return.
void Touch(const fs::path& file) {
    std::ofstream(file) << "picture";
}

// Returns the first active dialog, or null when there is no dialog system or none is open.
Dialog* OpenDialog() {
    if (auto* dialogs = DialogSystem::Instance())
        for (const auto& dialog : dialogs->DialogList)
            if (dialog && dialog->gameObject().activeSelf()) return dialog.get();
    return nullptr;
}
}  // namespace

TEST(OldDecalCompensation, PicturesOfCatalogueCarsArePaidOnTheClaimAndOnlyThenIsTheFolderDeleted) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    const fs::path folder = MainMenuManager::OldDecalFolder();
    fs::create_directories(folder);
    Touch(folder / "Golf.png");
    Touch(folder / "Golf.PNG");
    Touch(folder / "notes.txt");
    // A link inside the folder goes with it; what it points at stays.
    const fs::path outside = game.world.DataPath() / "keep.png";
    Touch(outside);
    fs::create_symlink(outside, folder / "Link.png");
    const int cash = MenuWorld::Data()->Cash();
    game.Reload();

    Dialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->Body->text().find("12000"), std::string::npos) << dialog->Body->text();
    EXPECT_EQ(MenuWorld::Data()->Cash(), cash) << "nothing is paid before the claim";
    EXPECT_TRUE(fs::exists(folder)) << "a game closed now offers it again";

    ASSERT_TRUE(dialog->Button1->GetComponent<engine::ui::Button>()->Click());
    game.world.RunFor(0.5f);
    EXPECT_EQ(MenuWorld::Data()->Cash(), cash + 12000);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(outside));

    // With the folder gone the next start has nothing to offer, so the same pictures are not paid
    // for twice.
    game.Reload();
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(MenuWorld::Data()->Cash(), cash + 12000);
}

TEST(OldDecalCompensation, AFolderOfNoCataloguePicturesIsDeletedWithoutADialog) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    const fs::path folder = MainMenuManager::OldDecalFolder();
    fs::create_directories(folder);
    Touch(folder / "NoSuchCar.png");
    game.Reload();
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_FALSE(fs::exists(folder));
}

TEST(MainMenuStart, SelectsTheFirstOwnedCarWhenNoneIsSelectedAndRecordsTheVersion) {
    MenuWorld game;
    ASSERT_TRUE(game.booted);
    auto data = MenuWorld::Data();
    SaveSystemExtensions::UnlockCar(data->Cars(), "AudiR8");
    // Clearing the flag on each car, the newly unlocked one included, leaves no selection, so the
    // start has to pick one itself.
    for (const auto& car : *data->Cars()) car->SetIsActive(false);
    game.Reload();
    auto selected = SaveSystemExtensions::GetSelectedCar(data->Cars());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Id(), data->Cars()->front()->Id());
    const auto& versions = data->AppVersionHistory();
    EXPECT_NE(std::find(versions->begin(), versions->end(), engine::Application::version()), versions->end());
}

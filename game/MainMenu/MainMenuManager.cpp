/*
 * Prepares the main menu in two stages: Awake resets global state left by the last scene, and
 * Start, once the game is initialised, brings the signed-in player's save data up to date. Start
 * then runs the user id request and the old-picture compensation, which each check the sign-in
 * again and return quietly when they do not apply. The compensation goes from folder check to
 * valuation to dialog, and ends with the folder deleted, which is what stops a second payment.
 */
#include "MainMenu/MainMenuManager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "Car/CarDatabase.h"
#include "Core/CurrencyTransaction.h"
#include "Core/Initializer.h"
#include "Core/SceneDeterminer.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/MainMenuTutorialManager.h"
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/realtime/RealtimeService.h"

namespace fs = std::filesystem;
using MenuHelpers::Localized;

namespace {
bool SignedInWithAMethod() {
    SaveSystem* save = SaveSystem::Instance();
    return save && save->logined && save->loginInfo &&
           save->loginInfo->loginMethod != LoginInfo::LoginMethod::None;
}

// What the folder's pictures are worth: 6000 for each ".png" (in any case) named after a catalogue car.
int OldDecalsWorth(const fs::path& folder) {
    const CarDatabase* cars = CarDatabase::Instance();
    int total = 0;
    std::error_code error;
    // With the error code, a folder that cannot be opened reads as empty instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // is_regular_file follows links, so a link to a picture needs the second test to be left
        // out.
        if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const fs::path& file = entry.path();
        if (!file.has_extension()) continue;
        std::string extension = file.extension().string();
        // tolower is undefined for most negative values, which a plain char can hold; hence the
        // unsigned char.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension != ".png") continue;
        // The file name without its extension is the car's id. Two pictures of known cars and one
        // of an unknown car make 12000.
        if (cars && cars->GetIndexById(file.stem().string()) >= 0) total += MainMenuManager::MoneyPerOldDecal;
    }
    return total;
}

bool HoldsFiles(const fs::path& folder) {
    std::error_code error;
    // A link counts as a file even when it points to a folder. A folder holding nothing but real
    // subfolders counts as empty, and the caller leaves it in place.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (!entry.is_directory(error) || entry.is_symlink(error)) return true;
    return false;
}

// remove_all takes a link away without following it.
void DeleteFolder(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (error)
        engine::Log::Error("MainMenuManager.GiveAwardsToUsersWhoUsedOldDecalSystem : " + error.message());
}
}  // namespace

void MainMenuManager::InvokeOnChangedUsername() {
    if (OnChangedUsername) OnChangedUsername.Invoke();
}

fs::path MainMenuManager::OldDecalFolder() {
    return engine::Application::persistentDataPath() / "CarPaint";
}

void MainMenuManager::Awake() {
    SingletonComponent<MainMenuManager>::Awake();
    engine::Time::SetTimeScale(1);
    // The menu is never in a room.
    if (engine::realtime::Realtime::IsConnected()) engine::realtime::Realtime::Disconnect();
    SceneDeterminer::SetSceneType(SceneType::MainMenu);
}

void MainMenuManager::Start() {
    // Nothing below runs, neither save changes nor requests, until the initializer has finished.
    if (!Initializer::Initialized) return;
    if (SignedInWithAMethod()) {
        auto data = SaveSystem::PlayerData();
        SaveSystemExtensions::AddVersion(data->AppVersionHistory(), engine::Application::version());
        if (!data->TutorialData()->TutorialCompleted())
            if (MainMenuTutorialManager* tutorial = MainMenuTutorialManager::Instance())
                tutorial->StartTutorial();
        const auto& cars = data->Cars();
        // The list pointer, the list and its first entry can each be empty; then no car is
        // selected. A car already selected is kept.
        if (!SaveSystemExtensions::GetSelectedCar(cars) && cars && !cars->empty() && cars->front())
            SaveSystemExtensions::SetSelectedCar(cars, cars->front()->Id().value_or(""));
    }
    GetUserIDFromServer();
    GiveAwardsToUsersWhoUsedOldDecalSystem();
}

void MainMenuManager::GetUserIDFromServer() {
    SaveSystem* save = SaveSystem::Instance();
    if (!save || !save->logined || !save->loginInfo) return;
    const LoginInfo& login = *save->loginInfo;
    if (login.loginMethod != LoginInfo::LoginMethod::PlayGames &&
        login.loginMethod != LoginInfo::LoginMethod::GameCenter)
        return;
    if (login.authID.size() <= 6) return;
    auto playerData = SaveSystem::PlayerData();
    if (!playerData || playerData->UserID().size() > 3) return;
    if (WebServerCommunication* web = WebServerCommunication::Instance())
        web->GetUserIDAndSetIt(login.authID, {});
}

void MainMenuManager::GiveAwardsToUsersWhoUsedOldDecalSystem() {
    if (!SignedInWithAMethod()) return;
    const fs::path folder = OldDecalFolder();
    std::error_code error;
    // symlink_status looks at the path itself, so a link in the folder's place is refused and
    // nothing behind it is valued or deleted.
    if (!fs::is_directory(fs::symlink_status(folder, error)) || !HoldsFiles(folder)) return;
    const int total = OldDecalsWorth(folder);
    if (total <= 0) {
        DeleteFolder(folder);
        return;
    }
    const std::string body = Localized("decalSystemApologyMessage") + "(<color=green>" +
                             std::to_string(total) + Localized("storeCash") + "</color>)";
    // The handler takes folder and total by value because it runs when the button is pressed,
    // after this function has returned.
    DialogSystem::ShowDialog(true, Localized("weAreSorry") + " :(", body, Localized("claim"),
                             [folder, total] {
                                 // Paid first: a game closed before the claim offers it again at the next
                                 // visit.
                                 CurrencyTransaction::Add(total, Currency::Money);
                                 DeleteFolder(folder);
                             });
}

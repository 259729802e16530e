/*
 * Turns a click on a login button into a login and ends each successful one by loading the startup
 * scene. A game-services sign-in is a chain of callbacks: sign in, fetch the server's record, then
 * either load that record or upload the local one, and only then record the login, save and run
 * the closing steps. The guest path fetches no server record and works on the local one. The
 * loading indicator goes up when a path starts; Fail takes it down, while a success leaves it up
 * across the scene load for the next popup's Start to hide.
 */
#include "UI/Windows/CloudSyncPopup.h"

#include <exception>
#include <utility>

#include "MainMenu/MainMenuManager.h"
#include "Native/GameServices.h"
#include "Native/PluginCenter.h"
#include "Scenes/GameScenes.h"
#include "Sound/SFXManager.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/LanguageManager.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "SystemsAndManagers/SaveSystem/SaveSystemExtensions.h"
#include "UI/MainMenu/MainMenuTopPanel.h"
#include "UI/Windows/ChangeNamePopup.h"
#include "WebServer/WebServerCommunication.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/crypto/Utf.h"
#include "engine/platform/Network.h"

namespace {

using LoginMethod = LoginInfo::LoginMethod;

// Without a language manager the result is "NAN", so callers still have a text to show.
std::string Localized(const std::string& key) {
    auto* language = LanguageManager::Instance();
    return language ? language->GetValue(key) : "NAN";
}

void PlaySound(ClipType clip) {
    if (auto* sfx = SFXManager::Instance()) sfx->Play(clip);
}

// A path that cannot go on: the loading indicator goes and the player reads why.
void Fail(const std::string& text) {
    DialogSystem::HideLoading();
    DialogSystem::Notify(text);
}

void Fail(WebServerError error) {
    Fail(error.ToString());
}

// The detail goes to the log alone; the player reads the general unknown-error text.
void Fail(const std::string& where, const std::string& why) {
    engine::Log::Error("CloudSyncPopup." + where + " : " + why);
    Fail(WebServerError::Create(ErrorType::Unknown));
}

// Runs one step of the end of a login; a failure is logged and the login goes on.
template <typename F>
void Step(const char* operation, int step, F action) {
    // Swallowing the exception here is what lets the scene load at the end of a path be reached
    // after a failed step. Exceptions not derived from std::exception still pass through.
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("CloudSyncPopup.") + operation + " " + std::to_string(step) + " : " +
                           e.what());
    }
}

// Every method but GameCenter takes the Play Games branch; the sign-in path passes just those two.
// Without a save system onRecorded is not called, so the chain ends here with the indicator
// hidden.
void RecordLogin(LoginMethod loginMethod, const std::string& authID,
                 const std::function<void()>& onRecorded) {
    SaveSystem* save = SaveSystem::Instance();
    if (!save || !save->loginInfo) {
        Fail("RecordLogin", "there is no save system");
        return;
    }
    if (loginMethod == LoginMethod::GameCenter)
        save->loginInfo->AsyncGameCenterLogin(authID, onRecorded);
    else
        save->loginInfo->AsyncPlayGamesLogin(authID, onRecorded);
}

// Reads the method from loginInfo, so it belongs after the login has been recorded. When a manager
// or the record is absent, nothing is reported and the login goes on.
void ReportLogin() {
    SaveSystem* save = SaveSystem::Instance();
    auto record = SaveSystem::PlayerData();
    PluginCenter* hub = PluginCenter::Instance();
    if (!save || !save->loginInfo || !record || !hub) return;
    hub->UserLogin(record->Username(), save->loginInfo->loginMethod);
}

void AddVersionToHistory() {
    if (auto record = SaveSystem::PlayerData())
        SaveSystemExtensions::AddVersion(record->AppVersionHistory(), engine::Application::version());
}

// A login changes the account: the game starts again from its first scene, so that every manager
// takes up the new account (the active scene may be one of several the main menu is made of).
void ReloadScene() {
    engine::SceneManager::LoadScene(GameScenes::Startup);
}

// An empty text is not JSON and would make parse throw, so it is turned into null first. Malformed
// text does throw; the exception travels through WebRecordToSaveJson to the catch in
// LoginWithWebServerData.
engine::Json ReadText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return nullptr;
    return engine::Json::parse(*text);
}

}  // namespace

// ---- Opening

void CloudSyncPopup::Awake() {
    // The two sign-in buttons are set here whatever the scene authored: Play Games shown, Game
    // Center hidden.
    clickedCloudSyncButtonFromSettings = false;
    if (playGamesLoginButton) playGamesLoginButton->SetActive(true);
    if (gameCenterLoginButton) gameCenterLoginButton->SetActive(false);
}

void CloudSyncPopup::Start() {
    // The flag is static and so outlives the scene load that destroyed the popup which set it.
    // Clearing it keeps a later Start from hiding an indicator that belongs to something else.
    if (CloseTheLoadingBecauseOfLogin) {
        DialogSystem::HideLoading();
        CloseTheLoadingBecauseOfLogin = false;
    }
    clickedCloudSyncButtonFromSettings = false;
    SaveSystem* save = SaveSystem::Instance();
    // A missing loginInfo counts as no login. Without a save system the popup stays closed, since
    // no login could be recorded.
    if (save && (!save->loginInfo || save->loginInfo->loginMethod == LoginMethod::None)) Open();
}

void CloudSyncPopup::OnShow(const WindowData& data) {
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // an empty list or a non-bool counts as "not from settings"; {true} gives true.
    const bool* fromSettings = data.empty() ? nullptr : std::any_cast<bool>(&data.front());
    clickedCloudSyncButtonFromSettings = fromSettings && *fromSettings;
}

void CloudSyncPopup::OnClosedAfterAnimation() {
    // The top panel is unlocked only once the tutorial is completed; before that, or without a
    // record, it is left as it is.
    auto record = SaveSystem::PlayerData();
    if (!record || !record->TutorialData() || !record->TutorialData()->TutorialCompleted()) return;
    if (auto* topPanel = MainMenuTopPanel::Instance()) topPanel->SetInteractable(true);
}

// ---- Buttons

void CloudSyncPopup::OnClickGuestLoginButton() {
    PlaySound(ClipType::Forward);
    Login(LoginMethod::Guest);
}

void CloudSyncPopup::OnClickPlayGamesLoginButton() {
    PlaySound(ClipType::Forward);
    Login(LoginMethod::PlayGames);
}

void CloudSyncPopup::OnClickGameCenterLoginButton() {
    PlaySound(ClipType::Forward);
    Login(LoginMethod::GameCenter);
}

// ---- Paths

void CloudSyncPopup::Login(LoginMethod loginMethod) {
    switch (loginMethod) {
        case LoginMethod::PlayGames:
        case LoginMethod::GameCenter: {
            // Tested before the indicator goes up, so this return has nothing to hide.
            if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
                DialogSystem::Notify(WebServerError::Create(ErrorType::NonConnection).ToString());
                return;
            }
            DialogSystem::ShowLoading("");
            // The answer may come after the popup was destroyed. The Ref then tests false, where a
            // captured this would dangle.
            engine::Ref<CloudSyncPopup> self(this);
            try {
                GameServices::Login([self, loginMethod](bool success, std::optional<std::string> authID,
                                                        std::optional<std::string> displayName) {
                    // Nobody is left to carry the login on, so it stops here; the indicator is
                    // hidden because no later step would do it.
                    if (!self) {
                        DialogSystem::HideLoading();
                        return;
                    }
                    self->OnGameServicesResult(loginMethod, success, authID, displayName);
                });
            } catch (const std::exception& e) {
                // The failure has been answered already.
                engine::Log::Error(std::string("CloudSyncPopup.Login : ") + e.what());
            }
            return;
        }
        case LoginMethod::Guest: {
            // Opened from settings, the guest choice means carrying on as before: the popup
            // closes, no login is recorded and the scene is not loaded again.
            if (clickedCloudSyncButtonFromSettings) {
                ClosePopup();
                clickedCloudSyncButtonFromSettings = false;
                DialogSystem::HideLoading();
                return;
            }
            SaveSystem* save = SaveSystem::Instance();
            if (!save) {
                Fail("Login", "there is no save system");
                return;
            }
            DialogSystem::ShowLoading("");
            // loginInfo can be null up to here, as Start's test shows, so it is loaded before the
            // next line goes through the pointer.
            save->LoadLoginInfo();
            save->loginInfo->AsyncGuestLogin([] { GuestPath(); });
            return;
        }
        case LoginMethod::None:
            return;
    }
}

void CloudSyncPopup::GuestPath() {
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Fail("GuestPath", "there is no save system");
        return;
    }
    // Comes first because the name check below needs a player record to read.
    save->InitPlayerData();
    auto record = SaveSystem::PlayerData();
    // Only an empty name is replaced, so a record that already has one keeps it.
    if (record->Username().empty()) record->SetUsername(ChangeNamePopup::GenerateUsername());
    // The name is set before this save so that the save holds it. The closing steps wait in the
    // callback, as the scene load must not overtake the save.
    SaveSystem::AsyncSaveLocal(
        [] {
            // Each step has its own guard, so a failed report does not hold up the reset after it.
            // The number only marks the log line, as in "CloudSyncPopup.GuestPath 3 : ...".
            Step("GuestPath", 3, [] { ReportLogin(); });
            Step("GuestPath", 4, [] { ResetForLoginClassContainer::OnReset(); });
            Step("GuestPath", 5, [] { AddVersionToHistory(); });
            Step("GuestPath", 6, [] { SaveSystemExtensions::UpgradeOldOwnCarsData(); });
            // Must be set before the scene load: the new popup's Start reads it to hide the
            // indicator that Login raised.
            CloseTheLoadingBecauseOfLogin = true;
            ReloadScene();
        },
        true);
}

void CloudSyncPopup::OnGameServicesResult(LoginMethod loginMethod, bool success,
                                          const std::optional<std::string>& authID,
                                          const std::optional<std::string>& displayName) {
    // A success without an account id counts as a failure, since the id is the key under which the
    // server's record is fetched.
    if (!success || !authID || authID->empty()) {
        Fail(Localized("thereWasEnErrorWhileLoggingIn"));
        return;
    }
    // Worked out now but used only when the account turns out to have no server record; a
    // returning account keeps the name in its record.
    const std::string userName = UsableUserName(displayName);
    WebServerCommunication* web = WebServerCommunication::Instance();
    if (!web) {
        Fail("OnGameServicesResult", "there is no web-server client");
        return;
    }
    engine::Ref<CloudSyncPopup> self(this);
    // The id and name are copied into the callback, because the references passed to this method
    // may be gone when the server answers.
    web->GetPlayerDataFromDatabase(
        *authID, [self, loginMethod, id = *authID, userName](bool ok, std::optional<WebServerError> error,
                                                             std::optional<PlayerDataForWeb> record) {
            // The popup is still needed at this point: OnFetchResult reads from it whether it was
            // opened from settings. The steps after that are static.
            if (!self) {
                DialogSystem::HideLoading();
                return;
            }
            self->OnFetchResult(loginMethod, id, userName, ok, std::move(error), std::move(record));
        });
}

void CloudSyncPopup::OnFetchResult(LoginMethod loginMethod, const std::string& authID,
                                   const std::string& userName, bool success,
                                   std::optional<WebServerError> error,
                                   std::optional<PlayerDataForWeb> record) {
    if (success && record) {
        // From the main menu the server's record is taken at once. From settings the player may
        // already have progress that the load would replace, so a dialog asks first.
        if (!clickedCloudSyncButtonFromSettings) {
            LoadProfileFromWeb(loginMethod, authID, *record);
            return;
        }
        // The indicator goes so that the dialog can be answered; LoadProfileFromWeb raises it
        // again on "yes". "No" has an empty callback, so the current record and login stay.
        DialogSystem::HideLoading();
        DialogSystem::ShowDialog(
            true, Localized("warning"), Localized("aProfileFoundWithThisName"), Localized("yes"),
            Localized("no"),
            [loginMethod, authID, data = *record] { LoadProfileFromWeb(loginMethod, authID, data); }, {});
        return;
    }
    // An answer without a record does not prove that the account is new, so no profile is created
    // from it.
    if (success) {
        Fail("OnFetchResult", "the server answered without a record");
        return;
    }
    // Only this error means a new account. Taking a lost connection for one, say, would upload the
    // local record over a server record that may exist.
    if (error && error->error == ErrorType::PlayerNotFound) {
        CreateProfileOnWeb(loginMethod, authID, userName);
        return;
    }
    Fail(error ? *error : WebServerError::Create(ErrorType::Unknown));
}

void CloudSyncPopup::CreateProfileOnWeb(LoginMethod loginMethod, const std::string& authID,
                                        const std::string& userName) {
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Fail("CreateProfileOnWeb", "there is no save system");
        return;
    }
    // The local save is read first, so that the upload starts from the stored record. The record
    // is then looked up inside the callback, once the load has finished.
    save->AsyncLoadDataFromLocal([loginMethod, authID, userName] {
        auto record = SaveSystem::PlayerData();
        if (!record || !WebServerCommunication::Instance()) {
            Fail("CreateProfileOnWeb", "there is no player record or web-server client");
            return;
        }
        // Set before the upload, so that the server's new record carries the name.
        record->SetUsername(userName);
        // The account's server record is made from every field, whatever was uploaded before.
        SaveSystem::ForgetSyncedFields();
        SaveSystem::SyncWithDatabase(
            [loginMethod, authID](bool success, std::optional<WebServerError> error) {
                if (!success) {
                    Fail(error ? *error : WebServerError::Create(ErrorType::Unknown));
                    return;
                }
                // The login is recorded only after the server took the record. Recorded earlier, a
                // failed upload would leave an account marked as signed in with nothing on the
                // server.
                RecordLogin(loginMethod, authID, [] { SaveDataLocalAfterLogin(); });
            },
            true, authID);
    });
}

void CloudSyncPopup::LoadProfileFromWeb(LoginMethod loginMethod, const std::string& authID,
                                        const PlayerDataForWeb& playerData) {
    // Needed after the settings dialog, which hid the indicator; coming straight from the fetch it
    // is still up.
    DialogSystem::ShowLoading("");
    // The order is load, record the login, save, then OnLogined. A failure in the first two shows
    // its notice and leaves the rest of the chain uncalled.
    LoginWithWebServerData(loginMethod, authID, playerData,
                           [] { SaveSystem::AsyncSaveLocal([] { OnLogined(); }, true); });
}

void CloudSyncPopup::LoginWithWebServerData(LoginMethod loginMethod, const std::string& authID,
                                            const PlayerDataForWeb& playerData,
                                            std::function<void()> onLoaded) {
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Fail("LoginWithWebServerData", "there is no save system");
        return;
    }
    std::string text;
    try {
        // A field that is not JSON throws here, before anything has been replaced, so the current
        // record stays in use.
        text = WebRecordToSaveJson(playerData).dump(-1, ' ', true);
    } catch (const std::exception& e) {
        Fail("LoginWithWebServerData", std::string("the server's record does not read: ") + e.what());
        return;
    }
    // A record that loads replaces the current one; one that does not leaves it in place.
    auto before = SaveSystem::PlayerData();
    save->AsyncLoadData(
        std::move(text),
        [before, loginMethod, authID, onLoaded = std::move(onLoaded)] {
            auto after = SaveSystem::PlayerData();
            // The same record object as before the load means that nothing was loaded. The handles
            // are compared, not the contents, so a loaded record with equal values still passes.
            if (!after || after == before) {
                Fail("LoginWithWebServerData", "the server's record could not be loaded");
                return;
            }
            RecordLogin(loginMethod, authID, onLoaded);
        },
        true);
}

// The last link for a new account, called once its login is recorded; a returning account does the
// same through the onLoaded given in LoadProfileFromWeb.
void CloudSyncPopup::SaveDataLocalAfterLogin() {
    SaveSystem::AsyncSaveLocal([] { OnLogined(); }, true);
}

void CloudSyncPopup::OnLogined() {
    Step("OnLogined", 1, [] { ReportLogin(); });
    Step("OnLogined", 2, [] { ResetForLoginClassContainer::OnReset(); });
    // The main menu may be absent, in which case the user id is not requested and the login still
    // ends normally.
    Step("OnLogined", 3, [] {
        if (auto* menu = MainMenuManager::Instance()) menu->GetUserIDFromServer();
    });
    // Set outside the guarded steps and before the scene load, so the indicator is hidden
    // afterwards even if one of the steps fails.
    CloseTheLoadingBecauseOfLogin = true;
    Step("OnLogined", 5, [] { AddVersionToHistory(); });
    Step("OnLogined", 6, [] { SaveSystemExtensions::UpgradeOldOwnCarsData(); });
    ReloadScene();
}

// ---- Records and names

engine::Json CloudSyncPopup::WebRecordToSaveJson(const PlayerDataForWeb& playerData) {
    // Plain values are copied, while lists and sections arrive as text and are parsed, so they
    // nest as JSON: the text "[1,2]" in Cars becomes an array of two numbers, not a quoted string.
    engine::Json json = engine::Json::object();
    json["Username"] = playerData.Username ? engine::Json(*playerData.Username) : engine::Json(nullptr);
    json["UserID"] = playerData.UserID ? engine::Json(*playerData.UserID) : engine::Json(nullptr);
    json["Gold"] = playerData.Gold;
    json["Cash"] = playerData.Cash;
    json["UserLevel"] = playerData.UserLevel;
    json["AppVersionHistory"] = ReadText(playerData.AppVersionHistory);
    json["TestDriveCars"] = ReadText(playerData.TestDriveCars);
    json["Cars"] = ReadText(playerData.Cars);
    json["ExpData"] = ReadText(playerData.ExpData);
    json["SettingsData"] = ReadText(playerData.SettingsData);
    json["TutorialData"] = ReadText(playerData.TutorialData);
    json["LevelSystemData"] = ReadText(playerData.LevelSystemData);
    json["DailySystemsData"] = ReadText(playerData.DailySystemsData);
    json["EventSystemData"] = ReadText(playerData.EventSystemData);
    json["NetworkData"] = ReadText(playerData.NetworkData);
    json["OtherData"] = ReadText(playerData.OtherData);
    return json;
}

std::string CloudSyncPopup::UsableUserName(const std::optional<std::string>& displayName) {
    if (!displayName || displayName->empty()) return ChangeNamePopup::GenerateUsername();
    // Cut between the characters a player sees, and written back from them, so that bytes that were
    // no UTF-8 never reach the save.
    const std::vector<std::string> characters = engine::crypto::Utf::Characters(*displayName);
    // Counts characters, not bytes: "Zoé" takes four bytes in UTF-8 but is three characters, so it
    // gets a generated name.
    if (characters.size() < MinUserNameLength) return ChangeNamePopup::GenerateUsername();
    std::string name;
    // Stops at whichever ends first: a name of 20 characters keeps its first 16, one of 10 is
    // copied whole.
    for (std::size_t i = 0; i < characters.size() && i < MaxUserNameLength; ++i) name += characters[i];
    return name;
}

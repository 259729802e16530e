#include "UI/Windows/CloudSyncPopup.h"

#include <exception>
#include <tuple>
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
#include "engine/core/Pending.h"
#include "engine/core/SceneManager.h"
#include "engine/crypto/Utf.h"
#include "engine/platform/Network.h"
#include "protocol/web/Fields.h"
#include "protocol/web/Replies.h"

namespace {

using LoginMethod = LoginInfo::LoginMethod;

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

void Fail(const std::string& where, const std::string& why) {
    engine::Log::Error("CloudSyncPopup." + where + " : " + why);
    Fail(WebServerError::Create(ErrorType::Unknown));
}

// Runs one step of the end of a login; a failure is logged and the login goes on.
template <typename F>
void Step(const char* operation, int step, F action) {
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("CloudSyncPopup.") + operation + " " + std::to_string(step) + " : " +
                           e.what());
    }
}

// Records a game-services login; the result comes when the login record has been saved. None when
// there is no save system to record it (the path has failed then).
std::shared_ptr<engine::Pending<>> RecordLogin(LoginMethod loginMethod, const std::string& authID) {
    SaveSystem* save = SaveSystem::Instance();
    if (!save || !save->loginInfo) {
        Fail("RecordLogin", "there is no save system");
        return nullptr;
    }
    auto recorded = engine::Pending<>::Make();
    if (loginMethod == LoginMethod::GameCenter)
        save->loginInfo->AsyncGameCenterLogin(authID, recorded->Resolver());
    else
        save->loginInfo->AsyncPlayGamesLogin(authID, recorded->Resolver());
    return recorded;
}

// A forced local save; the result comes when it has been written.
std::shared_ptr<engine::Pending<>> SaveLocal() {
    auto saved = engine::Pending<>::Make();
    SaveSystem::AsyncSaveLocal(saved->Resolver(), true);
    return saved;
}

// Runs a login path on the save system, which outlives the popup and the scene reload that ends
// the path. Without a save system the path fails at once.
bool StartPath(const char* where, engine::Routine path) {
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Fail(where, "there is no save system");
        return false;
    }
    save->StartRoutine(std::move(path));
    return true;
}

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

engine::Json ReadText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return nullptr;
    return engine::Json::parse(*text);
}

}  // namespace

// ---- Opening

void CloudSyncPopup::Awake() {
    clickedCloudSyncButtonFromSettings = false;
    if (playGamesLoginButton) playGamesLoginButton->SetActive(true);
    if (gameCenterLoginButton) gameCenterLoginButton->SetActive(false);
}

void CloudSyncPopup::Start() {
    if (CloseTheLoadingBecauseOfLogin) {
        DialogSystem::HideLoading();
        CloseTheLoadingBecauseOfLogin = false;
    }
    clickedCloudSyncButtonFromSettings = false;
    SaveSystem* save = SaveSystem::Instance();
    if (save && (!save->loginInfo || save->loginInfo->loginMethod == LoginMethod::None)) Open();
}

void CloudSyncPopup::OnShow(const WindowData& data) {
    const bool* fromSettings = data.empty() ? nullptr : std::any_cast<bool>(&data.front());
    clickedCloudSyncButtonFromSettings = fromSettings && *fromSettings;
}

void CloudSyncPopup::OnClosedAfterAnimation() {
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
            if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
                DialogSystem::Notify(WebServerError::Create(ErrorType::NonConnection).ToString());
                return;
            }
            DialogSystem::ShowLoading("");
            StartPath("Login", SigningIn(engine::Ref<CloudSyncPopup>(this), loginMethod));
            return;
        }
        case LoginMethod::Guest: {
            if (clickedCloudSyncButtonFromSettings) {
                ClosePopup();
                clickedCloudSyncButtonFromSettings = false;
                DialogSystem::HideLoading();
                return;
            }
            if (!SaveSystem::Instance()) {
                Fail("Login", "there is no save system");
                return;
            }
            DialogSystem::ShowLoading("");
            StartPath("Login", GuestPath());
            return;
        }
        case LoginMethod::None:
            return;
    }
}

engine::Routine CloudSyncPopup::GuestPath() {
    // Recording the guest login.
    SaveSystem* save = SaveSystem::Instance();
    save->LoadLoginInfo();
    auto recorded = engine::Pending<>::Make();
    save->loginInfo->AsyncGuestLogin(recorded->Resolver());
    co_await recorded;

    // A fresh record under a generated name, saved.
    save = SaveSystem::Instance();
    if (!save) {
        Fail("GuestPath", "there is no save system");
        co_return;
    }
    save->InitPlayerData();
    auto record = SaveSystem::PlayerData();
    if (record->Username().empty()) record->SetUsername(ChangeNamePopup::GenerateUsername());
    auto saved = SaveLocal();
    co_await saved;

    // The end of the login, and the scene again.
    Step("GuestPath", 3, [] { ReportLogin(); });
    Step("GuestPath", 4, [] { ResetForLoginClassContainer::OnReset(); });
    Step("GuestPath", 5, [] { AddVersionToHistory(); });
    Step("GuestPath", 6, [] { SaveSystemExtensions::UpgradeOldOwnCarsData(); });
    CloseTheLoadingBecauseOfLogin = true;
    ReloadScene();
}

engine::Routine CloudSyncPopup::SigningIn(engine::Ref<CloudSyncPopup> self, LoginMethod loginMethod) {
    // Signing in with the game services.
    using SignInAnswer = std::tuple<bool, std::optional<std::string>, std::optional<std::string>>;
    auto signedIn = engine::Pending<SignInAnswer>::Make();
    try {
        GameServices::Login(signedIn->Resolver());
    } catch (const std::exception& e) {
        // The failure has been answered already.
        engine::Log::Error(std::string("CloudSyncPopup.Login : ") + e.what());
    }
    co_await signedIn;
    if (!self) {
        DialogSystem::HideLoading();
        co_return;
    }
    const auto [signedInOk, authID, displayName] = signedIn->value();
    if (!signedInOk || !authID || authID->empty()) {
        Fail(Localized("thereWasEnErrorWhileLoggingIn"));
        co_return;
    }
    const std::string userName = UsableUserName(displayName);

    // Fetching the account's record from the web server.
    engine::Ref<WebServerCommunication> web(WebServerCommunication::Instance());
    if (!web) {
        Fail("SigningIn", "there is no web-server client");
        co_return;
    }
    auto fetched = web->GetPlayerDataFromDatabase(*authID);
    engine::WaitUntil answered = WebServerCommunication::Answered(fetched, web);
    co_await answered;
    if (!self || !fetched->isDone()) {
        DialogSystem::HideLoading();
        co_return;
    }
    auto& [fetchedOk, error, record] = fetched->value();
    if (fetchedOk && record) {
        // A returning account: its record replaces the local one, after a question when the player
        // came from the settings screen.
        if (!self->clickedCloudSyncButtonFromSettings) {
            LoadProfileFromWeb(loginMethod, *authID, *record);
            co_return;
        }
        DialogSystem::HideLoading();
        DialogSystem::ShowDialog(
            true, Localized("warning"), Localized("aProfileFoundWithThisName"), Localized("yes"),
            Localized("no"),
            [loginMethod, id = *authID, data = *record] { LoadProfileFromWeb(loginMethod, id, data); }, {});
        co_return;
    }
    if (fetchedOk) {
        Fail("SigningIn", "the server answered without a record");
        co_return;
    }
    if (!error || error->error != ErrorType::PlayerNotFound) {
        Fail(error ? *error : WebServerError::Create(ErrorType::Unknown));
        co_return;
    }
    co_await CreatingProfileOnWeb(loginMethod, *authID, userName);
}

engine::Routine CloudSyncPopup::CreatingProfileOnWeb(LoginMethod loginMethod, std::string authID,
                                                     std::string userName) {
    // The local record, loaded (it is always there by now, so only the completion runs).
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Fail("CreateProfileOnWeb", "there is no save system");
        co_return;
    }
    auto loaded = engine::Pending<>::Make();
    save->AsyncLoadDataFromLocal(loaded->Resolver());
    co_await loaded;

    // Uploaded under the usable name as the account's server record, made from every field whatever
    // was uploaded before.
    auto record = SaveSystem::PlayerData();
    if (!record || !WebServerCommunication::Instance()) {
        Fail("CreateProfileOnWeb", "there is no player record or web-server client");
        co_return;
    }
    record->SetUsername(userName);
    SaveSystem::ForgetSyncedFields();
    auto uploaded = engine::Pending<WebServerCommunication::Reply>::Make();
    SaveSystem::SyncWithDatabase(uploaded->Resolver(), true, authID);
    co_await uploaded;
    auto& [uploadedOk, error] = uploaded->value();
    if (!uploadedOk) {
        Fail(error ? *error : WebServerError::Create(ErrorType::Unknown));
        co_return;
    }

    // The login recorded and saved.
    auto recorded = RecordLogin(loginMethod, authID);
    if (!recorded) co_return;
    co_await recorded;
    SaveDataLocalAfterLogin();
}

void CloudSyncPopup::LoadProfileFromWeb(LoginMethod loginMethod, const std::string& authID,
                                        const PlayerDataForWeb& playerData) {
    DialogSystem::ShowLoading("");
    LoginWithWebServerData(loginMethod, authID, playerData, [] { SaveDataLocalAfterLogin(); });
}

void CloudSyncPopup::LoginWithWebServerData(LoginMethod loginMethod, const std::string& authID,
                                            const PlayerDataForWeb& playerData,
                                            std::function<void()> onLoaded) {
    StartPath("LoginWithWebServerData",
              LoadingWebServerData(loginMethod, authID, playerData, std::move(onLoaded)));
}

engine::Routine CloudSyncPopup::LoadingWebServerData(LoginMethod loginMethod, std::string authID,
                                                     PlayerDataForWeb playerData,
                                                     std::function<void()> onLoaded) {
    // The server's record as save JSON.
    std::string text;
    try {
        text = WebRecordToSaveJson(playerData).dump(-1, ' ', true);
    } catch (const std::exception& e) {
        Fail("LoginWithWebServerData", std::string("the server's record does not read: ") + e.what());
        co_return;
    }

    // Loaded in place of the current record; one that does not load leaves it in place.
    SaveSystem* save = SaveSystem::Instance();
    if (!save) {
        Fail("LoginWithWebServerData", "there is no save system");
        co_return;
    }
    auto before = SaveSystem::PlayerData();
    auto loaded = engine::Pending<>::Make();
    save->AsyncLoadData(std::move(text), loaded->Resolver(), true);
    co_await loaded;
    auto after = SaveSystem::PlayerData();
    if (!after || after == before) {
        Fail("LoginWithWebServerData", "the server's record could not be loaded");
        co_return;
    }

    // The login recorded.
    auto recorded = RecordLogin(loginMethod, authID);
    if (!recorded) co_return;
    co_await recorded;
    if (onLoaded) onLoaded();
}

void CloudSyncPopup::SaveDataLocalAfterLogin() {
    StartPath("SaveDataLocalAfterLogin", SavingAfterLogin());
}

engine::Routine CloudSyncPopup::SavingAfterLogin() {
    auto saved = SaveLocal();
    co_await saved;
    OnLogined();
}

void CloudSyncPopup::OnLogined() {
    Step("OnLogined", 1, [] { ReportLogin(); });
    Step("OnLogined", 2, [] { ResetForLoginClassContainer::OnReset(); });
    Step("OnLogined", 3, [] {
        if (auto* menu = MainMenuManager::Instance()) menu->GetUserIDFromServer();
    });
    CloseTheLoadingBecauseOfLogin = true;
    Step("OnLogined", 5, [] { AddVersionToHistory(); });
    Step("OnLogined", 6, [] { SaveSystemExtensions::UpgradeOldOwnCarsData(); });
    ReloadScene();
}

// ---- Records and names

engine::Json CloudSyncPopup::WebRecordToSaveJson(const PlayerDataForWeb& playerData) {
    using protocol::web::FieldKind;
    auto textOrNull = [](const std::optional<std::string>& text) {
        return text ? engine::Json(*text) : engine::Json(nullptr);
    };
    // The fields in the protocol's order, then the user id (the reading takes keys in any order).
    engine::Json json = engine::Json::object();
    for (const auto& field : protocol::web::kSyncedFields) {
        const std::string key(field.name);
        switch (field.kind) {
            case FieldKind::Text:
                json[key] = textOrNull(playerData.Text(field.name));
                break;
            case FieldKind::Number:
                json[key] = playerData.Number(field.name);
                break;
            case FieldKind::List:
            case FieldKind::Section:
                json[key] = ReadText(playerData.Text(field.name));
                break;
        }
    }
    json[std::string(protocol::web::record::UserID)] = textOrNull(playerData.UserID);
    return json;
}

std::string CloudSyncPopup::UsableUserName(const std::optional<std::string>& displayName) {
    if (!displayName || displayName->empty()) return ChangeNamePopup::GenerateUsername();
    // Cut between the characters a player sees, and written back from them, so that bytes that were
    // no UTF-8 never reach the save.
    const std::vector<std::string> characters = engine::crypto::Utf::Characters(*displayName);
    if (characters.size() < MinUserNameLength) return ChangeNamePopup::GenerateUsername();
    std::string name;
    for (std::size_t i = 0; i < characters.size() && i < MaxUserNameLength; ++i) name += characters[i];
    return name;
}

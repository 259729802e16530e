#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "UI/Windows/PopupBase.h"
#include "WebServer/PlayerDataForWeb.h"
#include "WebServer/WebServerError.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeLocal.h"

namespace SaveSystemDataArchitecture {
class PlayerData;
}

// The main-menu popup in which the player chooses how to play: as a guest, or signed in through the
// game services, which ties the player record to the web server. The server's record of a returning
// account replaces the local one; a new account's server record is made from the local one. Every
// successful path records the login, saves, resets the per-account managers and loads the scene
// again. Opens by itself while no login is recorded; the settings screen opens it with {true}.
class CloudSyncPopup : public PopupBase<CloudSyncPopup> {
public:
    using LoginMethod = LoginInfo::LoginMethod;

    // The longest user name taken from the game services, and the shortest, in characters.
    static constexpr std::size_t MaxUserNameLength = 16;
    static constexpr std::size_t MinUserNameLength = 4;

    // Authored.
    engine::Ref<engine::GameObject> playGamesLoginButton;
    engine::Ref<engine::GameObject> gameCenterLoginButton;

    // The popup was opened from the settings screen.
    bool clickedCloudSyncButtonFromSettings = false;
    // A sign-in reloaded the scene with the loading indicator up; the next popup hides it.
    static inline engine::RuntimeLocal<bool> CloseTheLoadingBecauseOfLogin{false};

    // The buttons: the click sound, then Login.
    void OnClickGuestLoginButton();
    void OnClickPlayGamesLoginButton();
    void OnClickGameCenterLoginButton();

    void Login(LoginMethod loginMethod);

    // The steps after the game services answered hold no state of the popup: a path that has begun
    // ends even when the popup goes away.

    // Replaces the local record by the server's and finishes the login.
    static void LoadProfileFromWeb(LoginMethod loginMethod, const std::string& authID,
                                   const PlayerDataForWeb& playerData);
    // Rebuilds the player record from the server's and loads it; on success records the login and
    // calls onLoaded. A record that does not load shows "unknownError" and records nothing.
    static void LoginWithWebServerData(LoginMethod loginMethod, const std::string& authID,
                                       const PlayerDataForWeb& playerData, std::function<void()> onLoaded);
    // Forced local save, then OnLogined.
    static void SaveDataLocalAfterLogin();
    // The common end of a game-services sign-in: analytics, the per-account managers, the server
    // user id, and the scene loaded again.
    static void OnLogined();

    // The save JSON of the record the server holds: the keys of the uploaded fields and "UserID",
    // each list and section read from its text (an empty or absent text gives null). Throws when a
    // text is not JSON.
    static engine::Json WebRecordToSaveJson(const PlayerDataForWeb& playerData);
    // The name a signed-in player plays under: a generated one for a display name shorter than
    // MinUserNameLength characters, the first MaxUserNameLength characters of a longer one (cut
    // between characters as the player sees them), otherwise the display name itself.
    static std::string UsableUserName(const std::optional<std::string>& displayName);

    void OnShow(const WindowData& data) override;
    void OnClosedAfterAnimation() override;

    void Awake() override;
    void Start() override;

private:
    void OnGameServicesResult(LoginMethod loginMethod, bool success, const std::optional<std::string>& authID,
                              const std::optional<std::string>& displayName);
    void OnFetchResult(LoginMethod loginMethod, const std::string& authID, const std::string& userName,
                       bool success, std::optional<WebServerError> error,
                       std::optional<PlayerDataForWeb> record);
    // No server record for the account: the local record, under the usable name, becomes it.
    static void CreateProfileOnWeb(LoginMethod loginMethod, const std::string& authID,
                                   const std::string& userName);
    // A fresh record under a generated name, saved, and the scene loaded again.
    static void GuestPath();
};

#pragma once
#include <functional>
#include <optional>
#include <string>

#include "SystemsAndManagers/SaveSystem/SaveSystemPacketForWeb.h"
#include "Utilities/SingletonComponent.h"
#include "WebServer/PlayerDataForWeb.h"
#include "WebServer/PromoReward.h"
#include "WebServer/WebServerError.h"
#include "engine/core/Routine.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/http/HttpClient.h"

// The client of the game's web server for player data and promotions. Every operation is called on
// the main thread, returns at once and calls its callback once on the main thread: success with no
// error, or failure with the error. Nothing is retried. A request ends with this object: a client
// destroyed mid-request never calls back.
class WebServerCommunication : public SingletonComponent<WebServerCommunication> {
public:
    using Callback = std::function<void(bool success, std::optional<WebServerError> error)>;
    using PlayerDataCallback = std::function<void(bool success, std::optional<WebServerError> error,
                                                  std::optional<PlayerDataForWeb> playerData)>;
    using PromoCallback = std::function<void(bool success, std::optional<WebServerError> error,
                                             std::optional<PromoReward> reward)>;

    struct GetService {
        static constexpr const char* SaveSystem = "/SaveSystem.php";
        static constexpr const char* PromoManager = "/PromoManager.php";
    };

    static constexpr const char* SuccessfulKey = "((Successful))";
    static constexpr const char* ErrorKey = "((WebServerError))";
    // Seconds every request may take.
    static constexpr int TimeOut = 30;
    static constexpr const char* BaseUrlSetting = "webServerBaseUrl";
    static constexpr const char* DefaultBaseUrl = "http://127.0.0.1:8080/DUNVEX";

    // The server's base URL, from the setting "webServerBaseUrl", without a trailing "/".
    std::string WebServerURL;
    // Whether finished requests are logged; switched on when the object starts in a development
    // build, and only ever honoured in one.
    static inline engine::RuntimeLocal<bool> Logging{false};
    // The time-out applied to requests; TimeOut unless a test shortens it.
    static inline engine::RuntimeLocal<double> requestTimeOutSeconds{TimeOut};

    WebServerCommunication();

    void Start() override;

    // "SyncPlayerData": posts the packets of the packet object (none: an empty list). The packets are
    // copied before this returns.
    void SyncLocalDataWithDatabase(const std::string& authID, const SaveSystemPacketForWeb* playerData,
                                   Callback callback);
    // "GetData": the stored record of the sign-in id.
    void GetPlayerDataFromDatabase(const std::string& authID, PlayerDataCallback callback);
    // "GetUserID": stores the user id the server gives for the sign-in id and saves at once. An
    // empty user id is a failure and stores nothing. The callback may be empty.
    void GetUserIDAndSetIt(const std::string& authID, Callback callback);
    // "ApplyPromo": redeems a code as typed.
    void ApplyPromo(const std::string& promoID, PromoCallback callback);
    // "CheckPrivatePromo": the promotion the server may hold for this user id.
    void CheckPrivatePromo(const std::string& userID, PromoCallback callback);

    // The error of a finished request, or none when it succeeded: any transport failure, time-out or
    // HTTP error status is NonConnection (its body is never read); a body beginning "((WebServerError))"
    // is the error it names.
    static bool IsErrorOnWebRequest(const engine::http::HttpRequest& request,
                                    std::optional<WebServerError>& error);

private:
    // Reads the text after "((Successful))" and returns what delivers the result; throws when the
    // text is not what the operation expects.
    using OnSuccess = std::function<std::function<void()>(const std::string& rest)>;
    using OnFailure = std::function<void(const WebServerError& error)>;

    void Send(const char* page, engine::http::FormFields form, std::string authIDToMask, OnSuccess onSuccess,
              OnFailure onFailure);
    engine::Routine RequestRoutine(std::string url, engine::http::FormFields form, std::string authIDToMask,
                                   std::function<void(const std::string&)> onSuccess, OnFailure onFailure);
    // One line for a finished request: the URL and the body, the sign-in id masked and the body cut.
    void Log(const engine::http::HttpRequest& request, const std::string& url,
             const std::string& authIDToMask) const;
};

/*
 * Posts events to the web server's pages and reports each outcome through the caller's callback. A
 * public operation builds the form and gives Send a reader for the reply text. Send wraps the
 * reader and starts RequestRoutine, which posts, waits and sorts the reply by its prefix: an error
 * goes to the failure handler, a success has its prefix removed and goes to the reader, and
 * anything else is reported as Unknown. The reader does not report by itself; it returns a
 * function that does, which separates parsing from delivery.
 */
#include "WebServer/WebServerCommunication.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "SystemsAndManagers/SaveSystem/LoginInfo.h"
#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace {

constexpr size_t kLoggedBodyLength = 200;

// A reply that began with the success prefix but did not hold what the operation expects.
struct UnreadableReply : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Searching backwards from position 0 can match only at the start, so the rest of a long body is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The first `length` characters of a UTF-8 text, never cutting a character in two.
std::string Cut(const std::string& text, size_t length) {
    // Counts characters, not bytes, and cuts only where a new one begins. Cutting "éab" to 2 finds
    // the third character at byte 3 and gives "éa...".
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters == length) return text.substr(0, i) + "...";
        ++characters;
    }
    return text;
}

std::string Masked(std::string text, const std::string& authID) {
    // An empty id would match at every position, so the text is returned as it is.
    if (authID.empty()) return text;
    const std::string mask = LoginInfo::MaskID(authID);
    // The search goes on after the inserted mask, so the loop ends even if the mask contained the
    // id.
    for (size_t at = text.find(authID); at != std::string::npos; at = text.find(authID, at + mask.size()))
        text.replace(at, authID.size(), mask);
    return text;
}

}  // namespace

// Trailing slashes are removed because Send appends the page directly to the address: "host//"
// becomes "host".
WebServerCommunication::WebServerCommunication()
    : WebServerURL(engine::Settings::GetString(BaseUrlSetting, DefaultBaseUrl)) {
    while (!WebServerURL.empty() && WebServerURL.back() == '/') WebServerURL.pop_back();
}

void WebServerCommunication::Start() {
    if (engine::Application::isDevelopmentBuild()) Logging = true;
}

// Sets the error exactly when it returns true, so callers may dereference it then. False means
// only that no error was found; RequestRoutine still has to check for the success prefix.
bool WebServerCommunication::IsErrorOnWebRequest(const engine::http::HttpRequest& request,
                                                 std::optional<WebServerError>& error) {
    error.reset();
    // The order matters: the result is read only once the request is known to exist and to be
    // done.
    if (!request || !request.isDone() || !request.result().succeeded || !request.result().errorText.empty()) {
        error = WebServerError::Create(ErrorType::NonConnection);
        return true;
    }
    const std::string& body = request.result().body;
    if (StartsWith(body, ErrorKey)) {
        // The text after the error prefix tells Create which error the server meant.
        error = WebServerError::Create(body.substr(std::char_traits<char>::length(ErrorKey)));
        return true;
    }
    return false;
}

void WebServerCommunication::Log(const engine::http::HttpRequest& request, const std::string& url,
                                 const std::string& authIDToMask) const {
    // A status of 0 counts as no answer, and a fixed text is logged in place of the body.
    const bool answered = request.isDone() && request.result().status != 0;
    // Masking comes before cutting; the other way round, an id split by the cut would no longer
    // match and its first part would be logged.
    const std::string response = answered
                                     ? Cut(Masked(request.result().body, authIDToMask), kLoggedBodyLength)
                                     : "<<<Internal Error>>>";
    engine::Log::Info("<color=red>URL :</color> " + url + "\n<color=red>Response :</color> " + response);
}

// The parameters are taken by value because the routine goes on after the caller has returned, and
// references could outlive what they point to.
engine::Routine WebServerCommunication::RequestRoutine(std::string url, engine::http::FormFields form,
                                                       std::string authIDToMask,
                                                       std::function<void(const std::string&)> onSuccess,
                                                       OnFailure onFailure) {
    engine::http::HttpRequest request = engine::http::HttpClient::PostForm(url, form, requestTimeOutSeconds);
    co_await request;
    if (Logging && engine::Application::isDevelopmentBuild()) Log(request, url, authIDToMask);

    std::optional<WebServerError> error;
    if (IsErrorOnWebRequest(request, error)) {
        onFailure(*error);
        co_return;
    }
    const std::string& body = request.result().body;
    // A body with neither prefix, such as an HTML page from a proxy, ends here as Unknown.
    if (!StartsWith(body, SuccessfulKey)) {
        onFailure(WebServerError::Create(ErrorType::Unknown));
        co_return;
    }
    onSuccess(body.substr(std::char_traits<char>::length(SuccessfulKey)));
}

// The failure handler is copied into the wrapper and also moved into the routine, since either one
// may have to report: the routine for a failed request, the wrapper for an unreadable success.
void WebServerCommunication::Send(const char* page, engine::http::FormFields form, std::string authIDToMask,
                                  OnSuccess onSuccess, OnFailure onFailure) {
    // A success whose text does not read as the expected record is reported as Unknown; the
    // callback itself runs outside that test, so it is called once even when it throws.
    auto guarded = [onSuccess = std::move(onSuccess), onFailure](const std::string& rest) {
        std::function<void()> deliver;
        try {
            deliver = onSuccess(rest);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("[WebServerCommunication] Unreadable reply: ") + e.what());
            onFailure(WebServerError::Create(ErrorType::Unknown));
            return;
        }
        // The reader may return an empty function, in which case nothing is delivered.
        if (deliver) deliver();
    };
    StartRoutine(RequestRoutine(WebServerURL + page, std::move(form), std::move(authIDToMask),
                                std::move(guarded), std::move(onFailure)));
}

// A null playerData, or one without packets, is sent as an empty list.
void WebServerCommunication::SyncLocalDataWithDatabase(const std::string& authID,
                                                       const SaveSystemPacketForWeb* playerData,
                                                       Callback callback) {
    auto report = [callback](bool success, std::optional<WebServerError> error) {
        if (callback) callback(success, std::move(error));
    };
    std::string packets;
    // Works on a copy of the packets. If turning them into JSON fails, the callback runs with
    // Unknown before this method returns and no request is sent.
    try {
        std::vector<SaveSystemPacketForWeb::Packet> copy;
        if (playerData && playerData->packets) copy = *playerData->packets;
        // Writes compact JSON with non-ASCII characters escaped, so the form field holds plain
        // ASCII.
        packets = SaveSystemPacketForWeb::PacketsToJson(copy).dump(-1, ' ', true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("WSC_SyncLocalDataWithDatabase: ") + e.what());
        report(false, WebServerError::Create(ErrorType::Unknown));
        return;
    }
    Send(
        GetService::SaveSystem,
        {{"Event", "SyncPlayerData"}, {"authID", authID}, {"packets", std::move(packets)}}, authID,
        [report](const std::string&) -> std::function<void()> {
            // Any text after the success prefix is ignored; the prefix alone confirms the upload.
            return [report] { report(true, std::nullopt); };
        },
        [report](const WebServerError& error) { report(false, error); });
}

void WebServerCommunication::GetPlayerDataFromDatabase(const std::string& authID,
                                                       PlayerDataCallback callback) {
    auto report = [callback](bool success, std::optional<WebServerError> error,
                             std::optional<PlayerDataForWeb> data) {
        if (callback) callback(success, std::move(error), std::move(data));
    };
    Send(
        GetService::SaveSystem, {{"Event", "GetData"}, {"authID", authID}}, authID,
        [report](const std::string& rest) -> std::function<void()> {
            // Parsing happens here, inside Send's try block, so bad JSON or a wrong field kind
            // becomes an Unknown error. The shared pointer lets the returned function carry the
            // record without copying it each time the function is copied.
            auto record =
                std::make_shared<PlayerDataForWeb>(PlayerDataForWeb::FromJson(engine::Json::parse(rest)));
            return [report, record] { report(true, std::nullopt, *record); };
        },
        [report](const WebServerError& error) { report(false, error, std::nullopt); });
}

// Asks the server for the user id of this sign-in id, stores it in the local player record and
// saves that before reporting success.
void WebServerCommunication::GetUserIDAndSetIt(const std::string& authID, Callback callback) {
    auto report = [callback](bool success, std::optional<WebServerError> error) {
        if (callback) callback(success, std::move(error));
    };
    Send(
        GetService::SaveSystem, {{"Event", "GetUserID"}, {"authID", authID}}, authID,
        [report](const std::string& rest) -> std::function<void()> {
            // Both checks throw before anything is changed, so a reply that cannot be used leaves
            // the player record as it was.
            if (rest.empty()) throw UnreadableReply("the server gave an empty user id");
            auto playerData = SaveSystem::PlayerData();
            if (!playerData) throw UnreadableReply("there is no player record to store the user id in");
            return [report, playerData, rest] {
                playerData->SetUserID(rest);
                // A failed save is logged but still reported as success, because the id is already
                // set in the record in memory.
                try {
                    SaveSystem::SaveLocal(true);
                } catch (const std::exception& e) {
                    engine::Log::Error(std::string("[WebServerCommunication] [GetUserIDAndSetIt] ") +
                                       e.what());
                }
                report(true, std::nullopt);
            };
        },
        [report](const WebServerError& error) { report(false, error); });
}

void WebServerCommunication::ApplyPromo(const std::string& promoID, PromoCallback callback) {
    auto report = [callback](bool success, std::optional<WebServerError> error,
                             std::optional<PromoReward> reward) {
        if (callback) callback(success, std::move(error), std::move(reward));
    };
    // The empty authID turns masking off, as this form carries no sign-in id.
    Send(
        GetService::PromoManager,
        {{"Event", "ApplyPromo"}, {"promoID", promoID}, {"gameVersion", engine::Application::version()}}, "",
        [report](const std::string& rest) -> std::function<void()> {
            auto reward = PromoReward::FromJson(engine::Json::parse(rest));
            return [report, reward] { report(true, std::nullopt, reward); };
        },
        [report](const WebServerError& error) { report(false, error, std::nullopt); });
}

// Differs from ApplyPromo in sending the user id instead of a promo id; the reply is read as a
// reward in the same way.
void WebServerCommunication::CheckPrivatePromo(const std::string& userID, PromoCallback callback) {
    auto report = [callback](bool success, std::optional<WebServerError> error,
                             std::optional<PromoReward> reward) {
        if (callback) callback(success, std::move(error), std::move(reward));
    };
    Send(
        GetService::PromoManager,
        {{"Event", "CheckPrivatePromo"}, {"userID", userID}, {"gameVersion", engine::Application::version()}},
        "",
        [report](const std::string& rest) -> std::function<void()> {
            auto reward = PromoReward::FromJson(engine::Json::parse(rest));
            return [report, reward] { report(true, std::nullopt, reward); };
        },
        [report](const WebServerError& error) { report(false, error, std::nullopt); });
}

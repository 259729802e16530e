#include "WebServer/WebServerCommunication.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "SystemsAndManagers/SaveSystem/PlayerData.h"
#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "protocol/web/LogText.h"
#include "protocol/web/Packets.h"

namespace {

namespace wire = protocol::web;

// A reply that began with the success prefix but did not hold what the operation expects.
struct UnreadableReply : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.starts_with(prefix);
}

std::string Field(std::string_view name) {
    return std::string(name);
}

}  // namespace

std::string WebServerCommunication::DefaultBaseUrl() {
    return "http://127.0.0.1:8080" + std::string(wire::kBasePath);
}

WebServerCommunication::WebServerCommunication()
    : WebServerURL(engine::Settings::GetString(BaseUrlSetting, DefaultBaseUrl())) {
    while (!WebServerURL.empty() && WebServerURL.back() == '/') WebServerURL.pop_back();
}

void WebServerCommunication::Start() {
    if (engine::Application::isDevelopmentBuild()) Logging = true;
}

bool WebServerCommunication::IsErrorOnWebRequest(const engine::http::HttpRequest& request,
                                                 std::optional<WebServerError>& error) {
    error.reset();
    if (!request || !request.isDone() || !request.result().succeeded || !request.result().errorText.empty()) {
        error = WebServerError::Create(ErrorType::NonConnection);
        return true;
    }
    const std::string& body = request.result().body;
    if (StartsWith(body, ErrorKey)) {
        error = WebServerError::Create(body.substr(ErrorKey.size()));
        return true;
    }
    return false;
}

void WebServerCommunication::Log(const engine::http::HttpRequest& request, const std::string& url,
                                 const std::string& authIDToMask) const {
    const bool answered = request.isDone() && request.result().status != 0;
    std::vector<std::string> ids;
    if (!authIDToMask.empty()) ids.push_back(authIDToMask);
    const std::string response = answered
                                     ? wire::CutForLog(wire::MaskIds(request.result().body, std::move(ids)))
                                     : "<<<Internal Error>>>";
    engine::Log::Info("<color=red>URL :</color> " + url + "\n<color=red>Response :</color> " + response);
}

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
    if (!StartsWith(body, SuccessfulKey)) {
        onFailure(WebServerError::Create(ErrorType::Unknown));
        co_return;
    }
    onSuccess(body.substr(SuccessfulKey.size()));
}

void WebServerCommunication::Send(std::string_view page, engine::http::FormFields form,
                                  std::string authIDToMask, OnSuccess onSuccess, OnFailure onFailure) {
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
        if (deliver) deliver();
    };
    StartRoutine(RequestRoutine(WebServerURL + std::string(page), std::move(form), std::move(authIDToMask),
                                std::move(guarded), std::move(onFailure)));
}

void WebServerCommunication::SyncLocalDataWithDatabase(const std::string& authID,
                                                       const SaveSystemPacketForWeb* playerData,
                                                       Callback callback) {
    auto report = [callback](bool success, std::optional<WebServerError> error) {
        if (callback) callback(success, std::move(error));
    };
    std::string packets;
    try {
        std::vector<SaveSystemPacketForWeb::Packet> copy;
        if (playerData && playerData->packets) copy = *playerData->packets;
        packets = wire::WritePackets(copy);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("WSC_SyncLocalDataWithDatabase: ") + e.what());
        report(false, WebServerError::Create(ErrorType::Unknown));
        return;
    }
    Send(
        GetService::SaveSystem,
        {{Field(wire::form::Event), Field(wire::events::SyncPlayerData)},
         {Field(wire::form::AuthID), authID},
         {Field(wire::form::Packets), std::move(packets)}},
        authID,
        [report](const std::string&) -> std::function<void()> {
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
        GetService::SaveSystem,
        {{Field(wire::form::Event), Field(wire::events::GetData)}, {Field(wire::form::AuthID), authID}},
        authID,
        [report](const std::string& rest) -> std::function<void()> {
            auto record =
                std::make_shared<PlayerDataForWeb>(PlayerDataForWeb::FromJson(engine::Json::parse(rest)));
            return [report, record] { report(true, std::nullopt, *record); };
        },
        [report](const WebServerError& error) { report(false, error, std::nullopt); });
}

std::shared_ptr<engine::Pending<WebServerCommunication::Reply>>
WebServerCommunication::SyncLocalDataWithDatabase(const std::string& authID,
                                                  const SaveSystemPacketForWeb* playerData) {
    auto reply = engine::Pending<Reply>::Make();
    SyncLocalDataWithDatabase(authID, playerData, reply->Resolver());
    return reply;
}

std::shared_ptr<engine::Pending<WebServerCommunication::PlayerDataReply>>
WebServerCommunication::GetPlayerDataFromDatabase(const std::string& authID) {
    auto reply = engine::Pending<PlayerDataReply>::Make();
    GetPlayerDataFromDatabase(authID, reply->Resolver());
    return reply;
}

void WebServerCommunication::GetUserIDAndSetIt(const std::string& authID, Callback callback) {
    auto report = [callback](bool success, std::optional<WebServerError> error) {
        if (callback) callback(success, std::move(error));
    };
    Send(
        GetService::SaveSystem,
        {{Field(wire::form::Event), Field(wire::events::GetUserID)}, {Field(wire::form::AuthID), authID}},
        authID,
        [report](const std::string& rest) -> std::function<void()> {
            if (rest.empty()) throw UnreadableReply("the server gave an empty user id");
            auto playerData = SaveSystem::PlayerData();
            if (!playerData) throw UnreadableReply("there is no player record to store the user id in");
            return [report, playerData, rest] {
                playerData->SetUserID(rest);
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
    Send(
        GetService::PromoManager,
        {{Field(wire::form::Event), Field(wire::events::ApplyPromo)},
         {Field(wire::form::PromoID), promoID},
         {Field(wire::form::GameVersion), engine::Application::version()}},
        "",
        [report](const std::string& rest) -> std::function<void()> {
            auto reward = PromoReward::FromJson(engine::Json::parse(rest));
            return [report, reward] { report(true, std::nullopt, reward); };
        },
        [report](const WebServerError& error) { report(false, error, std::nullopt); });
}

void WebServerCommunication::CheckPrivatePromo(const std::string& userID, PromoCallback callback) {
    auto report = [callback](bool success, std::optional<WebServerError> error,
                             std::optional<PromoReward> reward) {
        if (callback) callback(success, std::move(error), std::move(reward));
    };
    Send(
        GetService::PromoManager,
        {{Field(wire::form::Event), Field(wire::events::CheckPrivatePromo)},
         {Field(wire::form::UserID), userID},
         {Field(wire::form::GameVersion), engine::Application::version()}},
        "",
        [report](const std::string& rest) -> std::function<void()> {
            auto reward = PromoReward::FromJson(engine::Json::parse(rest));
            return [report, reward] { report(true, std::nullopt, reward); };
        },
        [report](const WebServerError& error) { report(false, error, std::nullopt); });
}

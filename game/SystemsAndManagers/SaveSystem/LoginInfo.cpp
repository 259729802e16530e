/*
 * Records which sign-in method and id are in use and converts that record to and from JSON. Each
 * login method and ResetLogin end in Record, which sets method, id and the save system's logined
 * flag under one lock. FromJson fills a separate LoginInfo and touches neither the lock nor that
 * flag.
 */
#include "SystemsAndManagers/SaveSystem/LoginInfo.h"

#include <mutex>
#include <stdexcept>

#include "SystemsAndManagers/SaveSystem/SaveSystem.h"
#include "protocol/web/LogText.h"

void LoginInfo::Record(LoginMethod method, const std::string& id, bool isLogined) {
    // Under the save lock, so that a save on a worker never sees half a login.
    std::lock_guard lock(SaveSystem::lockObject());
    loginMethod = method;
    authID = id;
    // Without a SaveSystem instance the method and id are still kept; only the flag is skipped.
    if (SaveSystem* saveSystem = SaveSystem::Instance()) saveSystem->logined = isLogined;
}

void LoginInfo::PlayGamesLogin(const std::string& id) {
    Record(LoginMethod::PlayGames, id, true);
}

void LoginInfo::GameCenterLogin(const std::string& id) {
    Record(LoginMethod::GameCenter, id, true);
}

void LoginInfo::GuestLogin() {
    Record(LoginMethod::Guest, "", true);
}

void LoginInfo::AsyncPlayGamesLogin(const std::string& id, const std::function<void()>& onComplete) {
    PlayGamesLogin(id);
    // Runs on the calling thread before this method returns, after Record has released its own
    // lock. The test is needed because calling an empty std::function throws.
    if (onComplete) onComplete();
}

void LoginInfo::AsyncGameCenterLogin(const std::string& id, const std::function<void()>& onComplete) {
    GameCenterLogin(id);
    if (onComplete) onComplete();
}

void LoginInfo::AsyncGuestLogin(const std::function<void()>& onComplete) {
    GuestLogin();
    if (onComplete) onComplete();
}

void LoginInfo::ResetLogin() {
    Record(LoginMethod::None, "", false);
}

engine::Json LoginInfo::ToJson() const {
    engine::Json json = engine::Json::object();
    // Saved as a number, so renumbering the enum would change the meaning of records already
    // written.
    json["loginMethod"] = static_cast<int>(loginMethod);
    json["authID"] = authID;
    return json;
}

LoginInfo LoginInfo::FromJson(const engine::Json& json) {
    // Messages never quote the text: it may hold a sign-in id.
    if (!json.is_object()) throw std::runtime_error("The login text holds no login record");
    // A missing or null field leaves the default of a new LoginInfo in place.
    LoginInfo info;
    if (auto method = json.find("loginMethod"); method != json.end() && !method->is_null()) {
        if (method->is_number_integer()) {
            const auto number = method->get<long long>();
            // The limit is fixed, so a login method numbered 4 or higher would be rejected until
            // it is raised.
            if (number < 0 || number > 3) throw std::runtime_error("Unknown login method " + method->dump());
            info.loginMethod = static_cast<LoginMethod>(number);
        } else if (method->is_string()) {
            bool found = false;
            // Names must match exactly, including case.
            for (const auto& entry : EnumTraits<LoginMethod>::entries)
                if (entry.name == method->get_ref<const std::string&>()) {
                    info.loginMethod = entry.value;
                    found = true;
                }
            if (!found) throw std::runtime_error("Unknown login method " + method->dump());
        } else {
            throw std::runtime_error("Unknown login method " + method->dump());
        }
    }
    if (auto id = json.find("authID"); id != json.end() && !id->is_null()) {
        if (!id->is_string()) throw std::runtime_error("The login id is not a text");
        info.authID = id->get<std::string>();
    }
    return info;
}

std::string LoginInfo::MethodName(LoginMethod method) {
    // A value without a name falls back to its number, so 7 would give "7".
    if (auto name = EnumName(method)) return std::string(*name);
    return std::to_string(static_cast<int>(method));
}

std::string LoginInfo::MaskID(const std::string& id) {
    return protocol::web::MaskId(id);
}

#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "Utilities/SingletonComponent.h"

// The game's one door to analytics: starts the app-services backend and the engine's analytics,
// normalises event names and sends every event to both. Events may be sent from any thread.
class PluginCenter : public SingletonComponent<PluginCenter> {
public:
    // The backend started and takes events / the backend failed to start. Written once per run,
    // by the start-up continuation on a worker thread.
    bool isInitializedServices() const { return state_->initialized.load(); }
    bool isServicesInitializedWithError() const { return state_->withError.load(); }

    // Sends an event with at most one parameter (sent only when its key and value are both set).
    // Never fails to its caller.
    void SendEvent(const std::string& eventString,
                   const std::pair<std::string, std::string>& paramToSend = {});
    // SendEvent through the hub of the scene; nothing when there is none.
    static void Send(const std::string& eventString,
                     const std::pair<std::string, std::string>& paramToSend = {});

    // The user and login method last given to the backend.
    std::string loginedUser;
    int loginedMethod = 0;

    // Tells the backend who the player is: the sign-up method property gets the method's name
    // ("None", "PlayGames", "GameCenter", "Guest") and the analytics and crash-report user ids get the
    // user name. Nothing for an empty name or the pair reported last; a login before the backend
    // has started is remembered but never sent. loginMethod is a LoginInfo::LoginMethod.
    template <typename LoginMethod, typename = std::enable_if_t<std::is_enum_v<LoginMethod>>>
    void UserLogin(const std::string& username, LoginMethod loginMethod) {
        UserLoginWithMethodNumber(username, static_cast<int>(loginMethod));
    }
    void UserLoginWithMethodNumber(const std::string& username, int loginMethod);
    static std::string LoginMethodName(int loginMethod);

    // Starts the backend's dependency check; runs when the object starts.
    void InitializeServices();
    // Switches the engine's analytics and its device statistics on.
    void InitializeEngineAnalytics();

    // The name as it is sent: blanks become "_" and the Turkish letters their plain Latin ones;
    // empty when it is shorter than two characters (code points) before or after that.
    static std::string NormalizeEventName(const std::string& eventString);

    void Start() override;

private:
    struct State {
        std::atomic<bool> initialized{false};
        std::atomic<bool> withError{false};
        std::mutex bufferMutex;
        // The one reusable parameter set of the engine's analytics call.
        std::map<std::string, std::string> eventParamBuffer;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

/*
 * Starts two analytics systems and forwards named events to both. The backend starts
 * asynchronously: its continuation records the outcome in the shared State, and the event and
 * login methods read that before they call the backend, while the engine's analytics is asked for
 * its own enabled switch. Event names go through NormalizeEventName first, and an unusable name
 * drops the event. Standard exceptions from starting or sending are caught here, so they do not
 * reach the game code.
 */
#include "Native/PluginCenter.h"

#include <array>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsBackend.h"

namespace {
using engine::services::Analytics;
using engine::services::AnalyticsBackend;

// Length in code points: a character outside the basic plane counts once.
size_t TextLength(const std::string& s) {
    // UTF-8 continuation bytes begin with the bits 10 and are not counted, so "şa" is three bytes
    // long but counts as two.
    size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::string PluginCenter::NormalizeEventName(const std::string& eventString) {
    if (TextLength(eventString) < 2) return {};
    static const std::array<std::pair<const char*, const char*>, 13> replacements{{
        {" ", "_"},
        {"ş", "s"},
        {"Ş", "S"},
        {"ç", "c"},
        {"Ç", "C"},
        {"ğ", "g"},
        {"Ğ", "G"},
        {"ı", "i"},
        {"İ", "I"},
        {"ö", "o"},
        {"Ö", "O"},
        {"ü", "u"},
        {"Ü", "U"},
    }};
    // The Turkish letters take two bytes each in UTF-8, so the loop replaces byte sequences as
    // strings and the name may become shorter.
    std::string name = eventString;
    for (auto [from, to] : replacements) {
        const std::string f = from;
        // Every replacement is one byte long, so the search can go on right behind it: "a b c"
        // becomes "a_b_c".
        for (size_t at = name.find(f); at != std::string::npos; at = name.find(f, at + 1))
            name.replace(at, f.size(), to);
    }
    return TextLength(name) < 2 ? std::string() : name;
}

void PluginCenter::Start() {
    // Catches its own standard exceptions, so the engine's analytics below is switched on even
    // when the backend fails to start.
    InitializeServices();
    try {
        Analytics::SetEnabled(true);
        Analytics::SetDeviceStatsEnabled(true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PluginCenter.Start engine analytics: ") + e.what());
    }
}

void PluginCenter::InitializeServices() {
    try {
        // The continuation holds its own share of the state, so the flags stay valid even if this
        // object is destroyed before the check ends.
        auto state = state_;
        AnalyticsBackend::CheckAndFixDependenciesAsync([state](AnalyticsBackend::DependencyStatus status) {
            if (status != AnalyticsBackend::DependencyStatus::Available) {
                engine::Log::Error("Could not resolve all app-services dependencies: " +
                                   AnalyticsBackend::StatusName(status));
                state->initialized = false;
                state->withError = true;
                return;
            }
            AnalyticsBackend::SetCrashCollectionEnabled(true);
            AnalyticsBackend::SetAnalyticsCollectionEnabled(true);
            AnalyticsBackend::SetSessionTimeoutSeconds(30 * 60);
            state->withError = false;
            // Set last, so a thread that sees it true also finds withError cleared and the
            // collection settings made.
            state->initialized = true;
        });
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PluginCenter.InitializeServices: ") + e.what());
    }
}

void PluginCenter::Send(const std::string& eventString,
                        const std::pair<std::string, std::string>& paramToSend) {
    if (PluginCenter* hub = Instance()) hub->SendEvent(eventString, paramToSend);
}

void PluginCenter::InitializeEngineAnalytics() {
    Analytics::SetEnabled(true);
    Analytics::SetDeviceStatsEnabled(true);
}

void PluginCenter::SendEvent(const std::string& eventString,
                             const std::pair<std::string, std::string>& paramToSend) {
    try {
        if (engine::Application::isEditor()) return;
        const std::string name = NormalizeEventName(eventString);
        if (name.empty()) return;
        const auto state = state_;
        // A key without a value, or a value without a key, takes the other branch and the event
        // goes out without a parameter.
        if (!paramToSend.first.empty() && !paramToSend.second.empty()) {
            // Held over the whole send, because all threads share the one buffer and CustomEvent
            // reads it after it was filled.
            std::lock_guard lock(state->bufferMutex);
            state->eventParamBuffer.clear();
            state->eventParamBuffer[paramToSend.first] = paramToSend.second;
            if (state->initialized) {
                // An exception from one system is dropped at its own call, so the other system
                // still gets the event.
                try {
                    AnalyticsBackend::LogEvent(name, paramToSend.first, paramToSend.second);
                } catch (const std::exception&) {
                }
            }
            if (Analytics::enabled()) {
                try {
                    Analytics::CustomEvent(name, state->eventParamBuffer);
                } catch (const std::exception&) {
                }
            }
        } else {
            // No lock here, as an event without a parameter does not touch the shared buffer.
            if (state->initialized) {
                try {
                    AnalyticsBackend::LogEvent(name);
                } catch (const std::exception&) {
                }
            }
            if (Analytics::enabled()) {
                try {
                    Analytics::CustomEvent(name);
                } catch (const std::exception&) {
                }
            }
        }
        // Also written when neither system was ready, so this line alone does not prove that the
        // event was sent.
        engine::Log::Info("PluginCenter.SendEvent: " + name);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SendEvent: ") + e.what());
    }
}

std::string PluginCenter::LoginMethodName(int loginMethod) {
    switch (loginMethod) {
        case 0:
            return "None";
        case 1:
            return "PlayGames";
        case 2:
            return "GameCenter";
        case 3:
            return "Guest";
    }
    // A number without a name is passed on as digits, so 7 gives "7".
    return std::to_string(loginMethod);
}

void PluginCenter::UserLoginWithMethodNumber(const std::string& username, int loginMethod) {
    if (engine::Application::isEditor() || username.empty()) return;
    if (username == loginedUser && loginMethod == loginedMethod) return;
    loginedUser = username;
    loginedMethod = loginMethod;
    if (!isInitializedServices()) return;
    AnalyticsBackend::SetUserProperty("sign_up_method", LoginMethodName(loginMethod));
    AnalyticsBackend::SetUserId(username);
    AnalyticsBackend::SetCrashUserId(username);
}

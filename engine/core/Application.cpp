/*
 * Holds application-wide state in a Runtime facility: data and content paths, the quit flag, the
 * frame rate target and the URLs asked for. AddTo settles the paths when the facility is created,
 * and the setters can replace them later. The Raise functions pass focus, pause and quit events on
 * to the active components through World.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

#ifndef CURBSIDE_CONTENT_DIR
#define CURBSIDE_CONTENT_DIR "content"
#endif
#ifndef CURBSIDE_VERSION
#define CURBSIDE_VERSION "0.0.0"
#endif

namespace engine {
namespace {
struct ApplicationState : Facility {
    std::filesystem::path dataPath;
    std::filesystem::path contentPath;
    bool quit = false;
    int targetFrameRate = -1;
    std::vector<std::string> urls;
#ifdef CURBSIDE_DEVELOPMENT_BUILD
    bool development = true;
#else
    bool development = false;
#endif
};
ApplicationState& S() {
    return Runtime::Current().Get<ApplicationState>();
}

std::filesystem::path DefaultDataPath() {
    // The first variable that is set and not empty wins, so an empty one counts as unset. With
    // only HOME=/home/u the result is /home/u/.local/share/curbside; with none of them, a folder
    // under the working directory.
    if (const char* env = std::getenv("CURBSIDE_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "curbside";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/curbside";
    return std::filesystem::current_path() / "curbside-data";
}

std::filesystem::path DefaultContentPath() {
    // The environment overrides the path compiled in.
    if (const char* env = std::getenv("CURBSIDE_CONTENT_DIR"); env && *env) return env;
    return CURBSIDE_CONTENT_DIR;
}
}  // namespace

void Application::AddTo(Runtime& runtime) {
    auto& s = runtime.Add<ApplicationState>();
    const auto& options = runtime.options();
    // A path in the runtime's options comes first; the environment is read only when that option
    // is empty.
    s.dataPath = options.dataPath.empty() ? DefaultDataPath() : options.dataPath;
    s.contentPath = options.contentPath.empty() ? DefaultContentPath() : options.contentPath;
}

std::filesystem::path Application::persistentDataPath() {
    auto& s = S();
    // The error code keeps a failed creation from throwing; the path is returned either way, so a
    // caller learns of the failure when it uses the folder.
    std::error_code ec;
    std::filesystem::create_directories(s.dataPath, ec);
    return s.dataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    // Creates nothing on disk; the folder is made by the next persistentDataPath call.
    S().dataPath = path;
}

std::filesystem::path Application::contentPath() {
    return S().contentPath;
}

void Application::SetContentPath(const std::filesystem::path& path) {
    S().contentPath = path;
}

std::string Application::identifier() {
    return Settings::GetString("applicationIdentifier", "com.curbside.game");
}

std::string Application::version() {
    return CURBSIDE_VERSION;
}

bool Application::isDevelopmentBuild() {
    return S().development;
}
void Application::SetDevelopmentBuild(bool value) {
    S().development = value;
}

int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}

void Application::Quit() {
    Log::Info("Application.Quit");
    // Only raises the flag that quitRequested reports; the OnApplicationQuit callbacks come from
    // RaiseQuit.
    S().quit = true;
}

bool Application::quitRequested() {
    return S().quit;
}

void Application::OpenURL(const std::string& url) {
    Log::Info("Application.OpenURL: " + url);
    // No browser is started here: the URL is logged and kept, repeats included, for openedUrls.
    S().urls.push_back(url);
}

const std::vector<std::string>& Application::openedUrls() {
    return S().urls;
}

void Application::RaiseFocus(bool hasFocus) {
    World::ForEachActive([&](Component& c) {
        World::SafeCall(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); });
    });
}

void Application::RaisePause(bool paused) {
    World::ForEachActive([&](Component& c) {
        World::SafeCall(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void Application::RaiseQuit() {
    World::ForEachActive(
        [](Component& c) { World::SafeCall(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

}  // namespace engine

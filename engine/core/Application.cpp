#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Log.h"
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
struct State {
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
State& S() {
    static State s;
    return s;
}
}  // namespace

std::filesystem::path Application::persistentDataPath() {
    auto& s = S();
    if (s.dataPath.empty()) {
        if (const char* env = std::getenv("CURBSIDE_DATA_DIR"); env && *env)
            s.dataPath = env;
        else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            s.dataPath = std::filesystem::path(xdg) / "curbside";
        else if (const char* home = std::getenv("HOME"); home && *home)
            s.dataPath = std::filesystem::path(home) / ".local/share/curbside";
        else
            s.dataPath = std::filesystem::current_path() / "curbside-data";
    }
    std::error_code ec;
    std::filesystem::create_directories(s.dataPath, ec);
    return s.dataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    S().dataPath = path;
}

std::filesystem::path Application::contentPath() {
    auto& s = S();
    if (s.contentPath.empty()) {
        if (const char* env = std::getenv("CURBSIDE_CONTENT_DIR"); env && *env)
            s.contentPath = env;
        else
            s.contentPath = CURBSIDE_CONTENT_DIR;
    }
    return s.contentPath;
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
    S().quit = true;
}

bool Application::quitRequested() {
    return S().quit;
}

void Application::OpenURL(const std::string& url) {
    Log::Info("Application.OpenURL: " + url);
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

void Application::Reset() {
    auto& s = S();
    s.quit = false;
    s.urls.clear();
    s.targetFrameRate = -1;
#ifdef CURBSIDE_DEVELOPMENT_BUILD
    s.development = true;
#else
    s.development = false;
#endif
}

}  // namespace engine

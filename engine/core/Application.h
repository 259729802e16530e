#pragma once
// The running application: data folder, identity, quitting, URL opening and focus/pause/quit events.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Runtime;

class Application {
public:
    // --data-dir, else $CURBSIDE_DATA_DIR, else $XDG_DATA_HOME/curbside, else ~/.local/share/curbside.
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
    // The authored content folder (content/ of the source tree, or $CURBSIDE_CONTENT_DIR).
    static std::filesystem::path contentPath();
    static void SetContentPath(const std::filesystem::path& path);

    static std::string identifier();
    static std::string version();
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool value);
    static bool isEditor() { return false; }
    static bool isHeadless() { return true; }
    static std::string platform() { return "Linux"; }

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Asks the frame loop to stop after this frame.
    static void Quit();
    static bool quitRequested();
    // Opens an address in the desktop's browser; every request is recorded.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();

    // Delivered to every active component.
    static void RaiseFocus(bool hasFocus);
    static void RaisePause(bool paused);
    static void RaiseQuit();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine

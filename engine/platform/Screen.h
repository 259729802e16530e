#pragma once
// The screen: size in pixels, resolution changes and the sleep time-out.

namespace engine {

class Runtime;

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen);
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
    static float dpi() { return 160.0f; }
    // Sets the size the headless screen reports (tests, the --screen option).
    static void SetSize(int width, int height);
    static void AddTo(Runtime& runtime);
};

}  // namespace engine

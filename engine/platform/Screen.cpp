/*
 * Holds the screen's size, mode and sleep time-out as plain values in the current Runtime; setters
 * store what they are given, unchecked, and getters return it. SetSize leaves the full-screen flag
 * as it was, whereas SetResolution replaces it along with the size.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct ScreenState : Facility {
    int width = 1920, height = 1080;
    bool fullScreen = true;
    int sleep = Screen::SystemSetting;
};
ScreenState& S() {
    return Runtime::Current().Get<ScreenState>();
}
}  // namespace

void Screen::AddTo(Runtime& runtime) {
    runtime.Add<ScreenState>();
}

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
bool Screen::fullScreen() {
    return S().fullScreen;
}
void Screen::SetResolution(int w, int h, bool fs) {
    S().width = w;
    S().height = h;
    S().fullScreen = fs;
}
int Screen::sleepTimeout() {
    return S().sleep;
}
void Screen::SetSleepTimeout(int value) {
    S().sleep = value;
}
void Screen::SetSize(int w, int h) {
    S().width = w;
    S().height = h;
}

}  // namespace engine

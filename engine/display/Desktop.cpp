/*
 * Opens the window and the sound output as one runtime facility and keeps the sound updated each
 * late frame.
 */
#include "engine/display/Desktop.h"

namespace engine::display {

Desktop& Desktop::AddTo(Runtime& runtime, const Options& options) {
    Desktop& desktop = runtime.Add<Desktop>();
    if (options.window) desktop.display_ = Display::Open(options.display);
    if (options.sound) desktop.sound_ = SoundOutput::Open();
    // After the audio sources have advanced for the frame.
    runtime.AddStep(LoopPhase::LateFrame, "sound output", [] {
        // Looked up anew on each run rather than captured, so the step does nothing once ShutDown
        // has dropped the sound.
        if (auto* d = Current(); d && d->sound_) d->sound_->Update();
    });
    return desktop;
}

Desktop* Desktop::Current() {
    return Runtime::Exists() ? Runtime::Current().Find<Desktop>() : nullptr;
}

void Desktop::ShutDown() {
    sound_.reset();
    display_.reset();
}

}  // namespace engine::display

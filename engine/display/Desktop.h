#pragma once
// The desktop front end of a run: its window and its sound output, a facility the run's runtime
// owns. Either may be missing (no display, no sound device): the run then stays headless or
// silent. The runtime's late-frame steps mirror the sources on the sound device; the window's
// input and drawing are driven by the program's frame loop around each frame.
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/display/Display.h"
#include "engine/display/SoundOutput.h"

namespace engine::display {

class Desktop : public Facility {
public:
    struct Options {
        bool window = true;
        bool sound = true;
        Display::Options display;
    };

    // Opens what the options ask for and what the machine has, into the runtime.
    static Desktop& AddTo(Runtime& runtime, const Options& options);
    // The current runtime's front end; none when it has none.
    static Desktop* Current();

    Display* display() const { return display_.get(); }
    SoundOutput* sound() const { return sound_.get(); }

    void ShutDown() override;

private:
    std::unique_ptr<Display> display_;
    std::unique_ptr<SoundOutput> sound_;
};

}  // namespace engine::display

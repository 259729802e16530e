#pragma once
// The engine put together: a runtime with every facility of every engine folder, in the engine's
// written order, and the steps each loop phase runs. main() makes one for the game, and every
// TestWorld makes one for its test.
#include "engine/core/Runtime.h"

namespace engine {

class EngineRuntime : public Runtime {
public:
    explicit EngineRuntime(const Options& options);

    // Ends a run as a player quitting does: every active component gets OnApplicationQuit, then
    // the preferences are written.
    void Quit();
};

}  // namespace engine

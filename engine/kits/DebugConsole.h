#pragma once
// The in-game debug console: shows the last lines of the engine log on the device. Headless it
// keeps those lines for whoever reads them.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

class DebugConsole : public Component {
public:
    DebugConsole();
    ~DebugConsole() override;

    // How many of the latest lines are kept (200 unless set); older ones are dropped.
    int maxLines() const;
    void SetMaxLines(int value);

    // The kept lines, oldest first.
    std::vector<LogLine> Lines() const;
    void Clear();

private:
    // Shared with the log sink, so a line written on another thread while the console goes away
    // still lands in live memory.
    struct Buffer {
        mutable std::mutex mutex;
        std::vector<LogLine> lines;
        size_t capacity = 200;
        // Drops the oldest lines beyond the capacity; the caller holds the lock.
        void Trim();
    };
    std::shared_ptr<Buffer> buffer_;
    int sinkId_ = 0;
};

}  // namespace engine

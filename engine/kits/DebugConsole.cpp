/*
 * Collects log lines through a sink registered for the console's lifetime. The sink, the readers
 * and the setters meet in one buffer and take its mutex before touching it.
 */
#include "engine/kits/DebugConsole.h"

#include <algorithm>

namespace engine {

DebugConsole::DebugConsole() : buffer_(std::make_shared<Buffer>()) {
    std::weak_ptr<Buffer> weak = buffer_;
    sinkId_ = Log::AddSink([weak](const LogLine& line) {
        // The guard below is destroyed before this pointer, so the mutex is unlocked before the
        // buffer can be freed.
        auto buffer = weak.lock();
        if (!buffer) return;
        std::lock_guard lock(buffer->mutex);
        buffer->lines.push_back(line);
        buffer->Trim();
    });
}

void DebugConsole::Buffer::Trim() {
    if (lines.size() > capacity)
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(lines.size() - capacity));
}

DebugConsole::~DebugConsole() {
    Log::RemoveSink(sinkId_);
}

int DebugConsole::maxLines() const {
    std::lock_guard lock(buffer_->mutex);
    return static_cast<int>(buffer_->capacity);
}

void DebugConsole::SetMaxLines(int value) {
    std::lock_guard lock(buffer_->mutex);
    // A negative value becomes 0, which keeps no lines.
    buffer_->capacity = static_cast<size_t>(std::max(0, value));
    buffer_->Trim();
}

std::vector<LogLine> DebugConsole::Lines() const {
    std::lock_guard lock(buffer_->mutex);
    return buffer_->lines;
}

void DebugConsole::Clear() {
    std::lock_guard lock(buffer_->mutex);
    buffer_->lines.clear();
}

}  // namespace engine

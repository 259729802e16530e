/*
 * Folds each message into one line, prints it to standard error if the console settings allow, and
 * passes it to the registered sinks whatever its level. The settings and sinks form one
 * process-wide state behind a mutex. Write copies that state under the lock and works from the
 * copy. LogCapture is such a sink: its constructor registers it, its destructor removes it, and
 * its queries read the stored lines under a mutex of its own.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    bool console = true;
    LogLevel minimum = LogLevel::Info;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    // One line per call: embedded line breaks are folded so a log reader sees single lines.
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    LogLine entry{level, line};
    std::map<int, Sink> sinks;
    bool console;
    LogLevel minimum;
    {
        // The lock covers the copying only. A sink that logs, or adds or removes sinks, would
        // deadlock on this non-recursive mutex if it were called under it.
        std::lock_guard lock(State().mutex);
        sinks = State().sinks;
        console = State().console;
        minimum = State().minimum;
    }
    if (console && level >= minimum) std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    // The map is ordered by id, so sinks run in the order they were added.
    for (auto& [id, sink] : sinks) sink(entry);
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

void Log::SetMinimumConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(const std::string& fragment) const {
    return Count(fragment) > 0;
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(const std::string& fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine

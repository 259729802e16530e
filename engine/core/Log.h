#pragma once
// The engine log: single lines at four levels, written to standard error and to any capturing sink.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Exception(const std::string& text) { Write(LogLevel::Exception, text); }
    static void Write(LogLevel level, const std::string& text);

    // Whether lines go to standard error (on by default).
    static void SetConsoleEnabled(bool enabled);
    static void SetMinimumConsoleLevel(LogLevel level);

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(const std::string& fragment) const;
    bool Contains(LogLevel level, const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear();

private:
    int id_;
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine

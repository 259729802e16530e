#pragma once
// What the device reports about itself; tests may set every value.
#include <cstdint>
#include <string>

namespace engine {

class Runtime;

enum class SystemLanguage {
    Unknown,
    English,
    Turkish,
    German,
    French,
    Spanish,
    Portuguese,
    Russian,
    Arabic,
    Japanese,
    Chinese,
    Italian,
    Korean,
    Dutch,
    Polish,
    Indonesian,
    Hindi,
};

// The language's English name ("Turkish"), as the device reports it; "Unknown" for Unknown.
const char* SystemLanguageName(SystemLanguage language);

class DeviceInfo {
public:
    static int processorCount();
    static int systemMemorySize();    // megabytes
    static int graphicsMemorySize();  // megabytes
    static SystemLanguage systemLanguage();
    static std::string deviceModel();
    // Elapsed real time since boot in milliseconds; keeps counting while the device sleeps.
    static std::int64_t elapsedRealtimeMs();

    static void SetProcessorCount(int v);
    static void SetSystemMemorySize(int mb);
    static void SetGraphicsMemorySize(int mb);
    static void SetSystemLanguage(SystemLanguage language);
    static void SetElapsedRealtimeMs(std::int64_t ms);
    static void AddTo(Runtime& runtime);

    // The language of a locale name such as "tr_TR.UTF-8".
    static SystemLanguage LanguageFromLocale(const std::string& locale);
};

}  // namespace engine

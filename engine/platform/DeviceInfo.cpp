/*
 * Answers questions about the machine, from values set by hand where there are any and otherwise
 * from the Linux system or a fixed figure. The set values live in one DeviceOverrides facility of
 * the current Runtime; AddTo puts it there, ahead of the getters and setters that look it up. A
 * setter takes effect at the next getter call, and no method here returns a value to the system's
 * own.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// An empty optional means that no value was set, which keeps a set 0 or Unknown apart from an
// absent one.
struct DeviceOverrides : Facility {
    std::optional<int> processors, systemMemory, graphicsMemory;
    std::optional<SystemLanguage> language;
    std::optional<std::int64_t> elapsedMs;
};
DeviceOverrides& O() {
    return Runtime::Current().Get<DeviceOverrides>();
}
}  // namespace

void DeviceInfo::AddTo(Runtime& runtime) {
    runtime.Add<DeviceOverrides>();
}

int DeviceInfo::processorCount() {
    if (O().processors) return *O().processors;
    // The standard lets hardware_concurrency return 0 when the count cannot be found; that case is
    // reported as one processor.
    unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}

int DeviceInfo::systemMemorySize() {
    if (O().systemMemory) return *O().systemMemory;
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // totalram counts blocks of mem_unit bytes. Widening to 64 bits before the product keeps it
    // from overflowing where unsigned long has 32 bits: 2097152 blocks of 4096 bytes are
    // 8589934592 bytes, hence 8192 MB.
    return static_cast<int>(static_cast<std::uint64_t>(info.totalram) * info.mem_unit / (1024 * 1024));
}

int DeviceInfo::graphicsMemorySize() {
    // Headless: no graphics device; report what a mid-range device has unless a test sets it.
    return O().graphicsMemory.value_or(2048);
}

SystemLanguage DeviceInfo::LanguageFromLocale(const std::string& locale) {
    // The first two characters decide: "pt_BR.UTF-8" gives "pt" and so Portuguese, whatever the
    // region. substr accepts a shorter or empty name, which then matches nothing and ends as
    // Unknown.
    std::string code = locale.substr(0, 2);
    if (code == "en") return SystemLanguage::English;
    if (code == "tr") return SystemLanguage::Turkish;
    if (code == "de") return SystemLanguage::German;
    if (code == "fr") return SystemLanguage::French;
    if (code == "es") return SystemLanguage::Spanish;
    if (code == "pt") return SystemLanguage::Portuguese;
    if (code == "ru") return SystemLanguage::Russian;
    if (code == "ar") return SystemLanguage::Arabic;
    if (code == "ja") return SystemLanguage::Japanese;
    if (code == "zh") return SystemLanguage::Chinese;
    if (code == "it") return SystemLanguage::Italian;
    if (code == "ko") return SystemLanguage::Korean;
    if (code == "nl") return SystemLanguage::Dutch;
    if (code == "pl") return SystemLanguage::Polish;
    if (code == "id") return SystemLanguage::Indonesian;
    if (code == "hi") return SystemLanguage::Hindi;
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceInfo::systemLanguage() {
    if (O().language) return *O().language;
    // This is the POSIX order of precedence for messages. The first variable that is set, not
    // empty and neither "C" nor "POSIX" decides, even when its language is not in the table:
    // LC_ALL=sv_SE gives Unknown and LANG is not asked.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v && std::string(v) != "C" && std::string(v) != "POSIX")
            return LanguageFromLocale(v);
    return SystemLanguage::English;
}

const char* SystemLanguageName(SystemLanguage language) {
    // Without a default branch, a compiler that checks enum switches can point out a language
    // added to the enum but not here.
    switch (language) {
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Indonesian:
            return "Indonesian";
        case SystemLanguage::Hindi:
            return "Hindi";
        case SystemLanguage::Unknown:
            break;
    }
    return "Unknown";
}

std::string DeviceInfo::deviceModel() {
    return "Linux desktop";
}

std::int64_t DeviceInfo::elapsedRealtimeMs() {
    if (O().elapsedMs) return *O().elapsedMs;
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // Whole milliseconds, rounded down: 12 s and 345678901 ns give 12345.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void DeviceInfo::SetProcessorCount(int v) {
    O().processors = v;
}
void DeviceInfo::SetSystemMemorySize(int mb) {
    O().systemMemory = mb;
}
void DeviceInfo::SetGraphicsMemorySize(int mb) {
    O().graphicsMemory = mb;
}
void DeviceInfo::SetSystemLanguage(SystemLanguage language) {
    O().language = language;
}
void DeviceInfo::SetElapsedRealtimeMs(std::int64_t ms) {
    O().elapsedMs = ms;
}

}  // namespace engine

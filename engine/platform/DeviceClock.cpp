#include "engine/platform/DeviceClock.h"

#include <ctime>
#include <mutex>
#include <optional>

#include "engine/core/Settings.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct Scripted {
    DeviceClock::UtcTime start;
    double realtimeAtStart = 0;
};
std::mutex mutex;
std::optional<Scripted> scripted;

const bool registered = [] {
    StaticResets::Add("engine.DeviceClock", [] { DeviceClock::Reset(); });
    return true;
}();
}  // namespace

DeviceClock::UtcTime DeviceClock::UtcNow() {
    {
        std::lock_guard lock(mutex);
        if (scripted) {
            double elapsed = Time::realtimeSinceStartupAsDouble() - scripted->realtimeAtStart;
            return scripted->start + std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::duration<double>(elapsed));
        }
    }
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void DeviceClock::SetUtcNow(UtcTime now) {
    std::lock_guard lock(mutex);
    scripted = Scripted{now, Time::realtimeSinceStartupAsDouble()};
}

std::chrono::seconds DeviceClock::UtcOffset(UtcTime at) {
    if (Settings::Has("utcOffsetMinutes")) return std::chrono::minutes(Settings::GetInt("utcOffsetMinutes"));
    std::time_t moment =
        std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(at));
    std::tm local{};
    if (!localtime_r(&moment, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

DeviceClock::LocalTime DeviceClock::ToLocal(UtcTime at) {
    return LocalTime{at.time_since_epoch() + UtcOffset(at)};
}

void DeviceClock::Reset() {
    std::lock_guard lock(mutex);
    scripted.reset();
}

}  // namespace engine

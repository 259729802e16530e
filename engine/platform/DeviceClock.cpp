/*
 * Answers the time from the system clock, or from a scripted start plus the engine time elapsed
 * since it was set. The scripted state belongs to the current Runtime and is guarded by its mutex.
 * Local time is the UTC time shifted by an offset from the settings or the system zone.
 */
#include "engine/platform/DeviceClock.h"

#include <ctime>
#include <mutex>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct Scripted {
    DeviceClock::UtcTime start;
    double realtimeAtStart = 0;
};
struct DeviceClockState : Facility {
    std::mutex mutex;
    std::optional<Scripted> scripted;
};

DeviceClockState& S() {
    return Runtime::Current().Get<DeviceClockState>();
}
}  // namespace

void DeviceClock::AddTo(Runtime& runtime) {
    runtime.Add<DeviceClockState>();
}

DeviceClock::UtcTime DeviceClock::UtcNow() {
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        if (s.scripted) {
            // A start of 12:00:00 set at realtime 10 reads 12:00:02.5 at realtime 12.5.
            double elapsed = Time::realtimeSinceStartupAsDouble() - s.scripted->realtimeAtStart;
            return s.scripted->start + std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::duration<double>(elapsed));
        }
    }
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void DeviceClock::SetUtcNow(UtcTime now) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.scripted = Scripted{now, Time::realtimeSinceStartupAsDouble()};
}

std::chrono::seconds DeviceClock::UtcOffset(UtcTime at) {
    // The setting wins for every moment, so 120 gives 7200 seconds in summer and winter alike.
    if (Settings::Has("utcOffsetMinutes")) return std::chrono::minutes(Settings::GetInt("utcOffsetMinutes"));
    std::time_t moment =
        std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(at));
    std::tm local{};
    // A moment that cannot be converted is treated as UTC.
    if (!localtime_r(&moment, &local)) return std::chrono::seconds(0);
    // This offset includes any daylight saving in force at that moment.
    return std::chrono::seconds(local.tm_gmtoff);
}

DeviceClock::LocalTime DeviceClock::ToLocal(UtcTime at) {
    return LocalTime{at.time_since_epoch() + UtcOffset(at)};
}

void DeviceClock::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.scripted.reset();
}

}  // namespace engine

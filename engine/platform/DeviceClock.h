#pragma once
// The device's wall clock and its time zone. Tests may set both: a fixed moment that then moves on
// with the real clock of the frame loop (the manual clock in tests), and the zone as the setting
// "utcOffsetMinutes" (minutes east of UTC). Without the setting the system's zone is used.
#include <chrono>

namespace engine {

class Runtime;

class DeviceClock {
public:
    using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;
    using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

    static UtcTime UtcNow();
    // From now on UtcNow() starts at `now` and advances with Time::realtimeSinceStartup.
    static void SetUtcNow(UtcTime now);

    // The zone's offset from UTC at that moment.
    static std::chrono::seconds UtcOffset(UtcTime at);
    // The clock reading of the device's zone at that moment.
    static LocalTime ToLocal(UtcTime at);
    static LocalTime LocalNow() { return ToLocal(UtcNow()); }

    // Back to the system clock.
    static void Reset();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine

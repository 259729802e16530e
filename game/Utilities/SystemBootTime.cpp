/*
 * Converts the device's milliseconds since boot to seconds and rounds them to a whole number.
 */
#include "Utilities/SystemBootTime.h"

#include <cmath>

#include "engine/platform/DeviceInfo.h"

int SystemBootTime::GetSystemUpTime() {
    float seconds = static_cast<float>(engine::DeviceInfo::elapsedRealtimeMs()) * 0.001f;
    return static_cast<int>(std::nearbyint(seconds));
}

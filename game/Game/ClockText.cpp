/*
 * Rounds to whole seconds before splitting them, so 59.6 s carries over to "01:00" and the seconds
 * stay below 60.
 */
#include "Game/ClockText.h"

#include <cmath>
#include <cstdio>

std::string ClockText(float seconds) {
    const double rounded = std::round(static_cast<double>(seconds));
    const long long whole = std::isfinite(rounded) && rounded > 0 ? static_cast<long long>(rounded) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

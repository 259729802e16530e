#pragma once
#include <chrono>

// A clock time of the device's local zone, to the microsecond, as the game stores and shows dates.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

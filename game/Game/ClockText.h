#pragma once
#include <string>

// The clock of the game modes: the time rounded to whole seconds (halves away from zero), as
// minutes and seconds of two digits each ("01:05" for 65.2 s, "10:00" for 600 s). Minutes beyond
// 99 take as many digits as they need; a negative or not-a-number time reads "00:00".
std::string ClockText(float seconds);

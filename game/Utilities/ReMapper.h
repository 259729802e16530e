#pragma once

// Linear mapping of a value from one range onto another.
class ReMapper {
public:
    // -1 (and the log line "Error!") when a bound is not a number.
    static float ReMap(float value, float firstRangeMin, float firstRangeMax, float secondRangeMin,
                       float secondsRangeMax, bool clamped);
};

/*
 * Maps a value linearly by its fraction of the first range; 5 in 0..10 onto 0..100 gives t = 0.5
 * and so 50.
 */
#include "Utilities/ReMapper.h"

#include <cmath>

#include "engine/core/Log.h"

float ReMapper::ReMap(float value, float firstRangeMin, float firstRangeMax, float secondRangeMin,
                      float secondsRangeMax, bool clamped) {
    if (std::isnan(firstRangeMin) || std::isnan(firstRangeMax) || std::isnan(secondRangeMin) ||
        std::isnan(secondsRangeMax)) {
        engine::Log::Error("Error!");
        return -1;
    }
    // Equal first bounds with clamping return here for any value that is a number, before the
    // division by a zero width.
    if (clamped) {
        if (value <= firstRangeMin) return secondRangeMin;
        if (value >= firstRangeMax) return secondsRangeMax;
    }
    float t = (value - firstRangeMin) / (firstRangeMax - firstRangeMin);
    if (firstRangeMin <= firstRangeMax) return t * (secondsRangeMax - secondRangeMin) + secondRangeMin;
    return t * (secondRangeMin - secondsRangeMax) + secondsRangeMax;
}

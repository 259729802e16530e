/*
 * Draws a random list position; Range leaves out its upper bound, so a count of 3 gives 0, 1 or 2.
 */
#include "Game/RandomIndex.h"

#include "engine/core/Random.h"

int RandomIndex(int count) {
    return engine::Random::Range(0, count);
}

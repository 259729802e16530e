#pragma once
// The run's random numbers: one generator per runtime, seeded from the device when the run first
// draws (outside any run, one per thread). Safe to call from any thread.

namespace engine::Random {

// A whole number from minInclusive to maxExclusive - 1; minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// A number from minInclusive to maxInclusive, both ends included.
float Range(float minInclusive, float maxInclusive);

}  // namespace engine::Random

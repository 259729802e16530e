/*
 * Draws whole and fractional numbers from a Mersenne Twister owned by the current runtime, or by
 * the calling thread when there is no runtime.
 */
#include "engine/core/Random.h"

#include <mutex>
#include <random>

#include "engine/core/RuntimeLocal.h"

namespace engine {
namespace {

struct Generator {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

const RuntimeLocal<Generator> runGenerator;

// The run's generator; outside any run (a helper called on its own) one of the calling thread.
Generator& Current() {
    if (Runtime::Exists()) return runGenerator.get();
    thread_local Generator outsideARun;
    return outsideARun;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    // Also catches ranges of a single value: Range(3, 4) returns 3 without advancing the
    // generator.
    if (maxExclusive - 1 <= minInclusive) return minInclusive;
    Generator& g = Current();
    std::lock_guard lock(g.mutex);
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(g.engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
    Generator& g = Current();
    double unit;
    {
        std::lock_guard lock(g.mutex);
        // Scales the raw draw to 0 to 1 with both ends reachable; for Range(2, 6) a unit of 0.25
        // gives 3.
        unit = static_cast<double>(g.engine() - g.engine.min()) /
               static_cast<double>(g.engine.max() - g.engine.min());
    }
    return static_cast<float>(minInclusive + unit * (static_cast<double>(maxInclusive) - minInclusive));
}

}  // namespace engine

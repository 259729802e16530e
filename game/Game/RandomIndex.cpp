#include "Game/RandomIndex.h"

#include <random>

int RandomIndex(int count) {
    if (count <= 1) return 0;
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

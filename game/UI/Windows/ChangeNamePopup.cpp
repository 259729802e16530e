#include "UI/Windows/ChangeNamePopup.h"

#include <mutex>
#include <random>

std::string ChangeNamePopup::GenerateUsername() {
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> number(1001, 99999);
    std::lock_guard lock(mutex);
    return "Player" + std::to_string(number(generator));
}

/*
 * Keeps reset functions in a process-wide map and runs them in key order.
 */
#include "engine/core/StaticResets.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, std::function<void()>>& Registry() {
    // Built on first use, so static initialisers elsewhere can call Add.
    static std::map<std::string, std::function<void()>> r;
    return r;
}
}  // namespace

void StaticResets::Add(const std::string& key, std::function<void()> reset) {
    Registry()[key] = std::move(reset);
}

void StaticResets::RunAll() {
    for (auto& [key, fn] : Registry()) fn();
}

}  // namespace engine

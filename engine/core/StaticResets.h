#pragma once
// Process-wide state that a fresh test world puts back to its start values.
#include <functional>
#include <string>

namespace engine {

class StaticResets {
public:
    // Registers (or replaces) a reset under a key; run by every new TestWorld.
    static void Add(const std::string& key, std::function<void()> reset);
    static void RunAll();
};

}  // namespace engine

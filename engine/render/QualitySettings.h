#pragma once
// The rendering quality table: named levels from the cheapest (0) to the richest, and the one in use.
#include <string>
#include <vector>

namespace engine {

class Runtime;

class QualitySettings {
public:
    // The names of the levels, cheapest first.
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Switches to a level; an index outside the table is clamped to it. Every switch is counted.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // How many times the level was switched since start (a switch is costly; callers avoid needless ones).
    static int changeCount();
    static void Reset();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine

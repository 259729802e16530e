/*
 * Keeps the chosen quality level and a count of switches in a facility of the current Runtime, so
 * AddTo has to register it before the level is read or set.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct Quality : Facility {
    // The last index of the seven names, "Ultra".
    int level = 6;
    int changes = 0;
};
Quality& S() {
    return Runtime::Current().Get<Quality>();
}
}  // namespace

void QualitySettings::AddTo(Runtime& runtime) {
    runtime.Add<Quality>();
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> table{"Very Low", "Low",       "Medium", "Medium High",
                                                "High",     "Very High", "Ultra"};
    return table;
}

int QualitySettings::GetQualityLevel() {
    return S().level;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    const int last = static_cast<int>(names().size()) - 1;
    // With seven levels, 9 becomes 6 and -2 becomes 0; choosing the level already in use still
    // counts as a switch.
    S().level = std::clamp(index, 0, last);
    ++S().changes;
}

int QualitySettings::changeCount() {
    return S().changes;
}

void QualitySettings::Reset() {
    // Reads the starting level from a fresh Quality, so the default is written in one place.
    S().level = Quality{}.level;
    S().changes = 0;
}

}  // namespace engine

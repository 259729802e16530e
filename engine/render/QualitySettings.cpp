#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/StaticResets.h"

namespace engine {
namespace {
struct State {
    int level = 6;
    int changes = 0;
};
State& S() {
    static State s;
    return s;
}
const bool registered = [] {
    StaticResets::Add("engine.QualitySettings", [] { QualitySettings::Reset(); });
    return true;
}();
}  // namespace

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
    S().level = std::clamp(index, 0, last);
    ++S().changes;
}

int QualitySettings::changeCount() {
    return S().changes;
}

void QualitySettings::Reset() {
    S() = State{};
}

}  // namespace engine

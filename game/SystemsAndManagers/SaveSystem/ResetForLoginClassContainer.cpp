#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"

#include "SystemsAndManagers/DefaultSettings.h"
#include "engine/core/StaticResets.h"

namespace {
const bool registered = [] {
    engine::StaticResets::Add("ResetForLoginClassContainer",
                              [] { ResetForLoginClassContainer::Classes().clear(); });
    return true;
}();
}  // namespace

std::vector<ResetForLoginClassContainer::Entry>& ResetForLoginClassContainer::Classes() {
    static std::vector<Entry> classes;
    return classes;
}

void ResetForLoginClassContainer::Add(IResettableForLogin* target, const engine::Object* owner) {
    Classes().push_back({target, owner ? owner->lifeToken() : nullptr});
}

void ResetForLoginClassContainer::OnReset() {
    if (DefaultSettings* defaults = DefaultSettings::Instance()) defaults->SetPlayerDefaultData();
    auto& classes = Classes();
    for (size_t i = classes.size(); i-- > 0;) {
        if (classes[i].IsEmpty()) {
            classes.erase(classes.begin() + static_cast<long>(i));
            continue;
        }
        classes[i].target->OnResetForLogin();
    }
}

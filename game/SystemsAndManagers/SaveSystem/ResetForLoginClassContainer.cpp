/*
 * Keeps a shared list of reset targets and runs them after the default player data is written, so
 * the targets reset against that data.
 */
#include "SystemsAndManagers/SaveSystem/ResetForLoginClassContainer.h"

#include "SystemsAndManagers/DefaultSettings.h"
#include "engine/core/RuntimeLocal.h"

std::vector<ResetForLoginClassContainer::Entry>& ResetForLoginClassContainer::Classes() {
    static const engine::RuntimeLocal<std::vector<Entry>> classes;
    return classes.get();
}

void ResetForLoginClassContainer::Add(IResettableForLogin* target, const engine::Object* owner) {
    Classes().push_back({target, owner ? owner->lifeToken() : nullptr});
}

void ResetForLoginClassContainer::OnReset() {
    if (DefaultSettings* defaults = DefaultSettings::Instance()) defaults->SetPlayerDefaultData();
    auto& classes = Classes();
    // Walking backwards makes erasing safe for the index: removing entry 1 of 3 shifts only entry
    // 2, already handled, and entry 0 comes next.
    for (size_t i = classes.size(); i-- > 0;) {
        if (classes[i].IsEmpty()) {
            classes.erase(classes.begin() + static_cast<long>(i));
            continue;
        }
        classes[i].target->OnResetForLogin();
    }
}

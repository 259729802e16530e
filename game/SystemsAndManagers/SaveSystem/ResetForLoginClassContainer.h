#pragma once
#include <memory>
#include <vector>

#include "SystemsAndManagers/SaveSystem/IResettableForLogin.h"
#include "engine/core/Object.h"

// The managers to reset after a login, in registration order; reset newest first.
class ResetForLoginClassContainer {
public:
    struct Entry {
        IResettableForLogin* target = nullptr;
        // Reads false once a scene object that registered has been destroyed.
        std::shared_ptr<const bool> alive;
        bool IsEmpty() const { return !target || (alive && !*alive); }
    };

    // Appends without looking for duplicates; a scene object's entry empties when it is destroyed.
    static void Add(IResettableForLogin* target, const engine::Object* owner = nullptr);
    // Writes the first-run data, then resets the entries from the last to the first.
    static void OnReset();

    static std::vector<Entry>& Classes();
};

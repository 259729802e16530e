#pragma once
#include <memory>
#include <mutex>

#include "engine/core/Resources.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/TypeName.h"

// Base of data assets loaded on first use from the built-in resources, at the path of the type's
// name ("DebugSettings"). A failed load is tried again at the next call.
template <typename T>
class ScriptableObjectSingletonComponent {
public:
    static T* Instance() {
        std::lock_guard lock(mutex_);
        std::shared_ptr<T>& instance = instance_.get();
        if (!instance) instance = engine::Resources::Load<T>(engine::TypeName<T>());
        return instance.get();
    }
    static bool Exists() { return Instance() != nullptr; }

private:
    // Loaded once in each run.
    static inline engine::RuntimeLocal<std::shared_ptr<T>> instance_;
    static inline std::recursive_mutex mutex_;
};

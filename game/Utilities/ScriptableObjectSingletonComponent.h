#pragma once
#include <memory>
#include <mutex>

#include "engine/core/Resources.h"
#include "engine/core/StaticResets.h"
#include "engine/core/TypeName.h"

// Base of data assets loaded on first use from the built-in resources, at the path of the type's
// name ("DebugSettings"). A failed load is tried again at the next call.
template <typename T>
class ScriptableObjectSingletonComponent {
public:
    static T* Instance() {
        std::lock_guard lock(mutex_);
        if (!instance_) {
            instance_ = engine::Resources::Load<T>(engine::TypeName<T>());
            if (instance_)
                engine::StaticResets::Add("ScriptableObjectSingleton:" + engine::TypeName<T>(), [] {
                    std::lock_guard relock(mutex_);
                    instance_.reset();
                });
        }
        return instance_.get();
    }
    static bool Exists() { return Instance() != nullptr; }

private:
    static inline std::shared_ptr<T> instance_;
    static inline std::recursive_mutex mutex_;
};

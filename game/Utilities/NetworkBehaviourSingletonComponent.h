#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

// The singleton base of components that also take the realtime service's callbacks; same rule as
// SingletonComponent, with a warning on every duplicate.
template <typename T>
class NetworkBehaviourSingletonComponent : public SingletonComponent<T> {
protected:
    void OnDuplicate() override {
        engine::Log::Warning("[SingletonComponent] Instance already set for type " + engine::TypeName<T>());
    }
};

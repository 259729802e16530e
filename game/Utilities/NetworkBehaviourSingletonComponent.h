#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/realtime/RealtimeService.h"
#include "engine/realtime/ServiceCallbacks.h"

// The singleton base of components that also take the realtime service's callbacks (while they are
// enabled); same rule as SingletonComponent, with a warning on every duplicate.
template <typename T>
class NetworkBehaviourSingletonComponent : public SingletonComponent<T>,
                                           public engine::realtime::ServiceCallbacks {
public:
    void OnEnable() override { engine::realtime::Realtime::AddCallbackTarget(this); }
    void OnDisable() override { engine::realtime::Realtime::RemoveCallbackTarget(this); }
    ~NetworkBehaviourSingletonComponent() override { engine::realtime::Realtime::RemoveCallbackTarget(this); }

protected:
    void OnDuplicate() override {
        engine::Log::Warning("[SingletonComponent] Instance already set for type " + engine::TypeName<T>());
    }
};

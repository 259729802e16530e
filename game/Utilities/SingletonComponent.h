#pragma once
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/core/World.h"

// Base of the game's scene-object managers: the first object of type T to wake in a run becomes
// `Instance`. The instance pointer is atomic because worker threads read it to reach the main-thread
// dispatcher. Base is the component the manager extends (a platform component with game additions).
template <typename T, typename Base = engine::Component>
class SingletonComponent : public Base {
public:
    // Whether the registered object survives scene changes, and whether a late duplicate destroys itself.
    bool isDontDestroyOnLoad = false;

    // A plain read: never searches and never creates. None when nothing registered or it was destroyed.
    static T* Instance() { return instance->load(std::memory_order_acquire); }
    static void SetInstance(T* value) {
        registered->store(value, std::memory_order_release);
        instance->store(value, std::memory_order_release);
    }
    static bool Exists() { return Instance() != nullptr; }

    // Registers this object unless another live one already is.
    bool SetInstance() {
        T* own = this->template GetComponent<T>();
        T* current = Instance();
        if (current != nullptr && current != own) {
            OnDuplicate();
            if (isDontDestroyOnLoad) engine::Destroy(&this->gameObject());
            return false;
        }
        SetInstance(own);
        if (isDontDestroyOnLoad) engine::DontDestroyOnLoad(this->gameObject());
        return true;
    }

    void Awake() override { SetInstance(); }

    ~SingletonComponent() override {
        // T is already destroyed here, so compare through the base.
        SingletonComponent* self = this;
        if (registered->compare_exchange_strong(self, nullptr))
            instance->store(nullptr, std::memory_order_release);
    }

protected:
    virtual void OnDuplicate() {}

private:
    static inline engine::RuntimeLocal<std::atomic<T*>> instance{nullptr};
    static inline engine::RuntimeLocal<std::atomic<SingletonComponent*>> registered{nullptr};
};

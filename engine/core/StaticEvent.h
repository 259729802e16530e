#pragma once
// A static event of a class (SceneManager::sceneLoaded, a manager's notification list): an Event
// whose handlers belong to the current runtime, so that no handler outlives its run.
#include "engine/core/Event.h"
#include "engine/core/RuntimeLocal.h"

namespace engine {

template <typename... Args>
class StaticEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    StaticEvent() = default;
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

    void Add(const Object& owner, Handler fn) { event_->Add(owner, std::move(fn)); }
    void Add(const Object* owner, Handler fn) { event_->Add(owner, std::move(fn)); }
    bool Remove(const Object& owner) { return event_->Remove(owner); }
    bool Remove(const Object* owner) { return event_->Remove(owner); }
    bool Contains(const Object& owner) const { return event_->Contains(owner); }
    bool Contains(const Object* owner) const { return event_->Contains(owner); }
    void Clear() { event_->Clear(); }
    bool empty() const { return event_->empty(); }
    size_t size() const { return event_->size(); }
    explicit operator bool() const { return !empty(); }
    void Invoke(Args... args) const { event_->Invoke(args...); }
    void operator()(Args... args) const { Invoke(args...); }

private:
    RuntimeLocal<Event<Args...>> event_;
};

}  // namespace engine

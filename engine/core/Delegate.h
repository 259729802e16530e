#pragma once
// A multicast delegate: the notification list one component offers its partners for one report.
//
// Handlers are added under an owner, the engine object that subscribes (usually `this`), and run in
// the order they were added. The same owner may add a handler more than once and then runs once per
// addition; Remove takes away one addition, the owner's latest, so a partner that subscribed twice
// stays subscribed until it has unsubscribed twice. A handler whose owner has been destroyed is
// skipped and dropped. Invoking a list without handlers does nothing. Adding or removing while the
// list runs is safe: the run sees the handlers present when it started, minus those removed since
// (a handler may remove itself). An exception of a handler ends the run and reaches the caller.
#include <cstddef>
#include <functional>
#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

template <typename... Args>
class Delegate {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const Object& owner, Handler fn) { Add(&owner, std::move(fn)); }
    void Add(const Object* owner, Handler fn) {
        if (!owner) throw std::invalid_argument("Delegate.Add: a handler needs an owner");
        list_.Add(owner, std::move(fn));
    }
    // Removes the owner's latest handler; false when the owner has none.
    bool Remove(const Object& owner) { return Remove(&owner); }
    bool Remove(const Object* owner) { return list_.RemoveLatest(owner); }
    // How many handlers the owner has in the list.
    std::size_t Count(const Object* owner) const { return list_.CountOf(owner); }
    bool Contains(const Object* owner) const { return Count(owner) > 0; }
    void Clear() { list_.Clear(); }
    // Handlers whose owners are alive.
    std::size_t size() const { return list_.LiveCount(); }
    bool empty() const { return !list_.AnyLive(); }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) const {
        list_.ForEachLive([&](const auto& e) { e.fn(args...); });
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    detail::HandlerList<void(Args...)> list_;
};

}  // namespace engine

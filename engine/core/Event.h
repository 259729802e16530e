#pragma once
// Ordered lists of handlers, each added under an owner: the game's delegate fields and notification
// lists. The owner is an engine object (the component that subscribes, usually `this`); a handler
// whose owner has been destroyed is skipped and dropped, so a forgotten Remove does no harm.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
template <typename Fn>
struct HandlerList {
    struct Entry {
        const Object* owner;
        std::shared_ptr<const bool> ownerAlive;
        std::function<Fn> fn;
        std::shared_ptr<bool> listed;  // false once removed
        bool live() const { return *listed && *ownerAlive; }
    };
    std::vector<Entry> entries;

    void Add(const Object* owner, std::function<Fn> fn) {
        if (!owner) throw std::invalid_argument("Event.Add: a handler needs an owner");
        DropGone();
        entries.push_back({owner, owner->lifeToken(), std::move(fn), std::make_shared<bool>(true)});
    }
    // Removes every handler added under this owner.
    bool Remove(const Object* owner) {
        bool removed = false;
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->owner == owner && *it->ownerAlive) {
                *it->listed = false;
                it = entries.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
        DropGone();
        return removed;
    }
    bool Contains(const Object* owner) const {
        for (auto& e : entries)
            if (e.owner == owner && e.live()) return true;
        return false;
    }
    size_t LiveCount() const {
        size_t n = 0;
        for (auto& e : entries)
            if (e.live()) ++n;
        return n;
    }
    void Clear() {
        for (auto& e : entries) *e.listed = false;
        entries.clear();
    }
    // Handlers of destroyed owners; their address may belong to a new object by now.
    void DropGone() {
        std::erase_if(entries, [](const Entry& e) { return !*e.ownerAlive; });
    }
};
}  // namespace detail

// Handlers run in the order they were added. Adding or removing handlers while the event runs is
// safe: the run sees the handlers present when it started, minus those removed or whose owner was
// destroyed since.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const Object& owner, Handler fn) { list_.Add(&owner, std::move(fn)); }
    void Add(const Object* owner, Handler fn) { list_.Add(owner, std::move(fn)); }
    bool Remove(const Object& owner) { return list_.Remove(&owner); }
    bool Remove(const Object* owner) { return list_.Remove(owner); }
    bool Contains(const Object& owner) const { return list_.Contains(&owner); }
    bool Contains(const Object* owner) const { return list_.Contains(owner); }
    void Clear() { list_.Clear(); }
    // Handlers whose owners are still there.
    size_t size() const { return list_.LiveCount(); }
    bool empty() const { return size() == 0; }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) const {
        auto snapshot = list_.entries;
        for (auto& e : snapshot)
            if (e.live()) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    detail::HandlerList<void(Args...)> list_;
};

// A delegate with a result: Invoke runs every handler and returns the last one's result
// (none when there are no handlers).
template <typename Signature>
class FuncEvent;

template <typename R, typename... Args>
class FuncEvent<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    void Add(const Object& owner, Handler fn) { list_.Add(&owner, std::move(fn)); }
    void Add(const Object* owner, Handler fn) { list_.Add(owner, std::move(fn)); }
    bool Remove(const Object& owner) { return list_.Remove(&owner); }
    bool Remove(const Object* owner) { return list_.Remove(owner); }
    void Clear() { list_.Clear(); }
    bool empty() const { return list_.LiveCount() == 0; }
    explicit operator bool() const { return !empty(); }

    std::optional<R> Invoke(Args... args) const {
        std::optional<R> result;
        auto snapshot = list_.entries;
        for (auto& e : snapshot)
            if (e.live()) result = e.fn(args...);
        return result;
    }

private:
    detail::HandlerList<R(Args...)> list_;
};

}  // namespace engine

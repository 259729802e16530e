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
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <typename... Args>
class Delegate {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const Object& owner, Handler fn) { Add(&owner, std::move(fn)); }
    void Add(const Object* owner, Handler fn) {
        if (!owner) throw std::invalid_argument("Delegate.Add: a handler needs an owner");
        DropGone();
        entries_.push_back({owner, owner->lifeToken(), std::move(fn), std::make_shared<bool>(true)});
    }
    // Removes the owner's latest handler; false when the owner has none.
    bool Remove(const Object& owner) { return Remove(&owner); }
    bool Remove(const Object* owner) {
        DropGone();
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->owner == owner) {
                *it->listed = false;
                entries_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    // How many handlers the owner has in the list.
    std::size_t Count(const Object* owner) const {
        std::size_t n = 0;
        for (const auto& e : entries_)
            if (e.owner == owner && e.live()) ++n;
        return n;
    }
    bool Contains(const Object* owner) const { return Count(owner) > 0; }
    void Clear() {
        for (auto& e : entries_) *e.listed = false;
        entries_.clear();
    }
    // Handlers whose owners are alive.
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : entries_)
            if (e.live()) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (e.live()) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        const Object* owner;
        std::shared_ptr<const bool> ownerAlive;
        Handler fn;
        std::shared_ptr<bool> listed;  // false once removed
        bool live() const { return *listed && *ownerAlive; }
    };
    // Handlers of destroyed owners; their address may belong to a new object by now.
    void DropGone() {
        std::erase_if(entries_, [](const Entry& e) { return !*e.ownerAlive; });
    }
    std::vector<Entry> entries_;
};

}  // namespace engine

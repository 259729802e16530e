#pragma once
// Ordered lists of handlers, each added under an owner: the game's delegate fields and notification
// lists. The owner is an engine object (the component that subscribes, usually `this`); a handler
// whose owner has been destroyed is skipped and dropped, so a forgotten Remove does no harm.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
template <typename Fn>
class HandlerList {
public:
    struct Entry {
        const Object* owner;
        std::shared_ptr<const bool> ownerAlive;
        std::function<Fn> fn;
        bool listed = true;  // false once removed
        bool live() const { return listed && *ownerAlive; }
    };

    HandlerList() = default;
    HandlerList(const HandlerList& other) { CopyLive(other); }
    HandlerList& operator=(const HandlerList& other) {
        if (this != &other) {
            Clear();
            CopyLive(other);
        }
        return *this;
    }

    void Add(const Object* owner, std::function<Fn> fn) {
        if (!owner) throw std::invalid_argument("Event.Add: a handler needs an owner");
        // Handlers of destroyed owners are dropped each time the list has doubled.
        if (entries_.size() >= 2 * sizeAtLastSweep_) DropGone();
        entries_.push_back(std::make_unique<Entry>(Entry{owner, owner->lifeToken(), std::move(fn)}));
        byOwner_[owner].push_back(entries_.back().get());
    }
    // Removes every handler added under this owner.
    bool Remove(const Object* owner) {
        auto it = byOwner_.find(owner);
        if (it == byOwner_.end()) return false;
        bool removed = false;
        for (Entry* e : it->second)
            if (e->listed && *e->ownerAlive) {
                e->listed = false;
                ++unlisted_;
                removed = true;
            }
        byOwner_.erase(it);
        if (unlisted_ * 2 > entries_.size()) Sweep();
        return removed;
    }
    // Removes the owner's latest handler only; false when it has none.
    bool RemoveLatest(const Object* owner) {
        auto it = byOwner_.find(owner);
        if (it == byOwner_.end()) return false;
        auto& own = it->second;
        for (size_t i = own.size(); i-- > 0;) {
            Entry* e = own[i];
            if (!e->live()) continue;
            e->listed = false;
            ++unlisted_;
            own.erase(own.begin() + static_cast<std::ptrdiff_t>(i));
            if (own.empty()) byOwner_.erase(it);
            if (unlisted_ * 2 > entries_.size()) Sweep();
            return true;
        }
        return false;
    }
    // How many live handlers the owner has.
    size_t CountOf(const Object* owner) const {
        auto it = byOwner_.find(owner);
        if (it == byOwner_.end()) return 0;
        size_t n = 0;
        for (const Entry* e : it->second)
            if (e->live()) ++n;
        return n;
    }
    bool Contains(const Object* owner) const {
        auto it = byOwner_.find(owner);
        if (it == byOwner_.end()) return false;
        for (const Entry* e : it->second)
            if (e->live()) return true;
        return false;
    }
    size_t LiveCount() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (e->live()) ++n;
        return n;
    }
    bool AnyLive() const {
        for (auto& e : entries_)
            if (e->live()) return true;
        return false;
    }
    void Clear() {
        for (auto& e : entries_) e->listed = false;
        unlisted_ = entries_.size();
        byOwner_.clear();
        Sweep();
    }

    // Runs f on each handler present when the run starts that is still live when its turn comes;
    // handlers added meanwhile wait for the next run. Nothing is freed while a run goes on.
    template <typename F>
    void ForEachLive(F&& f) const {
        ++running_;
        struct Leave {
            const HandlerList& list;
            ~Leave() {
                if (--list.running_ == 0 && list.sweepPending_) const_cast<HandlerList&>(list).Sweep();
            }
        } leave{*this};
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            const Entry* e = entries_[i].get();
            if (e->live()) f(*e);
        }
    }

private:
    void CopyLive(const HandlerList& other) {
        for (auto& e : other.entries_)
            if (e->live()) Add(e->owner, e->fn);
    }
    // Handlers of destroyed owners; their address may belong to a new object by now.
    void DropGone() {
        for (auto& e : entries_)
            if (e->listed && !*e->ownerAlive) {
                e->listed = false;
                ++unlisted_;
            }
        Sweep();
    }
    // Frees the removed handlers, unless a run is walking the list (then once it ends).
    void Sweep() {
        sizeAtLastSweep_ = entries_.size() < 8 ? 8 : entries_.size();
        if (running_ > 0) {
            sweepPending_ = true;
            return;
        }
        sweepPending_ = false;
        if (unlisted_ > 0) {
            std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->listed; });
            unlisted_ = 0;
            byOwner_.clear();
            for (auto& e : entries_) byOwner_[e->owner].push_back(e.get());
            sizeAtLastSweep_ = entries_.size() < 8 ? 8 : entries_.size();
        }
    }

    // Entries keep their address, so a handler can run while others are added.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Object*, std::vector<Entry*>> byOwner_;
    size_t unlisted_ = 0;
    size_t sizeAtLastSweep_ = 8;
    mutable int running_ = 0;
    mutable bool sweepPending_ = false;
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
    bool empty() const { return !list_.AnyLive(); }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) const {
        list_.ForEachLive([&](const auto& e) { e.fn(args...); });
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
    bool empty() const { return !list_.AnyLive(); }
    explicit operator bool() const { return !empty(); }

    std::optional<R> Invoke(Args... args) const {
        std::optional<R> result;
        list_.ForEachLive([&](const auto& e) { result = e.fn(args...); });
        return result;
    }

private:
    detail::HandlerList<R(Args...)> list_;
};

}  // namespace engine

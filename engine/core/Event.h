#pragma once
// Ordered lists of handlers keyed by owner: the game's delegate fields and notification lists.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

namespace detail {
template <typename Fn>
struct HandlerList {
    struct Entry {
        const void* owner;
        std::function<Fn> fn;
        std::shared_ptr<bool> alive;
    };
    std::vector<Entry> entries;

    void Add(const void* owner, std::function<Fn> fn) {
        entries.push_back({owner, std::move(fn), std::make_shared<bool>(true)});
    }
    // Removes every handler added under this owner.
    bool Remove(const void* owner) {
        bool removed = false;
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->owner == owner) {
                *it->alive = false;
                it = entries.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
        return removed;
    }
    bool Contains(const void* owner) const {
        for (auto& e : entries)
            if (e.owner == owner) return true;
        return false;
    }
    void Clear() {
        for (auto& e : entries) *e.alive = false;
        entries.clear();
    }
};
}  // namespace detail

// Handlers run in the order they were added. Adding or removing handlers while the event runs is
// safe: the run sees the handlers present when it started, minus those removed since.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* owner, Handler fn) { list_.Add(owner, std::move(fn)); }
    bool Remove(const void* owner) { return list_.Remove(owner); }
    bool Contains(const void* owner) const { return list_.Contains(owner); }
    void Clear() { list_.Clear(); }
    bool empty() const { return list_.entries.empty(); }
    size_t size() const { return list_.entries.size(); }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) const {
        auto snapshot = list_.entries;
        for (auto& e : snapshot)
            if (*e.alive) e.fn(args...);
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

    void Add(const void* owner, Handler fn) { list_.Add(owner, std::move(fn)); }
    bool Remove(const void* owner) { return list_.Remove(owner); }
    void Clear() { list_.Clear(); }
    bool empty() const { return list_.entries.empty(); }
    explicit operator bool() const { return !empty(); }

    std::optional<R> Invoke(Args... args) const {
        std::optional<R> result;
        auto snapshot = list_.entries;
        for (auto& e : snapshot)
            if (*e.alive) result = e.fn(args...);
        return result;
    }

private:
    detail::HandlerList<R(Args...)> list_;
};

}  // namespace engine

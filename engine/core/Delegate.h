#pragma once
// A multicast delegate: the notification list one component offers its partners for one report.
//
// Handlers run in the order they were added. The same owner may add a handler more than once and
// then runs once per addition; Remove takes away one addition, the owner's latest, so a partner
// that subscribed twice stays subscribed until it has unsubscribed twice. Invoking a list without
// handlers does nothing. Adding or removing while the list runs is safe: the run sees the handlers
// present when it started, minus those removed since (a handler may remove itself). An exception
// of a handler ends the run and reaches the caller.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Delegate {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* owner, Handler fn) {
        entries_.push_back({owner, std::move(fn), std::make_shared<bool>(true)});
    }
    // Removes the owner's latest handler; false when the owner has none.
    bool Remove(const void* owner) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->owner == owner) {
                *it->alive = false;
                entries_.erase(std::next(it).base());
                return true;
            }
        return false;
    }
    // How many handlers the owner has in the list.
    std::size_t Count(const void* owner) const {
        std::size_t n = 0;
        for (const auto& e : entries_)
            if (e.owner == owner) ++n;
        return n;
    }
    bool Contains(const void* owner) const { return Count(owner) > 0; }
    void Clear() {
        for (auto& e : entries_) *e.alive = false;
        entries_.clear();
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    explicit operator bool() const { return !empty(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (*e.alive) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        const void* owner;
        Handler fn;
        std::shared_ptr<bool> alive;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine

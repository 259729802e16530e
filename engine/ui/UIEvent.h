#pragma once
// The listener list of a widget event (a button's onClick, a field's onValueChanged).
#include <functional>
#include <memory>
#include <vector>

namespace engine::ui {

// Listeners run in the order they were added; adding or removing listeners while the event runs is
// safe: the run sees the listeners present when it started, minus those removed since.
template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener that only RemoveAllListeners (or the returned id) removes.
    int AddListener(Listener fn) { return Push(nullptr, std::move(fn)); }
    // Adds a listener under an owner key, removed with RemoveListener(owner).
    void AddListener(const void* owner, Listener fn) { Push(owner, std::move(fn)); }
    void RemoveListener(const void* owner) {
        Erase([owner](const Entry& e) { return owner && e.owner == owner; });
    }
    void RemoveListener(int id) {
        Erase([id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() {
        Erase([](const Entry&) { return true; });
    }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (*e.alive) e.fn(args...);
    }

private:
    struct Entry {
        const void* owner;
        int id;
        Listener fn;
        std::shared_ptr<bool> alive;
    };
    int Push(const void* owner, Listener fn) {
        int id = ++nextId_;
        entries_.push_back({owner, id, std::move(fn), std::make_shared<bool>(true)});
        return id;
    }
    template <typename Pred>
    void Erase(Pred pred) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (pred(*it)) {
                *it->alive = false;
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<Entry> entries_;
    int nextId_ = 0;
};

}  // namespace engine::ui

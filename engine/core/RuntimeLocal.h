#pragma once
// A static whose value belongs to the current runtime: the game's class-level fields (an
// instance, a flag, a notification list) keep their static names while each run, and each test,
// starts from the initial value. The value is made at its first use in a run and goes with the
// runtime. Safe to reach from any thread while the runtime exists (an atomic value stays atomic).
#include <atomic>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
template <typename T>
struct IsAtomic : std::false_type {
    struct Value {};  // never converted to
};
template <typename U>
struct IsAtomic<std::atomic<U>> : std::true_type {
    using Value = U;
};
template <typename T>
concept HasArrow = requires(T& t) {
    t.operator->();
};
}  // namespace detail

template <typename T>
class RuntimeLocal {
public:
    // Each run starts from a value made from these arguments (a value-initialised one without).
    RuntimeLocal() : make_([] { return std::make_unique<T>(); }) {}
    template <typename First, typename... Rest>
    explicit RuntimeLocal(First first, Rest... rest)
        : make_([first, rest...] { return std::make_unique<T>(first, rest...); }) {}
    RuntimeLocal(const RuntimeLocal&) = delete;
    RuntimeLocal& operator=(const RuntimeLocal&) = delete;

    T& get() const { return Runtime::Current().Local<T>(this, make_); }
    operator T&() const { return get(); }
    T& operator*() const { return get(); }
    // Reaches through a held smart reference (a Ref, a shared_ptr) to its object.
    decltype(auto) operator->() const {
        if constexpr (detail::HasArrow<T>)
            return get();
        else
            return &get();
    }
    template <typename U>
    requires std::is_assignable_v<T&, U&&> RuntimeLocal& operator=(U&& value) {
        get() = std::forward<U>(value);
        return *this;
    }
    // A value that tests only explicitly (a std::function, a Ref) tests the same way here.
    explicit operator bool() const requires(std::is_constructible_v<bool, T&> &&
                                            !std::is_convertible_v<T&, bool> && !detail::IsAtomic<T>::value) {
        return static_cast<bool>(get());
    }
    template <typename... Args>
    requires std::invocable<T&, Args...>
    decltype(auto) operator()(Args&&... args) const {
        return std::invoke(get(), std::forward<Args>(args)...);
    }

    // An atomic value reads and writes as its value.
    operator typename detail::IsAtomic<T>::Value() const requires detail::IsAtomic<T>::value {
        return get().load();
    }
    auto load() const requires detail::IsAtomic<T>::value { return get().load(); }
    template <typename U>
    requires detail::IsAtomic<T>::value void store(U value) const { get().store(value); }
    template <typename U>
    requires detail::IsAtomic<T>::value auto exchange(U value) const { return get().exchange(value); }

private:
    std::function<std::unique_ptr<T>()> make_;
};

}  // namespace engine

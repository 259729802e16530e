#pragma once
// A result that arrives later through a callback, for a routine to wait on. The callback APIs call
// back on the main thread and routines run there, so a routine resumes on the main thread in the
// frame after the answer came:
//
//   auto saved = engine::Pending<>::Make();
//   SaveSystem::AsyncSaveLocal(saved->Resolver(), true);
//   co_await saved;
//
//   auto fetched = engine::Pending<std::tuple<bool, std::optional<Error>, std::optional<Record>>>::Make();
//   client.Fetch(id, fetched->Resolver());
//   co_await fetched;
//   auto& [success, error, record] = fetched->value();
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace engine {

struct Nothing {};

template <typename T = Nothing>
class Pending : public std::enable_shared_from_this<Pending<T>> {
public:
    static std::shared_ptr<Pending> Make() { return std::shared_ptr<Pending>(new Pending()); }

    // The wait a routine polls: on until the result has come.
    bool keepWaiting() const { return !value_; }
    bool isDone() const { return value_.has_value(); }

    // Takes the result; a second one is ignored, so a callback that fires twice resumes once.
    void Resolve(T value) {
        if (!value_) value_ = std::move(value);
    }

    // A callback that hands its arguments over as the result: nothing for Pending<>, the one value,
    // or the values of a tuple.
    auto Resolver() {
        return [self = this->shared_from_this()](auto&&... args) {
            if constexpr (sizeof...(args) == 0)
                self->Resolve(T{});
            else
                self->Resolve(T(std::forward<decltype(args)>(args)...));
        };
    }

    // The result; throws std::logic_error before it has come.
    T& value() {
        if (!value_) throw std::logic_error("Pending: the result has not come yet");
        return *value_;
    }

private:
    Pending() = default;
    std::optional<T> value_;
};

}  // namespace engine

#pragma once
// Routines: C++20 coroutines that wait across frames, started on a component and stopped with it.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class Runtime;
class AsyncOperation;

namespace detail {
enum class WaitPhase { Update, EndOfFrame };

struct RoutineState {
    bool done = false;
    bool stopRequested = false;
    bool running = false;
    // The routine's coroutine frame while it has not ended; the scheduler owns it.
    void* frame = nullptr;
};
}  // namespace detail

class Routine;

// Handle of a started routine, for StopRoutine and for asking whether it finished.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool isDone() const { return !state_ || state_->done; }
    explicit operator bool() const { return state_ != nullptr; }
    const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

// Waits. Every wait resumes at the earliest in the next frame's routine pass (EndOfFrame: this frame's end).
struct NextFrame {};
struct EndOfFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// A custom wait polled each frame until keepWaiting() says false; never polled again after that.
template <typename W>
concept CustomWait = requires(W& w) {
    { w.keepWaiting() } -> std::convertible_to<bool>;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Suspend {
        promise_type* promise;
        std::function<bool()> ready;
        detail::WaitPhase phase = detail::WaitPhase::Update;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::function<bool()> ready;  // empty: resume in the next frame
        detail::WaitPhase phase = detail::WaitPhase::Update;
        long suspendFrame = 0;
        std::exception_ptr exception;
        Component* owner = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        Suspend await_transform(NextFrame);
        Suspend await_transform(EndOfFrame);
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(WaitWhile w);
        Suspend await_transform(Routine&& child);
        Suspend await_transform(RoutineHandle started);
        Suspend await_transform(std::shared_ptr<AsyncOperation> op);
        Suspend await_transform(AsyncOperation& op);
        template <CustomWait W>
        Suspend await_transform(W* wait) {
            return {this, [wait] { return !wait->keepWaiting(); }};
        }
        template <CustomWait W>
        Suspend await_transform(W& wait) {
            return {this, [&wait] { return !wait.keepWaiting(); }};
        }
        template <CustomWait W>
        Suspend await_transform(std::shared_ptr<W> wait) {
            return {this, [wait] { return !wait->keepWaiting(); }};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Runs the started routines; driven by the frame loop.
class RoutineScheduler {
public:
    // Starts a routine on an owner: its first step runs inside this call.
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(Component* owner);
    static void Tick(detail::WaitPhase phase);
    static void Clear();
    static size_t Count();

    static void AddTo(Runtime& runtime);
};

}  // namespace engine

/*
 * Runs coroutines as routines owned by components, by polling. Start runs a routine to its first
 * suspension and lists it if it has not ended. A co_await goes through await_transform, and
 * await_suspend then stores a readiness test, a phase and the frame number in the promise. Tick,
 * which the frame loop calls once per phase, resumes the entries whose phase and test allow it and
 * ends those whose owner is gone or inactive. The scheduler, the handles and the owner's list
 * share each RoutineState, so its done flag outlives the coroutine frame.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
// The owner is a raw pointer, valid only while ownerAlive reads true, so the flag must be checked
// before the owner is touched.
struct Entry {
    Component* owner;
    std::shared_ptr<const bool> ownerAlive;
    std::shared_ptr<detail::RoutineState> state;
};

using StateList = std::vector<std::shared_ptr<detail::RoutineState>>;

struct RoutineList : Facility {
    std::vector<Entry> entries;
};

RoutineList& List() {
    return Runtime::Current().Get<RoutineList>();
}

std::vector<Entry>& Entries() {
    return List().entries;
}

Routine::Handle HandleOf(const detail::RoutineState& state) {
    return Routine::Handle::from_address(state.frame);
}

// Ends a routine; `e`, when given, names its owner for the log of an exception it ended with.
void Finish(detail::RoutineState& state, const Entry* e) {
    if (state.frame) {
        Routine::Handle handle = HandleOf(state);
        // A stored exception is reported only when the coroutine ran to its end, not when it is
        // stopped at a suspension.
        if (handle.done() && handle.promise().exception) {
            try {
                std::rethrow_exception(handle.promise().exception);
            } catch (const std::exception& ex) {
                Log::Exception(std::string("Routine on ") +
                               (e && e->ownerAlive && *e->ownerAlive ? TypeNameOf(typeid(*e->owner)) : "?") +
                               ": " + ex.what());
            } catch (...) {
                Log::Exception("Routine: unknown exception");
            }
        }
        // Cleared before destroy, because destructors of the routine's locals may stop this
        // routine again; that nested call then finds no frame to destroy twice.
        state.frame = nullptr;
        handle.destroy();
    }
    state.done = true;
}

// Runs one step; returns false when the routine has ended.
bool Resume(const Entry& e) {
    Routine::Handle handle = HandleOf(*e.state);
    // While this is set, Stop and StopAll only leave a request, since a coroutine must not be
    // destroyed from inside its own step. The request is honoured once resume returns.
    e.state->running = true;
    handle.promise().ready = nullptr;
    handle.promise().phase = detail::WaitPhase::Update;
    handle.resume();
    e.state->running = false;
    if (handle.done() || e.state->stopRequested) {
        Finish(*e.state, &e);
        return false;
    }
    return true;
}

bool OwnerUsable(const Entry& e) {
    // The order matters: the life flag is tested first because the later tests dereference the
    // owner.
    return e.ownerAlive && *e.ownerAlive && !e.owner->markedForDestroy() &&
           e.owner->gameObject().activeInHierarchy();
}

void Compact() {
    auto& all = Entries();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return e.state->done; }),
              all.end());
}

void KeepOnOwner(StateList& list, const std::shared_ptr<detail::RoutineState>& state) {
    const size_t n = list.size();
    // Ended routines are swept out only when the size is a power of two from 8 up. At 8, 8 & 7 is
    // 0 and the list is swept; at 12, 12 & 11 is 8 and it is not. Adding therefore stays cheap on
    // average.
    if (n >= 8 && (n & (n - 1)) == 0)
        std::erase_if(list, [](const std::shared_ptr<detail::RoutineState>& s) { return s->done; });
    list.push_back(state);
}
}  // namespace

void Routine::Suspend::await_suspend(Handle) noexcept {
    promise->ready = std::move(ready);
    promise->phase = phase;
    promise->suspendFrame = Time::frameCount();
}

Routine::Suspend Routine::promise_type::await_transform(NextFrame) {
    return {this, nullptr};
}

Routine::Suspend Routine::promise_type::await_transform(EndOfFrame) {
    // With no test to pass, the routine is due at the next end-of-frame tick, which may be in the
    // same frame.
    return {this, nullptr, detail::WaitPhase::EndOfFrame};
}

Routine::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    double until = Time::timeAsDouble() + w.seconds;
    // The small tolerance absorbs rounding in the clock: a wait of 0.5 s begun at 1.0 also ends
    // when the clock reads 1.49999995.
    return {this, [until] { return Time::timeAsDouble() >= until - 1e-7; }};
}

Routine::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    double until = Time::realtimeSinceStartupAsDouble() + w.seconds;
    return {this, [until] { return Time::realtimeSinceStartupAsDouble() >= until - 1e-7; }};
}

Routine::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    return {this, [p = std::move(w.predicate)] { return p(); }};
}

Routine::Suspend Routine::promise_type::await_transform(WaitWhile w) {
    return {this, [p = std::move(w.predicate)] { return !p(); }};
}

Routine::Suspend Routine::promise_type::await_transform(Routine&& child) {
    // The child runs its first step here, under the same owner. If it ends in that step, its state
    // is already done when the wait is built.
    RoutineHandle started = RoutineScheduler::Start(owner, std::move(child));
    return await_transform(started);
}

Routine::Suspend Routine::promise_type::await_transform(RoutineHandle started) {
    auto state = started.state();
    return {this, [state] { return !state || state->done; }};
}

Routine::Suspend Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    return {this, [op] { return !op || op->isDone(); }};
}

Routine::Suspend Routine::promise_type::await_transform(AsyncOperation& op) {
    // Captured by reference, so the operation must outlive the wait.
    return {this, [&op] { return op.isDone(); }};
}

void RoutineScheduler::AddTo(Runtime& runtime) {
    runtime.Add<RoutineList>();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto handle = routine.release();
    auto state = std::make_shared<detail::RoutineState>();
    if (!handle) {
        state->done = true;
        return RoutineHandle(state);
    }
    handle.promise().owner = owner;
    state->frame = handle.address();
    Entry e{owner, owner ? owner->lifeToken() : nullptr, state};
    if (!owner || !OwnerUsable(e)) {
        // Unity-like rule: a routine cannot start on an inactive object.
        if (owner)
            Log::Error("Routine couldn't be started because the game object '" + owner->name() +
                       "' is inactive!");
        state->frame = nullptr;
        // After release nothing else frees the coroutine, so it is destroyed here although it
        // never ran.
        handle.destroy();
        state->done = true;
        return RoutineHandle(state);
    }
    // Listed only after the first step, so a child started within that step stands ahead of its
    // parent. Tick reaches the child first, and the parent can go on in the same tick that ended
    // it.
    if (Resume(e)) {
        Entries().push_back(e);
        KeepOnOwner(owner->routines_, state);
    }
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
    auto state = h.state();
    if (!state || state->done) return;
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    // The entry stays in the scheduler's list, marked done, until the next Tick compacts it.
    Finish(*state, nullptr);
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner || owner->routines_.empty()) return;
    // Taken off the owner before the walk, because destroying a routine can run code that starts
    // or stops others on the same owner and so changes its list.
    StateList states = std::move(owner->routines_);
    owner->routines_.clear();
    for (auto& state : states) {
        if (state->done) continue;
        if (state->running) {
            state->stopRequested = true;
            // Still the owner's until its step returns.
            KeepOnOwner(owner->routines_, state);
        } else {
            Finish(*state, nullptr);
        }
    }
    // The owner keeps its list's storage for the routines it starts next.
    if (owner->routines_.empty()) {
        states.clear();
        owner->routines_.swap(states);
    }
}

void RoutineScheduler::Tick(detail::WaitPhase phase) {
    auto& all = Entries();
    // Routines started during this tick land past n and wait for a later one. Entries are reached
    // by index because that growth may move the vector's storage.
    const size_t n = all.size();
    const long frame = Time::frameCount();
    for (size_t i = 0; i < n; ++i) {
        if (all[i].state->done) continue;
        if (!OwnerUsable(all[i])) {
            Finish(*all[i].state, &all[i]);
            continue;
        }
        auto& promise = HandleOf(*all[i].state).promise();
        if (promise.phase != phase) continue;
        // A routine that suspended in frame 10 is passed over by Update ticks until frame 11, so
        // one that waits for the next frame cannot step twice in a frame.
        if (phase == detail::WaitPhase::Update && promise.suspendFrame >= frame) continue;
        if (promise.ready && !promise.ready()) continue;
        // Copy: resuming may start routines, which grows the list.
        Entry e = all[i];
        Resume(e);
    }
    Compact();
}

void RoutineScheduler::Clear() {
    for (auto& e : Entries())
        if (e.state->frame) {
            Routine::Handle handle = HandleOf(*e.state);
            e.state->frame = nullptr;
            handle.destroy();
            // Handles kept elsewhere share this state and must see the routine as ended.
            e.state->done = true;
        }
    // The owners' lists keep only ended routines now; they go with their owners.
    Entries().clear();
}

size_t RoutineScheduler::Count() {
    size_t n = 0;
    // Ended entries remain until the next Tick, so the list's size alone could be too high.
    for (auto& e : Entries())
        if (!e.state->done) ++n;
    return n;
}

}  // namespace engine

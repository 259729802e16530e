/*
 * Hands out reusable wait objects for game time and real time. A request fills the pools on first
 * use, pops a wait or makes one if none is idle, and stamps it with its end time; keepWaiting
 * returns it to its pool once that time is reached. Waits owns the objects, while the pools and
 * callers hold bare pointers, so callers must not delete them.
 */
#include "Utilities/BetterWaitForSeconds.h"

#include <memory>
#include <vector>

#include "engine/core/RuntimeLocal.h"
#include "engine/core/Time.h"

namespace {
using GameWait = BetterWaitForSeconds::WaitForSecondsClass;
using RealWait = BetterWaitForSeconds::WaitForSecondsRealtimeClass;

// Every wait made in a run; they live as long as the run and are reused through the pools.
struct Waits {
    std::vector<std::unique_ptr<GameWait>> gameWaits;
    std::vector<std::unique_ptr<RealWait>> realWaits;
    std::stack<GameWait*> gamePool;
    std::stack<RealWait*> realPool;
    bool filled = false;
};
const engine::RuntimeLocal<Waits> waits;

template <typename W>
W* MakeWait(std::vector<std::unique_ptr<W>>& owned) {
    // Growing the vector moves the unique_ptrs and not the waits, so pointers already handed out
    // or pooled stay valid.
    owned.push_back(std::make_unique<W>());
    return owned.back().get();
}
}  // namespace

std::stack<BetterWaitForSeconds::WaitForSecondsClass*>& BetterWaitForSeconds::waitForSecondsPool() {
    return waits->gamePool;
}

std::stack<BetterWaitForSeconds::WaitForSecondsRealtimeClass*>&
BetterWaitForSeconds::waitForSecondsRealtimePool() {
    return waits->realPool;
}

void BetterWaitForSeconds::EnsureFilled() {
    if (waits->filled) return;
    waits->filled = true;
    for (int i = 0; i < POOL_INITIAL_SIZE; ++i) {
        waitForSecondsPool().push(MakeWait(waits->gameWaits));
        waitForSecondsRealtimePool().push(MakeWait(waits->realWaits));
    }
}

void BetterWaitForSeconds::WaitForSecondsClass::Initialize(float seconds) {
    // Stores an absolute end: 1.5 s asked for at time 12 gives 13.5, and keepWaiting turns false
    // at exactly 13.5.
    waitUntil = engine::Time::time() + seconds;
}

bool BetterWaitForSeconds::WaitForSecondsClass::keepWaiting() {
    if (engine::Time::time() < waitUntil) return true;
    // Once false is returned the wait may be given to another caller. Polling it again could pool
    // the same pointer twice, and two routines would then share one wait.
    Pool(this);
    return false;
}

void BetterWaitForSeconds::WaitForSecondsRealtimeClass::Initialize(float seconds) {
    // Must use the same clock as this class's keepWaiting, as the two values are compared
    // directly.
    waitUntil = engine::Time::realtimeSinceStartup() + seconds;
}

bool BetterWaitForSeconds::WaitForSecondsRealtimeClass::keepWaiting() {
    if (engine::Time::realtimeSinceStartup() < waitUntil) return true;
    Pool(this);
    return false;
}

BetterWaitForSeconds::WaitForSecondsClass* BetterWaitForSeconds::WaitForSeconds(float seconds) {
    EnsureFilled();
    auto& pool = waitForSecondsPool();
    WaitForSecondsClass* wait;
    // With four waits in use, a fifth request allocates; that one is pooled later too, so the pool
    // can grow to five.
    if (pool.empty()) {
        wait = MakeWait(waits->gameWaits);
    } else {
        wait = pool.top();
        pool.pop();
    }
    wait->Initialize(seconds);
    return wait;
}

BetterWaitForSeconds::WaitForSecondsRealtimeClass* BetterWaitForSeconds::WaitForSecondsRealtime(
    float seconds) {
    EnsureFilled();
    auto& pool = waitForSecondsRealtimePool();
    WaitForSecondsRealtimeClass* wait;
    if (pool.empty()) {
        wait = MakeWait(waits->realWaits);
    } else {
        wait = pool.top();
        pool.pop();
    }
    wait->Initialize(seconds);
    return wait;
}

void BetterWaitForSeconds::Pool(WaitForSecondsClass* wait) {
    waitForSecondsPool().push(wait);
}
void BetterWaitForSeconds::Pool(WaitForSecondsRealtimeClass* wait) {
    waitForSecondsRealtimePool().push(wait);
}

size_t BetterWaitForSeconds::WaitForSecondsPoolSize() {
    // Filled first, so a query before any wait reports 4 and not 0. Waits in use are not counted.
    EnsureFilled();
    return waitForSecondsPool().size();
}

size_t BetterWaitForSeconds::WaitForSecondsRealtimePoolSize() {
    EnsureFilled();
    return waitForSecondsRealtimePool().size();
}

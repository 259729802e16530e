#include "Utilities/BetterWaitForSeconds.h"

#include <memory>
#include <vector>

#include "engine/core/Time.h"

namespace {
// Every wait ever made; they live for the whole process and are reused through the pools.
template <typename W>
W* MakeWait() {
    static std::vector<std::unique_ptr<W>> owned;
    owned.push_back(std::make_unique<W>());
    return owned.back().get();
}
}  // namespace

std::stack<BetterWaitForSeconds::WaitForSecondsClass*>& BetterWaitForSeconds::waitForSecondsPool() {
    static std::stack<WaitForSecondsClass*> pool;
    return pool;
}

std::stack<BetterWaitForSeconds::WaitForSecondsRealtimeClass*>&
BetterWaitForSeconds::waitForSecondsRealtimePool() {
    static std::stack<WaitForSecondsRealtimeClass*> pool;
    return pool;
}

void BetterWaitForSeconds::EnsureFilled() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    for (int i = 0; i < POOL_INITIAL_SIZE; ++i) {
        waitForSecondsPool().push(MakeWait<WaitForSecondsClass>());
        waitForSecondsRealtimePool().push(MakeWait<WaitForSecondsRealtimeClass>());
    }
}

void BetterWaitForSeconds::WaitForSecondsClass::Initialize(float seconds) {
    waitUntil = engine::Time::time() + seconds;
}

bool BetterWaitForSeconds::WaitForSecondsClass::keepWaiting() {
    if (engine::Time::time() < waitUntil) return true;
    Pool(this);
    return false;
}

void BetterWaitForSeconds::WaitForSecondsRealtimeClass::Initialize(float seconds) {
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
    if (pool.empty()) {
        wait = MakeWait<WaitForSecondsClass>();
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
        wait = MakeWait<WaitForSecondsRealtimeClass>();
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
    EnsureFilled();
    return waitForSecondsPool().size();
}

size_t BetterWaitForSeconds::WaitForSecondsRealtimePoolSize() {
    EnsureFilled();
    return waitForSecondsRealtimePool().size();
}

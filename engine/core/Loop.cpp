#include "engine/core/Loop.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
struct Hook {
    LoopPhase phase;
    std::string key;
    std::function<void()> fn;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
std::mutex& PostMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Posted() {
    static std::vector<std::function<void()>> posted;
    return posted;
}
void RunHooks(LoopPhase phase) {
    auto hooks = Hooks();
    for (auto& h : hooks)
        if (h.phase == phase) {
            try {
                h.fn();
            } catch (const std::exception& e) {
                Log::Exception("Loop hook " + h.key + ": " + e.what());
            }
        }
}
}  // namespace

void Loop::AddHook(LoopPhase phase, const std::string& key, std::function<void()> fn) {
    RemoveHook(key);
    Hooks().push_back({phase, key, std::move(fn)});
}

void Loop::RemoveHook(const std::string& key) {
    auto& h = Hooks();
    std::erase_if(h, [&](const Hook& x) { return x.key == key; });
}

void Loop::Post(std::function<void()> action) {
    std::lock_guard lock(PostMutex());
    Posted().push_back(std::move(action));
}

void Loop::RunPosted() {
    for (;;) {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(PostMutex());
            batch.swap(Posted());
        }
        if (batch.empty()) return;
        for (auto& a : batch) {
            try {
                a();
            } catch (const std::exception& e) {
                Log::Exception(std::string("Posted action: ") + e.what());
            }
        }
    }
}

void Loop::RunFrame(double unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    RunPosted();
    World::RunPendingStarts();
    while (Time::TakeFixedStep()) {
        World::ForEachActive(
            [](Component& c) { World::SafeCall(c, "FixedUpdate", [&c] { c.FixedUpdate(); }); });
        RunHooks(LoopPhase::FixedStep);
    }
    Time::EndFixedSteps();
    World::RunPendingStarts();
    World::ForEachActive([](Component& c) { World::SafeCall(c, "Update", [&c] { c.Update(); }); });
    RoutineScheduler::Tick(detail::WaitPhase::Update);
    World::ForEachActive([](Component& c) { World::SafeCall(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
    RunHooks(LoopPhase::LateFrame);
    RoutineScheduler::Tick(detail::WaitPhase::EndOfFrame);
    RunHooks(LoopPhase::EndOfFrame);
    World::ProcessDestroyQueue();
    SceneManager::ProcessPending();
    World::Compact();
}

void Loop::Reset() {
    std::lock_guard lock(PostMutex());
    Posted().clear();
}

}  // namespace engine

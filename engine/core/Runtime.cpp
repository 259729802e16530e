/*
 * Claims the single process-wide runtime slot, builds the core facilities, and at the end takes
 * scenes, runtime-local values and facilities apart while the slot still points here. Facilities
 * live in a vector whose order is the build order; a lookup table of raw pointers mirrors it and
 * is rebuilt whenever the vector changes. Loop steps for all phases share one list, which is
 * filtered by phase when it runs.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Jobs.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/TaskPool.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {
std::atomic<Runtime*> current{nullptr};
}  // namespace

Runtime::Runtime(const Options& options) : options_(options), mainThread_(std::this_thread::get_id()) {
    Runtime* none = nullptr;
    // Claimed before any facility is built, so code run by AddTo can already reach Current(). A
    // second runtime throws outside the try below, which leaves the first one's pointer untouched.
    if (!current.compare_exchange_strong(none, this))
        throw RuntimeError("an engine runtime exists already: one runtime at a time");
    try {
        // The core, in the order its parts lean on each other: the folders and the build's
        // settings, the clock, the main-thread queue and the workers that post to it, the
        // resources and templates scenes are built from, the objects, their routines, the scenes.
        Application::AddTo(*this);
        Settings::AddTo(*this);
        Time::AddTo(*this);
        MainThread::AddTo(*this);
        TaskPool::AddTo(*this);
        Jobs::AddTo(*this);
        Resources::AddTo(*this);
        Templates::AddTo(*this);
        World::AddTo(*this);
        RoutineScheduler::AddTo(*this);
        SceneManager::AddTo(*this);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the slot is given back here;
        // otherwise no later runtime could be made.
        facilities_.clear();
        Index();
        current = nullptr;
        throw;
    }
}

Runtime::~Runtime() {
    try {
        TaskPool::WaitIdle();
        SceneManager::Reset();
        // Objects going away may have started tasks (a last save).
        TaskPool::WaitIdle();
        RoutineScheduler::Clear();
        World::Compact();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Runtime teardown: ") + e.what());
    }
    DropLocals();
    for (auto it = facilities_.rbegin(); it != facilities_.rend(); ++it) it->facility->ShutDown();
    // Each entry leaves the list and the table before it is destroyed, so its destructor can still
    // find older facilities but not itself.
    while (!facilities_.empty()) {
        auto entry = std::move(facilities_.back());
        facilities_.pop_back();
        Index();
        entry.facility.reset();
    }
    // Values made while the facilities went away.
    DropLocals();
    current = nullptr;
}

void Runtime::Index() {
    AddressTable<std::type_info, Facility*> table(facilities_.size());
    for (const auto& entry : facilities_) table.Insert(entry.type, entry.facility.get());
    table_ = std::move(table);
}

Runtime& Runtime::Current() {
    Runtime* runtime = current.load(std::memory_order_acquire);
    if (!runtime)
        throw RuntimeError("there is no engine runtime: main() makes one, and so does every TestWorld");
    return *runtime;
}

bool Runtime::Exists() {
    return current.load(std::memory_order_acquire) != nullptr;
}

void Runtime::AddStep(LoopPhase phase, std::string name, std::function<void()> step) {
    steps_.push_back({phase, std::move(name), std::move(step)});
}

void Runtime::AddStepBefore(LoopPhase phase, const std::string& before, std::string name,
                            std::function<void()> step) {
    // With steps A and B in one phase, adding C before B gives A, C, B. An unknown name yields
    // end(), so the step is appended.
    auto at = std::find_if(steps_.begin(), steps_.end(),
                           [&](const Step& s) { return s.phase == phase && s.name == before; });
    steps_.insert(at, {phase, std::move(name), std::move(step)});
}

void Runtime::RemoveStep(const std::string& name) {
    std::erase_if(steps_, [&](const Step& s) { return s.name == name; });
}

void Runtime::RunSteps(LoopPhase phase) {
    // Steps must not add steps: growing the vector would invalidate this loop. A std::exception is
    // logged and the following steps still run.
    for (auto& step : steps_) {
        if (step.phase != phase) continue;
        try {
            step.run();
        } catch (const std::exception& e) {
            Log::Exception("Loop step " + step.name + ": " + e.what());
        }
    }
}

void Runtime::DropLocals() {
    // Newest first; a value's destructor may read another runtime-local value.
    for (;;) {
        // Declared outside the lock so the value dies after the mutex is released; its destructor
        // may call Local(), which takes the same non-recursive mutex.
        std::unique_ptr<LocalBase> value;
        {
            std::lock_guard lock(localsMutex_);
            if (localOrder_.empty()) return;
            const void* key = localOrder_.back();
            localOrder_.pop_back();
            auto found = locals_.find(key);
            value = std::move(found->second);
            locals_.erase(found);
        }
        value.reset();
    }
}

}  // namespace engine

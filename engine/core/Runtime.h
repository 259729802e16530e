#pragma once
// The engine's state for one run of the game, or for one test: every facility (the clock, the
// scenes, the routines, the main-thread queue, the preferences, physics, HTTP, ...) is an object
// the runtime owns. Facilities are built in one written order and torn down in reverse; the static
// facades the game calls (Time::deltaTime(), SceneManager::LoadScene, ...) forward to the current
// runtime. One runtime exists at a time: main() makes it, and so does every TestWorld.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/core/AddressTable.h"
#include "engine/core/Loop.h"
#include "engine/core/TypeName.h"

namespace engine {

// A piece of engine state the runtime owns.
class Facility {
public:
    virtual ~Facility() = default;
    // Called on every facility, newest first, before any is destroyed: worker threads stop here,
    // so that no thread looks up a facility while the runtime takes them apart.
    virtual void ShutDown() {}
};

// Raised when there is no runtime, or the runtime lacks a facility that is asked for.
class RuntimeError : public std::logic_error {
public:
    explicit RuntimeError(const std::string& what) : std::logic_error(what) {}
};

class ParsedContent;

class Runtime {
public:
    struct Options {
        // The data folder; empty: $CURBSIDE_DATA_DIR, else $XDG_DATA_HOME/curbside, else
        // ~/.local/share/curbside.
        std::filesystem::path dataPath;
        // The authored content folder; empty: $CURBSIDE_CONTENT_DIR, else the build's content/.
        std::filesystem::path contentPath;
        // A folder to read resources from in place of <content>/Resources (a test's fixture).
        std::filesystem::path resources;
        // Frames advance a manual clock (tests) in place of the real one.
        bool manualClock = false;
        // A store of parsed content files shared with other runtimes (the test programs'); none:
        // each read parses its file.
        std::shared_ptr<ParsedContent> parsedContent;
    };

    // Builds the core's facilities; the thread that makes the runtime is its main thread.
    explicit Runtime(const Options& options);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // Tears the run down: waits for the background tasks, unloads every scene (each object's
    // OnDestroy still sees every facility), drops the game's per-run values, stops the facilities'
    // threads, then destroys the facilities newest first.
    virtual ~Runtime();

    // The runtime that exists now; throws RuntimeError when there is none.
    static Runtime& Current();
    static bool Exists();

    const Options& options() const { return options_; }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Adds a facility after the ones already built.
    template <typename F, typename... Args>
    F& Add(Args&&... args) {
        if (Find<F>()) throw RuntimeError("the runtime already has " + TypeName<F>());
        auto owned = std::make_unique<F>(std::forward<Args>(args)...);
        F& added = *owned;
        facilities_.push_back({&typeid(F), std::move(owned)});
        Index();
        return added;
    }
    // The facility of type F; none when the runtime lacks it. Found in constant time by the address
    // of F's type_info; a type the table does not know by that address is looked for by name.
    template <typename F>
    F* Find() const {
        const std::type_info* type = &typeid(F);
        if (Facility* const* found = table_.Find(type)) return static_cast<F*>(*found);
        return static_cast<F*>(FindByName(*type));
    }
    // The same by a walk of every facility comparing types by name: what a lookup of a type missing
    // from the table costs.
    Facility* FindByName(const std::type_info& type) const {
        for (const auto& entry : facilities_)
            if (entry.type == &type || *entry.type == type) return entry.facility.get();
        return nullptr;
    }
    // How many facilities the runtime holds.
    size_t facilityCount() const { return facilities_.size(); }
    // The facility of type F; throws RuntimeError when the runtime lacks it.
    template <typename F>
    F& Get() const {
        if (F* found = Find<F>()) return *found;
        throw RuntimeError("the engine runtime has no " + TypeName<F>());
    }

    // What a loop phase runs after the core's own steps, in the order added (see EngineRuntime).
    void AddStep(LoopPhase phase, std::string name, std::function<void()> step);
    // Adds a step just before the step named `before` (at the end of the phase when there is none).
    void AddStepBefore(LoopPhase phase, const std::string& before, std::string name,
                       std::function<void()> step);
    // Removes the steps of that name; not from inside a step.
    void RemoveStep(const std::string& name);
    void RunSteps(LoopPhase phase);

    // The value a RuntimeLocal holds in this run, made by `make` at its first use.
    template <typename T>
    T& Local(const void* key, const std::function<std::unique_ptr<T>()>& make) {
        std::lock_guard lock(localsMutex_);
        auto found = locals_.find(key);
        if (found == locals_.end()) {
            found = locals_.emplace(key, std::make_unique<LocalValue<T>>(make())).first;
            localOrder_.push_back(key);
        }
        return *static_cast<LocalValue<T>&>(*found->second).value;
    }

private:
    struct Entry {
        const std::type_info* type;
        std::unique_ptr<Facility> facility;
    };
    // Rebuilds the table from the facilities.
    void Index();
    struct Step {
        LoopPhase phase;
        std::string name;
        std::function<void()> run;
    };
    struct LocalBase {
        virtual ~LocalBase() = default;
    };
    template <typename T>
    struct LocalValue : LocalBase {
        explicit LocalValue(std::unique_ptr<T> v) : value(std::move(v)) {}
        std::unique_ptr<T> value;
    };
    void DropLocals();

    Options options_;
    std::thread::id mainThread_;
    std::vector<Entry> facilities_;
    // The facilities by the address of their type_info.
    AddressTable<std::type_info, Facility*> table_;
    std::vector<Step> steps_;
    std::mutex localsMutex_;
    std::map<const void*, std::unique_ptr<LocalBase>> locals_;
    std::vector<const void*> localOrder_;
};

}  // namespace engine

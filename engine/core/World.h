#pragma once
// Object lifetimes: creation, activation, the registry the frame loop walks, and destruction.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Runtime;

// Destroys an object at the end of the frame (after `delay` seconds of game time when given).
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
inline void Destroy(GameObject& object) {
    Destroy(&object);
}
void DestroyImmediate(GameObject* object);
// Moves the object's root to the scene that outlives scene changes.
void DontDestroyOnLoad(GameObject& object);

// Awakes of components added while a scope lives run when the outermost scope ends, so builders
// can wire fields before anything wakes.
class DeferAwake {
public:
    DeferAwake();
    ~DeferAwake();
    DeferAwake(const DeferAwake&) = delete;
    DeferAwake& operator=(const DeferAwake&) = delete;
};

class World {
public:
    // Every live component, in creation order; slots of destroyed ones are empty until compacted.
    static std::vector<Component*>& Components();
    static void RunPendingStarts();
    template <typename F>
    static void ForEachActive(F&& f) {
        auto& all = Components();
        const size_t n = all.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = all[i];
            if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy()) f(*c);
        }
    }
    // Calls f on every started, enabled and active component that overrides the callback (one of
    // kFixedUpdateCallback, kUpdateCallback, kLateUpdateCallback), in creation order.
    template <typename F>
    static void ForEachWith(unsigned callback, F&& f) {
        auto& list = CallbackList(callback);
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy()) f(*c);
        }
    }
    static std::vector<Component*>& CallbackList(unsigned callback);
    // Runs a lifecycle callback, logging an exception instead of letting it escape.
    static void SafeCall(Component& c, const char* what, const std::function<void()>& fn);
    static void ProcessDestroyQueue();
    static void Compact();

    // Internal steps.
    static void Register(Component* c);
    static void Unregister(Component* c);
    static void OnBecameActive(GameObject& go);
    static void OnBecameInactive(GameObject& go);
    // Deactivates the components of the objects, in order (a subtree that went inactive).
    static void DeactivateObjects(const std::vector<GameObject*>& objects);
    static void Activate(Component& c);
    static void Deactivate(Component& c);
    static void DestroyObjectNow(GameObject& go);
    // Marks the object and its components destroyed, stops their routines and runs their OnDestroy.
    static void MarkDestroyedAndNotify(GameObject& object);
    static void DestroyComponentNow(Component& c);
    static void DestroySceneObjects(Scene& scene);
    static void MarkForDestroy(GameObject& object);
    static void MoveToPersistentScene(GameObject& object);
    // Moves the object and its descendants to another scene (a child follows its new parent's scene).
    static void MoveToScene(GameObject& object, Scene& target);
    // Takes a subtree's objects out of their scenes' object lists, in the subtree's order.
    static std::vector<std::unique_ptr<GameObject>> TakeOut(const std::vector<GameObject*>& subtree);
    static bool awakeDeferred();
    // The transforms changed while something below them is watched (see Transform::Watch): queued at
    // their first change, taken all at once; a transform destroyed meanwhile leaves an empty slot.
    static std::size_t QueueMoved(Transform& t);
    static void ForgetMoved(Transform& t);
    static std::vector<Transform*> TakeQueuedMoves();
    static void DeferredAwake(Component* c);

    static void AddTo(Runtime& runtime);
};

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : World::Components()) {
        if (!c) continue;
        if (!includeInactive && !(c->enabled() && c->gameObject().activeInHierarchy())) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : World::Components()) {
        if (!c) continue;
        if (!includeInactive && !(c->enabled() && c->gameObject().activeInHierarchy())) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

}  // namespace engine

#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/AddressTable.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {
struct WorldState : Facility {
    std::vector<Component*> components;
    std::vector<Component*> pendingStart;
    // The lists of starts being run (more than one when a start runs the starts of a frame), whose
    // components not reached yet are still pending.
    std::vector<std::vector<Component*>*> startsRunning;
    int deferDepth = 0;
    std::vector<Ref<Component>> deferredAwake;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue;
    size_t emptySlots = 0;
    // The components that override FixedUpdate, Update and LateUpdate, in creation order; slots of
    // destroyed ones are empty until compacted.
    std::vector<Component*> callbackLists[3];
    size_t emptyCallbackSlots = 0;
    // Changed transforms with something watched at or below them, for Transform::TakeMoved.
    std::vector<Transform*> moved;
};
WorldState& S() {
    return Runtime::Current().Get<WorldState>();
}

// The object and its descendants, parents before children; with `refs`, a reference to each too,
// taken while the walk is at the object.
void CollectSubtree(GameObject& go, std::vector<GameObject*>& out,
                    std::vector<Ref<GameObject>>* refs = nullptr) {
    out.push_back(&go);
    if (refs) refs->emplace_back(&go);
    for (Transform* child : go.transform().children()) CollectSubtree(child->gameObject(), out, refs);
}

constexpr unsigned kCallbackBits[3] = {kFixedUpdateCallback, kUpdateCallback, kLateUpdateCallback};
constexpr size_t kNoPlace = static_cast<size_t>(-1);
}  // namespace

void World::AddTo(Runtime& runtime) {
    runtime.Add<WorldState>();
}

std::vector<Component*>& World::Components() {
    return S().components;
}

std::vector<Component*>& World::CallbackList(unsigned callback) {
    auto& lists = S().callbackLists;
    return callback == kFixedUpdateCallback ? lists[0] : callback == kUpdateCallback ? lists[1] : lists[2];
}

void World::SafeCall(Component& c, const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(TypeNameOf(typeid(c)) + "." + what + ": " + e.what());
    } catch (...) {
        Log::Exception(TypeNameOf(typeid(c)) + "." + what + ": unknown exception");
    }
}

void World::Register(Component* c) {
    WorldState& s = S();
    c->registryIndex_ = s.components.size();
    s.components.push_back(c);
    for (int k = 0; k < 3; ++k)
        if (c->callbacks_ & kCallbackBits[k]) {
            c->callbackIndex_[k] = s.callbackLists[k].size();
            s.callbackLists[k].push_back(c);
        }
}

void World::Unregister(Component* c) {
    WorldState& s = S();
    auto& all = s.components;
    if (c->registryIndex_ < all.size() && all[c->registryIndex_] == c) {
        all[c->registryIndex_] = nullptr;
        ++s.emptySlots;
    }
    for (int k = 0; k < 3; ++k) {
        auto& list = s.callbackLists[k];
        const size_t at = c->callbackIndex_[k];
        if (at < list.size() && list[at] == c) {
            list[at] = nullptr;
            ++s.emptyCallbackSlots;
        }
        c->callbackIndex_[k] = kNoPlace;
    }
    // A component destroyed before its start leaves an empty slot, in the list still filling or in
    // one being run, which skips it.
    if (c->startPending_) {
        const size_t at = c->startSlot_;
        if (at < s.pendingStart.size() && s.pendingStart[at] == c) {
            s.pendingStart[at] = nullptr;
        } else {
            for (auto* running : s.startsRunning)
                if (at < running->size() && (*running)[at] == c) (*running)[at] = nullptr;
        }
        c->startPending_ = false;
    }
    c->registryIndex_ = kNoPlace;
}

void World::Compact() {
    WorldState& s = S();
    if (s.emptySlots > 0) {
        auto& all = s.components;
        all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
        for (size_t i = 0; i < all.size(); ++i) all[i]->registryIndex_ = i;
        s.emptySlots = 0;
    }
    if (s.emptyCallbackSlots > 0) {
        for (int k = 0; k < 3; ++k) {
            auto& list = s.callbackLists[k];
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            for (size_t i = 0; i < list.size(); ++i) list[i]->callbackIndex_[k] = i;
        }
        s.emptyCallbackSlots = 0;
    }
}

std::size_t World::QueueMoved(Transform& t) {
    auto& moved = S().moved;
    moved.push_back(&t);
    return moved.size() - 1;
}

void World::ForgetMoved(Transform& t) {
    auto& moved = S().moved;
    if (t.queueIndex_ < moved.size() && moved[t.queueIndex_] == &t) moved[t.queueIndex_] = nullptr;
}

std::vector<Transform*> World::TakeQueuedMoves() {
    return std::exchange(S().moved, {});
}

bool World::awakeDeferred() {
    return S().deferDepth > 0;
}

void World::DeferredAwake(Component* c) {
    S().deferredAwake.emplace_back(c);
}

DeferAwake::DeferAwake() {
    ++S().deferDepth;
}

DeferAwake::~DeferAwake() {
    if (--S().deferDepth > 0) return;
    auto pending = std::move(S().deferredAwake);
    S().deferredAwake.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (c && !c->markedForDestroy() && c->gameObject().activeInHierarchy()) World::Activate(*c);
    }
}

void World::Activate(Component& c) {
    if (!c.awakened_) {
        c.awakened_ = true;
        Ref<Component> guard(&c);
        SafeCall(c, "Awake", [&c] { c.Awake(); });
        if (!guard) return;
    }
    if (c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy()) {
        c.enableCalled_ = true;
        SafeCall(c, "OnEnable", [&c] { c.OnEnable(); });
        if (!c.started_ && !c.startPending_) {
            c.startPending_ = true;
            auto& pending = S().pendingStart;
            c.startSlot_ = pending.size();
            pending.push_back(&c);
        }
    }
}

void World::Deactivate(Component& c) {
    RoutineScheduler::StopAll(&c);
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        SafeCall(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void World::OnBecameActive(GameObject& go) {
    if (awakeDeferred()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* o : subtree) {
        if (!o->activeInHierarchy()) continue;
        // Copy: callbacks may add components.
        std::vector<Ref<Component>> comps;
        for (Component* c : o->components_) comps.emplace_back(c);
        for (auto& r : comps)
            if (Component* c = r.get()) Activate(*c);
    }
}

void World::OnBecameInactive(GameObject& go) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    DeactivateObjects(subtree);
}

void World::DeactivateObjects(const std::vector<GameObject*>& objects) {
    std::vector<Ref<Component>> comps;
    for (GameObject* o : objects) {
        auto& own = o->components_;
        // An object's only component needs no guard: nothing of the object is read after its call.
        if (own.size() == 1) {
            Deactivate(*own.front());
            continue;
        }
        // Copy: callbacks may add or destroy components.
        comps.clear();
        for (Component* c : own) comps.emplace_back(c);
        for (auto& r : comps)
            if (Component* c = r.get()) Deactivate(*c);
    }
}

void World::RunPendingStarts() {
    WorldState& s = S();
    std::vector<Component*> pending = std::move(s.pendingStart);
    s.pendingStart.clear();
    s.startsRunning.push_back(&pending);
    struct Done {
        WorldState& s;
        ~Done() { s.startsRunning.pop_back(); }
    } done{s};
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c) continue;
        c->startPending_ = false;
        if (c->started_) continue;
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
        c->started_ = true;
        SafeCall(*c, "Start", [c] { c->Start(); });
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = *c.gameObject_;
    // An object's one transform is part of it and goes only with it.
    if (&c == &go.transform_) return;
    Deactivate(c);
    if (c.awakened_) SafeCall(c, "OnDestroy", [&c] { c.OnDestroy(); });
    auto& comps = go.components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (*it == &c) {
            comps.erase(it);
            Unregister(&c);
            delete &c;
            break;
        }
}

void World::MarkDestroyedAndNotify(GameObject& o) {
    o.markedForDestroy_ = true;
    for (Component* c : o.components_) {
        c->markedForDestroy_ = true;
        RoutineScheduler::StopAll(c);
        if (c->awakened_ && c != &o.transform_) SafeCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
}

std::vector<std::unique_ptr<GameObject>> World::TakeOut(const std::vector<GameObject*>& subtree) {
    // The subtree's objects by address, with their places in it, so that one pass over the list of
    // each scene involved takes them out, keeping the order of the rest: the pass reads the list
    // only, not the objects that stay (which lie all over memory, however many the scene holds).
    AddressTable<GameObject, size_t> places(subtree.size());
    std::vector<Scene*> scenes;
    for (size_t i = 0; i < subtree.size(); ++i) {
        places.Insert(subtree[i], i);
        Scene* scene = subtree[i]->scene_;
        if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
    }
    std::vector<std::unique_ptr<GameObject>> taken(subtree.size());
    for (Scene* scene : scenes) {
        auto& objs = scene->objects_;
        size_t kept = 0;
        for (size_t i = 0; i < objs.size(); ++i) {
            if (const size_t* place = places.Find(objs[i].get())) {
                taken[*place] = std::move(objs[i]);
            } else {
                if (kept != i) objs[kept] = std::move(objs[i]);
                ++kept;
            }
        }
        objs.resize(kept);
    }
    std::erase(taken, nullptr);
    return taken;
}

void World::DestroyObjectNow(GameObject& go) {
    std::vector<GameObject*> subtree;
    std::vector<Ref<GameObject>> refs;
    CollectSubtree(go, subtree, &refs);
    if (go.activeInHierarchy()) DeactivateObjects(subtree);
    for (auto& r : refs)
        if (GameObject* o = r.get()) MarkDestroyedAndNotify(*o);
    // Detach from the parent, then free the whole subtree from its scene.
    if (GameObject* root = refs.front().get()) {
        if (Transform* p = root->transform().parent()) {
            auto& s = p->children_;
            s.erase(std::remove(s.begin(), s.end(), &root->transform()), s.end());
            if (root->transform().countedAsDying_) --p->dyingChildren_;
            root->transform().countedAsDying_ = false;
            root->transform().CountWatchesInAncestors(-1);
            root->transform().parent_ = nullptr;
        }
    }
    // No callback runs from here on. The references go now, so that each object's life token is
    // freed with the object rather than in a walk of its own afterwards.
    std::vector<GameObject*>& live = subtree;
    live.clear();
    for (auto& r : refs) {
        if (GameObject* o = r.get()) {
            live.push_back(o);
            o->transform_.children_.clear();
            o->transform_.parent_ = nullptr;
        }
        r.reset();
    }
    auto owned = TakeOut(live);
    for (auto& o : owned) o.reset();
}

void World::DestroySceneObjects(Scene& scene) {
    // The scene's objects are taken out whole and their callbacks run root by root, so each subtree
    // sees an intact hierarchy; objects made by those callbacks are handled in the next round.
    while (!scene.objects_.empty()) {
        std::vector<std::unique_ptr<GameObject>> batch;
        batch.swap(scene.objects_);
        std::vector<Ref<GameObject>> roots;
        for (auto& o : batch)
            if (!o->transform().parent()) roots.emplace_back(o.get());
        for (auto& root : roots) {
            GameObject* go = root.get();
            if (!go) continue;
            if (go->activeInHierarchy()) OnBecameInactive(*go);
            std::vector<GameObject*> subtree;
            CollectSubtree(*go, subtree);
            for (GameObject* o : subtree) MarkDestroyedAndNotify(*o);
        }
        for (auto& o : batch) {
            o->transform_.children_.clear();
            o->transform_.parent_ = nullptr;
        }
        batch.clear();
    }
}

void World::ProcessDestroyQueue() {
    auto& q = S().destroyQueue;
    if (q.empty()) return;
    double now = Time::timeAsDouble();
    std::vector<WorldState::PendingDestroy> due, later;
    for (auto& p : q) (p.at <= now ? due : later).push_back(p);
    q = std::move(later);
    for (auto& p : due) {
        if (GameObject* go = p.object.get())
            DestroyObjectNow(*go);
        else if (Component* c = p.component.get())
            DestroyComponentNow(*c);
    }
}

void World::MarkForDestroy(GameObject& object) {
    object.markedForDestroy_ = true;
    // Its parent's child queries skip it from now on.
    Transform& t = object.transform();
    if (t.parent_ && !t.countedAsDying_) {
        t.countedAsDying_ = true;
        ++t.parent_->dyingChildren_;
    }
}

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay <= 0) World::MarkForDestroy(*object);
    S().destroyQueue.push_back(
        {Ref<GameObject>(object), nullptr, Time::timeAsDouble() + std::max(0.0f, delay)});
}

void Destroy(Component* component, float delay) {
    if (!component) return;
    S().destroyQueue.push_back(
        {nullptr, Ref<Component>(component), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void DestroyImmediate(GameObject* object) {
    if (object) World::DestroyObjectNow(*object);
}

void DontDestroyOnLoad(GameObject& object) {
    World::MoveToPersistentScene(object);
}

void World::MoveToPersistentScene(GameObject& object) {
    MoveToScene(object.transform().root().gameObject(), SceneManager::DontDestroyOnLoadScene());
}

void World::MoveToScene(GameObject& object, Scene& target) {
    if (object.scene_ == &target) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (auto& o : TakeOut(subtree)) {
        o->scene_ = &target;
        o->transform_.NoteChange();
        target.objects_.push_back(std::move(o));
    }
}

}  // namespace engine

#include "engine/core/World.h"

#include <algorithm>
#include <exception>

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
    int deferDepth = 0;
    std::vector<Ref<Component>> deferredAwake;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue;
    size_t emptySlots = 0;
};
WorldState& S() {
    return Runtime::Current().Get<WorldState>();
}

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

void World::AddTo(Runtime& runtime) {
    runtime.Add<WorldState>();
}

std::vector<Component*>& World::Components() {
    return S().components;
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
    c->registryIndex_ = S().components.size();
    S().components.push_back(c);
}

void World::Unregister(Component* c) {
    auto& all = S().components;
    if (c->registryIndex_ < all.size() && all[c->registryIndex_] == c) {
        all[c->registryIndex_] = nullptr;
        ++S().emptySlots;
    }
    auto& ps = S().pendingStart;
    std::replace(ps.begin(), ps.end(), c, static_cast<Component*>(nullptr));
    c->registryIndex_ = static_cast<size_t>(-1);
}

void World::Compact() {
    auto& all = S().components;
    if (S().emptySlots == 0) return;
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    for (size_t i = 0; i < all.size(); ++i) all[i]->registryIndex_ = i;
    S().emptySlots = 0;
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
            S().pendingStart.push_back(&c);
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
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& r : comps)
            if (Component* c = r.get()) Activate(*c);
    }
}

void World::OnBecameInactive(GameObject& go) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* o : subtree) {
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& r : comps)
            if (Component* c = r.get()) Deactivate(*c);
    }
}

void World::RunPendingStarts() {
    auto pending = std::move(S().pendingStart);
    S().pendingStart.clear();
    for (Component* c : pending) {
        if (!c) continue;
        c->startPending_ = false;
        if (c->started_) continue;
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
        c->started_ = true;
        SafeCall(*c, "Start", [c] { c->Start(); });
    }
}

void World::DestroyComponentNow(Component& c) {
    if (dynamic_cast<Transform*>(&c)) return;
    GameObject& go = *c.gameObject_;
    Deactivate(c);
    if (c.awakened_) SafeCall(c, "OnDestroy", [&c] { c.OnDestroy(); });
    auto& comps = go.components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            std::unique_ptr<Component> owned = std::move(*it);
            comps.erase(it);
            Unregister(owned.get());
            break;
        }
}

void World::MarkDestroyedAndNotify(GameObject& o) {
    o.markedForDestroy_ = true;
    for (auto& c : o.components_) {
        c->markedForDestroy_ = true;
        RoutineScheduler::StopAll(c.get());
        if (c->awakened_ && !dynamic_cast<Transform*>(c.get())) {
            Component* raw = c.get();
            SafeCall(*raw, "OnDestroy", [raw] { raw->OnDestroy(); });
        }
    }
}

void World::DestroyObjectNow(GameObject& go) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    if (go.activeInHierarchy()) OnBecameInactive(go);
    for (auto& r : refs)
        if (GameObject* o = r.get()) MarkDestroyedAndNotify(*o);
    // Detach from the parent, then free the whole subtree from its scene.
    if (GameObject* root = refs.front().get()) {
        if (Transform* p = root->transform().parent()) {
            auto& s = p->children_;
            s.erase(std::remove(s.begin(), s.end(), &root->transform()), s.end());
            if (root->transform().countedAsDying_) --p->dyingChildren_;
            root->transform().countedAsDying_ = false;
            root->transform().parent_ = nullptr;
        }
    }
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        auto& objs = o->scene_->objects_;
        for (auto it = objs.begin(); it != objs.end(); ++it)
            if (it->get() == o) {
                std::unique_ptr<GameObject> owned = std::move(*it);
                objs.erase(it);
                owned->transform_->children_.clear();
                owned->transform_->parent_ = nullptr;
                break;
            }
    }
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
            o->transform_->children_.clear();
            o->transform_->parent_ = nullptr;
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
    GameObject& root = object.transform().root().gameObject();
    Scene& target = SceneManager::DontDestroyOnLoadScene();
    if (&root.scene() == &target) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        auto& from = o->scene_->objects_;
        for (auto it = from.begin(); it != from.end(); ++it)
            if (it->get() == o) {
                target.objects_.push_back(std::move(*it));
                from.erase(it);
                break;
            }
        o->scene_ = &target;
    }
}

}  // namespace engine

/*
 * Builds and tears down a scene object, switches its activity and looks objects up across the
 * scenes. Attach takes ownership of a component and registers it with World, then either defers
 * its awakening or activates it if the object is active. An object counts as active only while its
 * own flag and those of its ancestors are set, and the static lookups return only such objects.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(*this) {
    // The transform is a member and never passes through Attach, so its back pointer, lifecycle
    // flags and empty callback mask are set here.
    transform_.gameObject_ = this;
    transform_.awakened_ = true;
    transform_.started_ = true;
    transform_.callbacks_ = kNoCallbacks;
    components_.push_back(&transform_);
    World::Register(&transform_);
}

GameObject::~GameObject() {
    for (Component* c : components_) World::Unregister(c);
    // Newest first: the transform, which the others may still read as they go, goes last, with the
    // object itself.
    while (components_.size() > 1) {
        // Stops at one entry because the first is the transform, a member that must not be
        // deleted.
        delete components_.back();
        components_.pop_back();
    }
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Compared with the state after the change, so flipping the flag under an inactive parent
    // tells World nothing.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    bool now = activeInHierarchy();
    if (was && !now) World::OnBecameInactive(*this);
    if (!was && now) World::OnBecameActive(*this);
}

GameObject& GameObject::CreateChild(const std::string& name) {
    GameObject& child = scene_->CreateObject(name);
    child.transform().SetParent(&transform_, false);
    child.SetLayer(layer_);
    return child;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(c);
    // Let go only once the list holds the pointer; if push_back throws, the unique_ptr still frees
    // the component.
    component.release();
    World::Register(c);
    if (World::awakeDeferred())
        World::DeferredAwake(c);
    else if (activeInHierarchy())
        World::Activate(*c);
}

namespace {
GameObject* FindByPath(Transform& root, const std::string& path) {
    // For "Canvas/BackButton" the slash is at 6: the root must be named "Canvas", and "BackButton"
    // goes to its Find. Without a slash the whole path is the root's name.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    if (root.gameObject().name() != first) return nullptr;
    if (slash == std::string::npos) return &root.gameObject();
    Transform* t = root.Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& rawPath) {
    std::string path = rawPath;
    bool rootOnly = !path.empty() && path[0] == '/';
    if (rootOnly) path = path.substr(1);
    bool hasPath = path.find('/') != std::string::npos;
    for (Scene* scene : SceneManager::AllScenes()) {
        for (auto& obj : scene->objects()) {
            if (obj->markedForDestroy_) continue;
            GameObject* found = nullptr;
            if (hasPath || rootOnly) {
                // Paths start at a root, so "/Canvas" skips a nested object of that name, while
                // plain "Canvas" can match it.
                if (obj->transform().parent()) continue;
                found = FindByPath(obj->transform(), path);
            } else if (obj->name() == path) {
                found = obj.get();
            }
            // An inactive match doesn't end the search; a later active one can still be returned.
            if (found && found->activeInHierarchy()) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : SceneManager::AllScenes())
        for (auto& obj : scene->objects())
            if (obj->tag_ == tag && obj->activeInHierarchy() && !obj->markedForDestroy_)
                out.push_back(obj.get());
    return out;
}

}  // namespace engine

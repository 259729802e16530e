#pragma once
// A behaviour attached to a game object; the lifecycle callbacks are its virtuals.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// The per-frame callbacks a component class overrides; the frame loop calls only those.
enum CallbackMask : unsigned {
    kNoCallbacks = 0,
    kFixedUpdateCallback = 1u << 0,
    kUpdateCallback = 1u << 1,
    kLateUpdateCallback = 1u << 2,
    kEveryCallback = kFixedUpdateCallback | kUpdateCallback | kLateUpdateCallback,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // Behaviour switch; a disabled component gets no Update and its OnDisable runs.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    RoutineHandle StartRoutine(Routine routine) { return RoutineScheduler::Start(this, std::move(routine)); }
    void StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }
    void StopAllRoutines() { RoutineScheduler::StopAll(this); }

    // Lifecycle, in frame order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Engine bookkeeping.
    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    bool markedForDestroy() const { return markedForDestroy_; }
    // The per-frame callbacks the frame loop calls on this component.
    unsigned callbacks() const { return callbacks_; }

protected:
    Component() = default;
    explicit Component(SameLifeAs life) : Object(life) {}

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startPending_ = false;
    bool markedForDestroy_ = false;
    size_t registryIndex_ = static_cast<size_t>(-1);
    // Its place in the list of components waiting for Start, while startPending_.
    size_t startSlot_ = static_cast<size_t>(-1);
    // Set from the class when the component is added; a component made any other way gets them all.
    unsigned callbacks_ = kEveryCallback;
    // Places in the frame loop's lists of FixedUpdate, Update and LateUpdate.
    size_t callbackIndex_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1)};
    // The routines started on this component, so that stopping them looks at those only; those
    // that ended are dropped when the list has doubled, or when they are stopped.
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

namespace detail {
// Whether T (or a class between it and Component) declares its own FixedUpdate, Update or
// LateUpdate: naming the member through T finds Component's only when none does. One that cannot
// be named from here (declared private, or ambiguous) counts as overridden.
template <typename T>
constexpr unsigned CallbacksOf() {
    unsigned mask = kNoCallbacks;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            mask |= kFixedUpdateCallback;
    } else {
        mask |= kFixedUpdateCallback;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdateCallback;
    } else {
        mask |= kUpdateCallback;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            mask |= kLateUpdateCallback;
    } else {
        mask |= kLateUpdateCallback;
    }
    return mask;
}
}  // namespace detail

}  // namespace engine

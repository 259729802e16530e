#pragma once
// A behaviour attached to a game object; the lifecycle callbacks are its virtuals.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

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

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startPending_ = false;
    bool markedForDestroy_ = false;
    size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace engine

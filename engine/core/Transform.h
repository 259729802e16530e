#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when worldPositionStays is true.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    // The children that live on: one destroyed in this frame is no longer counted or returned,
    // although it stays in the hierarchy until the end of the frame.
    int childCount() const { return static_cast<int>(children_.size()) - dyingChildren_; }
    Transform* GetChild(int index) const;
    // Every child, those being destroyed included.
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of names separated by "/" (inactive objects included).
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform& other) const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 v) {
        localPosition_ = v;
        NoteChange();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        NoteChange();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 v) {
        localScale_ = v;
        NoteChange();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::up());

    // Counts the changes of this transform's place: its local values, its parent, its object's layer
    // and scene. With its ancestors' counts it tells whether its world pose may have moved.
    std::uint64_t changeCount() const { return changes_; }
    // Counts a change made to the object that the counts should show.
    void NoteChange() {
        ++changes_;
        if (watchedBelow_ != 0 && !queued_) QueueMove();
    }

    // A facility that keeps something in step with a transform's world pose (the physics' static
    // colliders) watches it instead of comparing its pose every step: TakeMoved gives every watched
    // transform that may have moved since the last call, because it or an ancestor changed. Each
    // Watch is undone by an Unwatch.
    void Watch();
    void Unwatch();
    bool watched() const { return watchers_ != 0; }
    static std::vector<Transform*> TakeMoved();

    ~Transform() override;

private:
    friend class GameObject;
    friend class World;
    // Every object is built with its transform, a part of it that lives and dies with it.
    explicit Transform(const GameObject& owner);
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Children marked for destruction that are still in children_.
    int dyingChildren_ = 0;
    // This transform counts in its parent's dyingChildren_.
    bool countedAsDying_ = false;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    std::uint64_t changes_ = 0;
    // Watches on this transform, and on it and its descendants.
    std::uint32_t watchers_ = 0;
    std::uint32_t watchedBelow_ = 0;
    // In the list of changed transforms that TakeMoved reads, at queueIndex_.
    bool queued_ = false;
    std::size_t queueIndex_ = 0;
    void QueueMove();
    // Adds to (or takes from) the counts of the ancestors the watches below this transform.
    void CountWatchesInAncestors(std::int64_t sign) const;
};

}  // namespace engine

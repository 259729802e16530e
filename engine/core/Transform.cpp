/*
 * Keeps the tree of transforms, storing local poses and working out world poses through the parent
 * chain on each read. Two counts support the tree: watchedBelow_ holds the watches in a subtree,
 * its top included, and dyingChildren_ the children marked for destruction. SetParent must keep
 * both in step with parent_ and children_. Changed transforms wait in World's queue until
 * TakeMoved turns them into the list of watched transforms affected.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

Transform::Transform(const GameObject& owner) : Component(SameLifeAs{owner}) {}

// Moves this subtree under another parent, or to the root for null. Nothing happens if the parent
// is the present one, this transform or one of its descendants. With worldPositionStays the world
// pose is put back afterwards; without it the local values stay, so the object shifts with its new
// parent.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before parent_ changes, because these walk the old chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (countedAsDying_) --parent_->dyingChildren_;
    }
    // The count walks up from parent_, so it must run on both sides of the assignment: a subtree
    // with 3 watches takes 3 from every old ancestor and adds 3 to every new one.
    CountWatchesInAncestors(-1);
    parent_ = parent;
    CountWatchesInAncestors(+1);
    NoteChange();
    if (parent_) parent_->children_.push_back(this);
    // A child lives in its parent's scene, so that it goes when that scene unloads.
    if (parent_ && &parent_->gameObject().scene() != &gameObject().scene())
        World::MoveToScene(gameObject(), parent_->gameObject().scene());
    // Remembered per child, so that leaving a parent lowers its count only if this child had
    // raised it.
    countedAsDying_ = parent_ && gameObject().markedForDestroy();
    if (countedAsDying_) ++parent_->dyingChildren_;
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        // World scale 6 under a parent of scale 2 gives local 3. An axis where the parent's scale
        // is 0 keeps the world value, avoiding a division by zero.
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        NoteChange();
    }
    // Compared only now, so World hears of a real change and finds the links and pose complete.
    bool nowActive = gameObject().activeInHierarchy();
    if (wasActive && !nowActive) World::OnBecameInactive(gameObject());
    if (!wasActive && nowActive) World::OnBecameActive(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Indexes skip dying children: with A dying in A, B, C, index 0 gives B and 1 gives C. The direct
// access holds only while no child is dying.
Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("Transform child out of bounds");
    if (dyingChildren_ == 0) return children_[static_cast<size_t>(index)];
    for (Transform* child : children_)
        if (!child->countedAsDying_ && index-- == 0) return child;
    throw std::out_of_range("Transform child out of bounds");
}

// A root's index is its place among the scene's roots, or 0 if it isn't listed. A child's is its
// place in children_, dying ones included.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = gameObject().scene().GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == this) return static_cast<int>(i);
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the end is one less than before: in A, B, C, moving A to 3
    // becomes 2 and gives B, C, A. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Goes down one level per part: "Arm/Hand" takes the first child named Arm, then its first child
// named Hand. It doesn't search deeper levels or go back to a second Arm, and returns null when a
// part has no match.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    NoteChange();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // Removes the parent's rotation from the world one; normalising keeps rounding errors from
    // adding up.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world;
    NoteChange();
}

// Multiplies scales axis by axis and ignores rotations between levels, so it is exact only where
// those don't mix unevenly scaled axes.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, ancestors first. Unrotated at x = 10 with scale 2, local
// 3 maps to 16, and (16 - 10) / 2 gives 3 again. An axis scaled to 0 can't be undone and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the left turns about the world's axes, on the right about the transform's
    // own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        localRotation_ = (localRotation_ * q).normalized();
    NoteChange();
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    Vector3 d = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (d.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(d, up));
}

// ---- Watching -----------------------------------------------------------------------------------

Transform::~Transform() {
    // The queue refers to transforms by address, so a queued one must leave it before it is gone.
    if (queued_ && Runtime::Exists()) World::ForgetMoved(*this);
}

// The sign is a signed 64-bit number so that the unsigned count can be subtracted as well as
// added.
void Transform::CountWatchesInAncestors(std::int64_t sign) const {
    if (watchedBelow_ == 0) return;
    for (Transform* a = parent_; a; a = a->parent_)
        a->watchedBelow_ = static_cast<std::uint32_t>(a->watchedBelow_ + sign * watchedBelow_);
}

void Transform::Watch() {
    ++watchers_;
    for (Transform* a = this; a; a = a->parent_) ++a->watchedBelow_;
}

void Transform::Unwatch() {
    // An Unwatch without a matching Watch is ignored, or the counts would wrap below zero.
    if (watchers_ == 0) return;
    --watchers_;
    for (Transform* a = this; a; a = a->parent_) --a->watchedBelow_;
}

void Transform::QueueMove() {
    queued_ = true;
    queueIndex_ = World::QueueMoved(*this);
}

// Empties the queue and returns the watched transforms at or below the changed ones. If a parent
// and its child are both queued, only the parent is a top, and its walk reaches the child, so the
// child isn't listed twice.
std::vector<Transform*> Transform::TakeMoved() {
    std::vector<Transform*> changed = World::TakeQueuedMoves();
    // Only the outermost changed transforms are walked: below them, every watched transform counts.
    std::vector<Transform*> tops;
    for (Transform* t : changed) {
        if (!t) continue;
        bool below = false;
        for (const Transform* a = t->parent_; a && !below; a = a->parent_) below = a->queued_;
        if (!below) tops.push_back(t);
    }
    // Cleared only after all tops are found, since that search reads the flags of other
    // transforms.
    for (Transform* t : changed)
        if (t) t->queued_ = false;
    std::vector<Transform*> moved;
    std::vector<Transform*> stack;
    for (Transform* top : tops) {
        stack.push_back(top);
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->watchers_ != 0) moved.push_back(t);
            for (Transform* child : t->children_)
                if (child->watchedBelow_ != 0) stack.push_back(child);
        }
    }
    return moved;
}

}  // namespace engine

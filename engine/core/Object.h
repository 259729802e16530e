#pragma once
// Base of every engine object, and Ref<T>: the only reference that may be kept across frames.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Raised when a reference to a destroyed (or never set) object is used.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

class Object;

// Names the object whose life token a new object shares: one that is part of it and lives and dies
// with it.
struct SameLifeAs {
    const Object& owner;
};

class Object {
public:
    Object();
    explicit Object(SameLifeAs life);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // Shared flag that reads false once the object is destroyed; Ref<T> holds it.
    std::shared_ptr<const bool> lifeToken() const { return alive_; }

private:
    int instanceId_;
    std::shared_ptr<bool> alive_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), alive_(p ? static_cast<const Object*>(p)->lifeToken() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    T& deref() const {
        T* p = get();
        if (!p)
            throw NullReferenceError(
                "NullReferenceException: the object of type has been destroyed or was never set");
        return *p;
    }
    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }
    // Whether this reference was ever set to an object (destroyed or not).
    bool wasSet() const { return alive_ != nullptr; }

    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace engine

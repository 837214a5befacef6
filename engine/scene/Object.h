#pragma once
// Identity and weak handles. Every scene object and component is an Object with an
// integer identity unique for the run; a Ref<T> to it tests empty once it is destroyed.
#include <atomic>
#include <concepts>
#include <memory>

namespace eng {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the run, never reused, never 0.
    int GetInstanceID() const { return id_; }
    /// True once the object has been destroyed (its Refs are empty from then on).
    bool IsDestroyed() const { return !life_; }

protected:
    /// Empties every Ref to this object. Called once by the scene on destruction.
    void MarkDestroyed() { life_.reset(); }

private:
    template <class T>
    friend class Ref;
    int id_;
    std::shared_ptr<char> life_;
};

/// A weak handle: holds no ownership, tests empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = static_cast<const Object*>(target)->life_;
    }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The target, or nullptr when empty or destroyed.
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

/// True when `target` is an empty handle, a null pointer or a destroyed object.
template <class T>
bool IsAlive(const Ref<T>& target) {
    return static_cast<bool>(target);
}

}  // namespace eng

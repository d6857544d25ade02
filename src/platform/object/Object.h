#pragma once
// Base of everything a scene owns (objects and components). Each carries a life token so that
// weak references (Ref<T>) read as none once the thing has really been destroyed.
#include <memory>
#include <string>

#include "platform/debug/Assert.h"

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Weak handle holders keep a copy of this; it expires when the object is deleted.
    std::weak_ptr<const void> lifeToken() const { return _life; }

    // True once Destroy was requested; the object still exists until the end of the frame.
    bool isDestroyRequested() const { return _destroyRequested; }

protected:
    friend class Scene;
    bool _destroyRequested = false;

private:
    std::shared_ptr<const void> _life = std::make_shared<char>(0);
};

// A weak reference to a scene object or component. Reads as none after the target is gone,
// never as a dangling pointer. Designer fields that point at other objects are Refs.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _life = target->lifeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (_ptr && !_life.expired()) ? _ptr : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = get();
        HB_ASSERT(target,
                  "Dereferenced an empty Ref: its object is gone or was never set; "
                  "test the Ref (or call get()) first.");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        _ptr = nullptr;
        _life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const void> _life;
};

}  // namespace engine

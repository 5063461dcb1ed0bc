#pragma once

#include <cstdint>
#include <type_traits>

namespace bl {

class SceneObject;
class Component;

// A handle to a scene object: a slot index and that slot's generation. Zero is null, and a
// handle to a destroyed object no longer matches its slot, so it reads as empty.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

// Looks the id up in the current world; nullptr when the object is gone.
SceneObject* resolveObject(ObjectId id);

// A reference held in a component's fields or across a routine's waits: to a scene object
// (`Ref<SceneObject>`) or to a component on one (`Ref<Image>`). It reads as empty once the
// object is destroyed, so nothing dangles after a scene change.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target);  // NOLINT: a reference is naturally made from the thing it names
    Ref(std::nullptr_t) {}

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId objectId() const { return id_; }
    // True when the field names something, even if that thing has since been destroyed.
    bool assigned() const { return static_cast<bool>(id_); }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.id_ == b.id_ && a.ptr_ == b.ptr_;
    }

private:
    ObjectId id_;
    T* ptr_ = nullptr;
};

}  // namespace bl

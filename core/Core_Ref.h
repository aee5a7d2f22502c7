#pragma once

// Core::Ref<T>: the counted, owning link to a Core::Object.
//
// Storing a pointer adds one to the object's count; releasing subtracts one
// and destroys the object when the count was 1. Plain pointers are the links
// that do not own. Counting is inline and unlocked: an object is counted from
// one thread at a time.

#include <cstddef>
#include <functional>
#include <utility>

namespace Core {

template <typename T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* pointer) : object(pointer) { Acquire(); }
    Ref(const Ref& other) : object(other.object) { Acquire(); }
    Ref(Ref&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    template <typename U>
    Ref(const Ref<U>& other) : object(other.Get()) {
        Acquire();
    }
    ~Ref() { Release(); }

    // The new object is counted before the old one is released, so assigning
    // a reference to an object kept alive only by the old one is safe.
    Ref& operator=(const Ref& other) {
        Assign(other.object);
        return *this;
    }
    Ref& operator=(T* pointer) {
        Assign(pointer);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            T* old = object;
            object = std::exchange(other.object, nullptr);
            if (old != nullptr)
                old->ReleaseReference();
        }
        return *this;
    }
    template <typename U>
    Ref& operator=(const Ref<U>& other) {
        Assign(other.Get());
        return *this;
    }

    void Reset() {
        T* old = std::exchange(object, nullptr);
        if (old != nullptr)
            old->ReleaseReference();
    }

    T* Get() const noexcept { return object; }
    T* operator->() const noexcept { return object; }
    T& operator*() const noexcept { return *object; }
    explicit operator bool() const noexcept { return object != nullptr; }
    operator T*() const noexcept { return object; }

private:
    void Acquire() {
        if (object != nullptr)
            object->AddReference();
    }
    void Release() {
        if (object != nullptr)
            object->ReleaseReference();
    }
    void Assign(T* pointer) {
        if (pointer == object)
            return;
        if (pointer != nullptr)
            pointer->AddReference();
        T* old = std::exchange(object, pointer);
        if (old != nullptr)
            old->ReleaseReference();
    }

    T* object = nullptr;
};

template <typename T, typename U>
bool operator==(const Ref<T>& left, const Ref<U>& right) noexcept {
    return left.Get() == right.Get();
}
template <typename T>
bool operator==(const Ref<T>& left, std::nullptr_t) noexcept {
    return left.Get() == nullptr;
}
template <typename T, typename U>
bool operator<(const Ref<T>& left, const Ref<U>& right) noexcept {
    return std::less<const void*>()(left.Get(), right.Get());
}

} // namespace Core

template <typename T>
struct std::hash<Core::Ref<T>> {
    std::size_t operator()(const Core::Ref<T>& ref) const noexcept {
        return std::hash<T*>()(ref.Get());
    }
};

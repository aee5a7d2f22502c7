#pragma once

// Orvane::ObjectLink<T>: a link from one game object to another that does
// not own it and reads null once the object is dead or gone.
//
// Game objects keep links to objects of their level that they found by name
// (a camera's arrows, the cursor's season icons). Such a link must not keep
// its object alive (the layer owns it), and it must not outlive it either:
// an object whose life time runs out, or that a script or a handler
// destroys, leaves its layer one update later and is freed one update after
// that, while the linking object goes on. Through an ObjectLink the object
// reads as missing from the moment it is destroyed (Destroy asked for its
// removal, it left the world, or a loaded record says so) and after it is
// freed; the steps that need it are skipped, as for a lookup that finds
// nothing.
//
// How: every game object that is linked to owns one ObjectLife, made on the
// first link and counted by the object and by each link. The object's
// destructor clears it, so a link that outlives the object finds null there
// instead of reading freed memory. Objects nobody links to make none.
//
// Use Get() once per step and keep the plain pointer only within that step
// (nothing is freed in the middle of an update):
//
//     if (Orvane::Sprite* arrow = arrowLeft.Get())
//         arrow->SetVisible(false);
//
// Main thread only, as the objects themselves.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"

#include <cstddef>

namespace Orvane {

class GameObject;

// The shared record of one game object's life: the object while it exists,
// null once it is destroyed.
class ObjectLife final : public Core::Object {
public:
    explicit ObjectLife(GameObject* object) : object(object) {}

    // The object while it lives in the world: null once it is freed, and
    // while it is destroyed or waiting for its removal.
    GameObject* Alive() const;

private:
    friend class GameObject;
    GameObject* object;
};

template <typename T>
class ObjectLink {
public:
    ObjectLink() = default;
    ObjectLink(std::nullptr_t) {}
    // T must derive from GameObject and be complete where a link is made.
    ObjectLink(T* target) : object(target) {
        if (target != nullptr)
            life = target->GetLife();
    }

    ObjectLink& operator=(T* target) {
        *this = ObjectLink(target);
        return *this;
    }
    void Reset() {
        object = nullptr;
        life.Reset();
    }

    // The object, or null when there is none, it is dead or it is gone.
    T* Get() const { return life && life->Alive() != nullptr ? object : nullptr; }
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const ObjectLink& link, std::nullptr_t) { return link.Get() == nullptr; }
    friend bool operator==(const ObjectLink& link, const T* other) { return link.Get() == other; }

private:
    T* object = nullptr;
    Core::Ref<ObjectLife> life;
};

} // namespace Orvane

#pragma once

// The class registry: class name to a creator of a new, empty object.
//
// Object graphs store class names; reading one turns each name back into an
// object through this registry. Classes register with a static
// ClassRegistration next to their definition:
//
//     static Core::ClassRegistration registration("Engine::Sprite",
//                                                 &Core::CreateInstance<Engine::Sprite>);
//
// The programs link the engine's libraries whole, so these objects survive.

#include "core/Core_Allocator.h"

#include <cstring>

namespace Core {

class Object;

using ObjectCreator = Object* (*)();

class ClassRegistration {
public:
    // Registers name (a string that lives as long as the process; the registry
    // keeps the pointer). When the name is already present the first
    // registration stays.
    ClassRegistration(const char* name, ObjectCreator creator);

    const char* name;
    ObjectCreator creator;
};

class ClassRegistry {
public:
    struct NameLess {
        bool operator()(const char* left, const char* right) const {
            return std::strcmp(left, right) < 0;
        }
    };
    using Entries = std::map<const char*, const ClassRegistration*, NameLess>;

    // The registered names in byte order.
    static Vector<const char*> GetNames();
    // Null when the name was never registered.
    static const ClassRegistration* Find(const char* name);

private:
    friend class ClassRegistration;
    static Entries& GetEntries();
};

// A new object of the named class (count 0), or null for a name that was
// never registered. Lookups never change the registry.
Object* CreateObject(const char* name);

// The creator every registration of a default-constructible class uses.
template <typename T>
Object* CreateInstance() {
    return new (__FILE__, __LINE__) T();
}

} // namespace Core

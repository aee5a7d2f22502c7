/*
 * Each registration's constructor enters it in one shared map, where CreateObject later finds the
 * class name and calls its creator.
 */
#include "core/Core_ClassRegistry.h"

#include "core/Core_Object.h"

namespace Core {

ClassRegistration::ClassRegistration(const char* name, ObjectCreator creator)
    : name(name), creator(creator) {
    // The map keeps this pointer, so the registration must outlive every lookup.
    ClassRegistry::GetEntries().emplace(name, this);
}

ClassRegistry::Entries& ClassRegistry::GetEntries() {
    // Made on first use, so registrations in any translation unit may run
    // before this one's statics.
    static Entries entries;
    return entries;
}

Vector<const char*> ClassRegistry::GetNames() {
    Vector<const char*> names;
    for (const auto& [name, registration] : GetEntries())
        names.push_back(name);
    return names;
}

const ClassRegistration* ClassRegistry::Find(const char* name) {
    // NameLess passes the key to strcmp, which must not get null.
    if (name == nullptr)
        return nullptr;
    const Entries& entries = GetEntries();
    auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second;
}

Object* CreateObject(const char* name) {
    const ClassRegistration* registration = ClassRegistry::Find(name);
    // A registration with a null creator gives null, just like an unknown name;
    // File::ReadReference then marks its stream failed.
    return registration != nullptr && registration->creator != nullptr ? registration->creator()
                                                                       : nullptr;
}

} // namespace Core

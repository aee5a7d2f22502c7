// A program of an outside project: it starts Core, makes a scene node by
// its registered class name and a node group, and says what it found.

#include "core/Core_ClassRegistry.h"
#include "core/Core_Initialize.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_Node.h"

#include <cstdio>

int main() {
    Core::Scope core;
    Core::Ref<Core::Object> node(Core::CreateObject("Engine::Node"));
    Core::Ref<Engine::Group> group(new Engine::Group());
    if (node.Get() == nullptr || group.Get() == nullptr) {
        std::puts("outside: the engine's classes are missing");
        return 1;
    }
    std::puts("outside: the engine links and its classes register");
    return 0;
}

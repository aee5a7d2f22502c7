#pragma once

// Orvane::ZelComponentManager: the network components of a game object. A
// game object taken into a network game gets a new one; it only holds it.

#include "core/Core_Allocator.h"
#include "core/Core_Object.h"

#include <cstdint>

namespace Orvane {

class ZelComponentManager : public Core::Object {
public:
    ZelComponentManager() = default;

    const Core::Vector<Core::Object*>& GetComponents() const { return components; }

    const char* GetClassName() const override { return "Orvane::ZelComponentManager"; }
    std::uint32_t GetSize() const override { return sizeof(ZelComponentManager); }

private:
    // Empty: no component kind exists yet.
    Core::Vector<Core::Object*> components;
};

} // namespace Orvane

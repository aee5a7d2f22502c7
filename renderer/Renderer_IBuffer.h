#pragma once

// Renderer::IBuffer: a vertex or index buffer the renderer can bind to one of
// its buffer slots. The engine itself makes none; the interface is the seam
// for one.

#include "core/Core_Object.h"

namespace Renderer {

class IBuffer : public Core::Object {
public:
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    // True when an index buffer holds 32-bit indices, false for 16-bit ones.
    virtual bool UsesIndices32() const = 0;
    // The first byte of the buffer's data.
    virtual const void* GetData() const = 0;
};

} // namespace Renderer

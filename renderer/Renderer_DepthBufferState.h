#pragma once

// Renderer::DepthBufferState: the depth test and depth writes.

#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class DepthBufferState : public State {
public:
    // SetDepthBuffer and GetDepthBuffer on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    DepthBufferState* Clone() override;

    bool operator==(const DepthBufferState& other) const;

    std::int32_t compareFunction = CompareLess; // CompareFunction code
    bool isEnabled = true;                      // depth test on
    bool isWriteEnabled = true;                 // depth writes on
};

} // namespace Renderer

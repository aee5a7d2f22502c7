#pragma once

// Renderer::StencilBufferState: the stencil test and what it does to the stencil buffer.

#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class StencilBufferState : public State {
public:
    // SetStencilBuffer and GetStencilBuffer on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    StencilBufferState* Clone() override;

    bool operator==(const StencilBufferState& other) const;

    std::int32_t compareFunction = CompareAlways;  // CompareFunction code
    std::int32_t failOperation = StencilKeep;      // StencilOperation code: the stencil test fails
    std::int32_t depthFailOperation = StencilKeep; // StencilOperation code: the depth test fails
    std::int32_t passOperation = StencilKeep;      // StencilOperation code: both tests pass
    std::int32_t reference = 0;              // value compared with and written by StencilReplace
    std::uint32_t compareMask = 0xFFFFFFFFu; // bits taking part in the compare
    std::uint32_t writeMask = 0xFFFFFFFFu;   // bits the buffer accepts
    bool isEnabled = false;                  // stencil test on
};

} // namespace Renderer

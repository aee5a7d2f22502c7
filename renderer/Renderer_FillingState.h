#pragma once

// Renderer::FillingState: how both faces of polygons are rasterised.

#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_State.h"

#include <cstdint>

namespace Renderer {

class FillingState : public State {
public:
    // SetFilling and GetFilling on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    FillingState* Clone() override;

    bool operator==(const FillingState& other) const;

    std::int32_t fillMode = FillSolid; // FillMode code: points, lines, anything else solid
};

} // namespace Renderer

#pragma once

// Renderer::NormalizeNormalsState: whether the pipeline rescales normals to unit length.

#include "renderer/Renderer_State.h"

namespace Renderer {

class NormalizeNormalsState : public State {
public:
    // SetNormalizeNormals and GetNormalizeNormals on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to the constructed values.
    void Reset() override;
    NormalizeNormalsState* Clone() override;

    bool operator==(const NormalizeNormalsState& other) const;

    bool isEnabled = false; // normals normalised after transformation
};

} // namespace Renderer

#pragma once

// Renderer::CurrentColorState: the current colour that unlit geometry without
// a colour array is drawn in.

#include "math/Math_Color.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

class CurrentColorState : public State {
public:
    // SetCurrentColor(currentColor) and currentColor = GetCurrentColor().
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    // Back to white.
    void Reset() override;
    CurrentColorState* Clone() override;

    bool operator==(const CurrentColorState& other) const;

    Math::Color currentColor = Math::Color::White;
};

} // namespace Renderer

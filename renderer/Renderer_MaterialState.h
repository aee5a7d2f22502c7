#pragma once

// Renderer::Material: the material of lit geometry, on both faces.
//
// It has no default constructor: creators give all five values. Reset gives
// ambient (0.2, 0.2, 0.2, 1), diffuse, specular and emission (0, 0, 0, 1) and
// shininess 0; note that the renderer's own current material starts with a
// diffuse colour of (0.8, 0.8, 0.8, 1) instead.

#include "math/Math_Color.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

class Material : public State {
public:
    Material(Math::Color ambient, Math::Color diffuse, Math::Color specular, Math::Color emission,
             float shininess);

    // SetMaterial and GetMaterial on the renderer.
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;
    Material* Clone() override;

    bool operator==(const Material& other) const;

    Math::Color ambient;
    Math::Color diffuse;
    Math::Color specular;
    Math::Color emission;
    float shininess; // specular exponent, 0 to 128
};

} // namespace Renderer

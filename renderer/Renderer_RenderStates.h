#pragma once

// Renderer::RenderStates: one value of every render-state class that a
// renderer keeps current, as a plain record. The recording renderer keeps its
// current states in one and copies it into every recorded draw.

#include "renderer/Renderer_States.h"

#include <cstdint>

namespace Renderer {

struct RenderStates {
    // The renderer's construction values: every class as constructed, and a
    // material of ambient (0.2, 0.2, 0.2, 1), diffuse (0.8, 0.8, 0.8, 1),
    // specular and emission (0, 0, 0, 1), shininess 0.
    RenderStates();

    // Texture unit 0 to 7 as its common base; unit must be in range.
    const TexturingState& TextureUnit(std::int32_t unit) const;

    Material material;
    NormalizeNormalsState normalizeNormals;
    LightingState lighting;
    TextureUnit0State textureUnit0;
    TextureUnit1State textureUnit1;
    TextureUnit2State textureUnit2;
    TextureUnit3State textureUnit3;
    TextureUnit4State textureUnit4;
    TextureUnit5State textureUnit5;
    TextureUnit6State textureUnit6;
    TextureUnit7State textureUnit7;
    LineState line;
    PointState point;
    DitheringState dithering;
    TriangleOffsetState triangleOffset;
    StencilBufferState stencilBuffer;
    DepthBufferState depthBuffer;
    ShadingState shading;
    FillingState filling;
    FogState fog;
    CullingState culling;
    AlphaTestingState alphaTesting;
    AlphaBlendingState alphaBlending;
    ScissorState scissor;
    ColorMaskState colorMask;
};

} // namespace Renderer

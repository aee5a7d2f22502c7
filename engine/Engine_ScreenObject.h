#pragma once

// Engine::ScreenObject: something drawn over the whole display outside the
// scene graph, in pixel units with the origin at the display's bottom left.
//
// It carries its own effect, texture, matrices, vertex positions, texture
// coordinates, colour, 16-bit index list and depth. The GUI hands its quads
// and strings to the render queue (Engine::RenderQueue::AddScreenObject),
// which draws them sorted by depth when the GUI draws itself
// (RenderScreenObjects): the effect's first technique and pass around a
// draw of GetIndexCount indices. Engine::TextRenderContext is the plain quad
// implementation.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_CodeTables.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

class ScreenObject : public Core::Object {
public:
    // The implementation: 0 for the text render context (a quad), 1 for a
    // GUI string.
    virtual int GetKind() const = 0;
    virtual Core::Ref<Renderer::Effect> GetEffect() const = 0;
    virtual Core::Ref<Renderer::ITexture> GetTexture() const = 0;
    // World matrix.
    virtual const Math::Matrix4& GetMatrix() const = 0;
    // Texture matrix of unit 0.
    virtual const Math::Matrix4& GetTextureMatrix() const = 0;
    // Vertex positions, in pixels.
    virtual const Math::Vector3D* GetPositions() const = 0;
    // (u, v) pairs, one per vertex.
    virtual const float* GetTexCoords() const = 0;
    virtual Math::Color GetColor() const = 0;
    virtual const std::uint16_t* GetIndices() const = 0;
    // Indices drawn: 6 for a quad, 6 per glyph for a string.
    virtual std::int32_t GetIndexCount() const = 0;
    // Sort key of the screen-object pass, ascending.
    virtual float GetDepth() const = 0;
    // Back to the constructed state.
    virtual void Reset() = 0;
    virtual std::uint8_t GetStateFlag() const = 0;
    // Whether the object can be drawn; the queue keeps only those that can.
    virtual bool HasEffect() const = 0;
    // Called by the queue just before the object is drawn.
    virtual void Prepare() = 0;
    // How the indices are drawn (Renderer::PrimitiveKind).
    virtual std::int32_t GetPrimitiveKind() const = 0;
};

} // namespace Engine

#pragma once

// Engine::StringRenderContext: the screen object of one laid-out string, a
// list of textured quads (one per visible glyph) drawn as triangles, six
// indices a glyph.
//
// The GUI's drawing context fills it (GUI::Graphics::DrawText) and hands it
// to the render queue. The arrays are emptied, never freed, between layouts:
// a string drawn again and again allocates nothing once its arrays have
// grown to its length.
//
// A 16-bit index list reaches 65,536 vertices, that is 16,384 glyphs
// (MaxGlyphs); the drawing context lays out no more than that.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "engine/Engine_ScreenObject.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

class StringRenderContext : public ScreenObject {
public:
    static constexpr int Kind = 1;
    static constexpr std::int32_t MaxGlyphs = 65536 / 4;

    StringRenderContext() = default;
    ~StringRenderContext() override;

    int GetKind() const override { return Kind; }
    Core::Ref<Renderer::Effect> GetEffect() const override { return effect; }
    Core::Ref<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4& GetMatrix() const override { return worldMatrix; }
    const Math::Matrix4& GetTextureMatrix() const override { return textureMatrix; }
    // Null while empty.
    const Math::Vector3D* GetPositions() const override;
    const float* GetTexCoords() const override;
    Math::Color GetColor() const override { return color; }
    const std::uint16_t* GetIndices() const override;
    std::int32_t GetIndexCount() const override {
        return static_cast<std::int32_t>(indices.size());
    }
    float GetDepth() const override { return depth; }
    // Empties the arrays (keeping their capacity), releases effect and
    // texture, and puts depth 0, identity matrices, black and visible back.
    void Reset() override;
    std::uint8_t GetStateFlag() const override { return visible; }
    // Only with both an effect and a texture: a string is always textured.
    bool HasEffect() const override { return effect && texture; }
    void Prepare() override {}
    std::int32_t GetPrimitiveKind() const override { return Renderer::PrimitiveTriangles; }

    Core::Ref<Renderer::Effect> effect;
    Core::Ref<Renderer::ITexture> texture;
    Math::Matrix4 worldMatrix;
    Math::Matrix4 textureMatrix;
    Core::Vector<Math::Vector3D> positions; // four corners a glyph, pixels
    Core::Vector<float> texCoords;          // (u, v) per corner
    Math::Color color = Math::Color::Black;
    Core::Vector<std::uint16_t> indices; // b, b+1, b+2, b, b+2, b+3 a glyph
    float depth = 0.0f;
    std::uint8_t visible = 1;
};

} // namespace Engine

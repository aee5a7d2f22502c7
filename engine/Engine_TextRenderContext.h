#pragma once

// Engine::TextRenderContext: the plain screen object, a textured quad of four
// corners drawn as the triangles 0-1-2 and 0-2-3.
//
// Its owners (the viewport for its background, the GUI for its images) set
// the fields directly. The render queue copies whole values into its list of
// backgrounds.

#include "core/Core_Ref.h"
#include "engine/Engine_ScreenObject.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace Engine {

class TextRenderContext : public ScreenObject {
public:
    static constexpr int CornerCount = 4;
    static constexpr int IndexCount = 6;

    TextRenderContext() = default;
    TextRenderContext(const TextRenderContext&) = default;
    TextRenderContext& operator=(const TextRenderContext&) = default;
    ~TextRenderContext() override;

    int GetKind() const override { return 0; }
    Core::Ref<Renderer::Effect> GetEffect() const override { return effect; }
    Core::Ref<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4& GetMatrix() const override { return matrix; }
    const Math::Matrix4& GetTextureMatrix() const override { return textureMatrix; }
    const Math::Vector3D* GetPositions() const override { return positions; }
    const float* GetTexCoords() const override { return texCoords; }
    Math::Color GetColor() const override { return color; }
    const std::uint16_t* GetIndices() const override { return indices; }
    std::int32_t GetIndexCount() const override { return IndexCount; }
    float GetDepth() const override { return depth; }
    // Every field back to its constructed value; the effect and texture are
    // released.
    void Reset() override;
    std::uint8_t GetStateFlag() const override { return stateFlag; }
    bool HasEffect() const override { return static_cast<bool>(effect); }
    void Prepare() override;
    std::int32_t GetPrimitiveKind() const override { return primitiveKind; }

    Core::Ref<Renderer::Effect> effect;
    Core::Ref<Renderer::ITexture> texture;
    Math::Matrix4 matrix;
    Math::Matrix4 textureMatrix;
    Math::Vector3D positions[CornerCount];
    float texCoords[2 * CornerCount] = {};  // (u, v) per corner
    Math::Color color = Math::Color::Black; // (0, 0, 0, 1)
    std::uint16_t indices[IndexCount] = {0, 1, 2, 0, 2, 3};
    float depth = 0.0f;
    std::uint8_t stateFlag = 1;
    std::int32_t primitiveKind = Renderer::PrimitiveTriangles;
};

} // namespace Engine

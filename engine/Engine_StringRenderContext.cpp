/*
 * Exposes the glyph arrays as raw pointers, which stop being valid once a layout grows them, and
 * empties the context for its next string.
 */
#include "engine/Engine_StringRenderContext.h"

namespace Engine {

StringRenderContext::~StringRenderContext() = default;

const Math::Vector3D* StringRenderContext::GetPositions() const {
    // After Reset the vector still owns its storage, so data() alone could be non-null.
    return positions.empty() ? nullptr : positions.data();
}

const float* StringRenderContext::GetTexCoords() const {
    return texCoords.empty() ? nullptr : texCoords.data();
}

const std::uint16_t* StringRenderContext::GetIndices() const {
    return indices.empty() ? nullptr : indices.data();
}

void StringRenderContext::Reset() {
    positions.clear();
    texCoords.clear();
    indices.clear();
    effect = nullptr;
    texture = nullptr;
    depth = 0.0f;
    worldMatrix = Math::Matrix4();
    textureMatrix = Math::Matrix4();
    color = Math::Color::Black;
    visible = 1;
}

} // namespace Engine

/*
 * Carries the point size to and from a renderer by handing it this whole object, which SetPoint
 * compares and keeps and GetPoint overwrites.
 */
#include "renderer/Renderer_PointState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

void PointState::Apply(IRenderer& renderer) {
    renderer.SetPoint(*this);
}

void PointState::Fetch(IRenderer& renderer) {
    renderer.GetPoint(*this);
}

void PointState::Reset() {
    *this = PointState();
}

PointState* PointState::Clone() {
    return new (__FILE__, __LINE__) PointState(*this);
}

bool PointState::operator==(const PointState& other) const {
    return pointSize == other.pointSize;
}

} // namespace Renderer

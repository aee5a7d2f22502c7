#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

namespace {

// Not counted: the renderer's owners decide its life, and its destructor
// clears this pointer so that it never outlives the renderer.
IRenderer* currentRenderer = nullptr;

} // namespace

IRenderer::~IRenderer() {
    StopBeingCurrent();
}

void IRenderer::StopBeingCurrent() {
    if (currentRenderer == this)
        currentRenderer = nullptr;
}

Core::Ref<IRenderer> GetRenderer() {
    return Core::Ref<IRenderer>(currentRenderer);
}

void SetCurrentRenderer(IRenderer* renderer) {
    currentRenderer = renderer;
}

bool IsExtensionSupported(std::string_view name) {
    const auto* extensions = dynamic_cast<const ExtensionList*>(currentRenderer);
    return extensions != nullptr && extensions->HasGLExtension(name);
}

} // namespace Renderer

#include "tools/Cadrith_CapturingRenderer.h"

#include <utility>
#include <vector>

namespace CadrithShots {

namespace CaptureDetail {
CapturingRenderer* liveRenderer = nullptr;
} // namespace CaptureDetail

Core::Ref<Renderer::IRenderer>
CapturingRenderer::Create(const Renderer::RendererSettings& settings) {
    Core::Ref<CapturingRenderer> renderer(new (__FILE__, __LINE__) CapturingRenderer(settings));
    Renderer::SetCurrentRenderer(renderer.Get());
    return renderer;
}

CapturingRenderer* CapturingRenderer::GetInstance() {
    return CaptureDetail::liveRenderer;
}

CapturingRenderer::CapturingRenderer(const Renderer::RendererSettings& settings)
    : OGLRenderer(settings) {
    CaptureDetail::liveRenderer = this;
}

CapturingRenderer::~CapturingRenderer() {
    if (CaptureDetail::liveRenderer == this)
        CaptureDetail::liveRenderer = nullptr;
}

void CapturingRenderer::SendPresent() {
    ++presents;
    if (pictureHandler) {
        // Taken out first: the handler may arm again, for a later present.
        const PictureHandler handler = std::move(pictureHandler);
        pictureHandler = nullptr;
        // The surface copies belong to the frame: draw them now, so that the
        // base's present finds the queue empty and the swap shows what was
        // read.
        RunRasterPass();
        const Renderer::RendererSettings kept = GetSettings();
        Picture picture;
        if (kept.width > 0 && kept.height > 0) {
            std::vector<std::uint8_t> pixels((static_cast<std::size_t>(kept.width) * 3 + 3) / 4 *
                                             4 * static_cast<std::size_t>(kept.height));
            ReadPixels(pixels.data());
            picture = PictureFromBottomUp(pixels.data(), kept.width, kept.height);
        }
        handler(std::move(picture));
    }
    OGLRenderer::SendPresent();
}

} // namespace CadrithShots

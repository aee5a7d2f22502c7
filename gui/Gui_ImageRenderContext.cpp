/*
 * Sets a quad's filter on its effect at Prepare, overwriting whatever another quad sharing that
 * effect left there.
 */
#include "gui/Gui_ImageRenderContext.h"

#include "gui/Gui_ImageEffect.h"

namespace GUI {

ImageRenderContext::~ImageRenderContext() = default;

void ImageRenderContext::Reset() {
    filter = 0;
    TextRenderContext::Reset();
}

void ImageRenderContext::Prepare() {
    if (auto* imageEffect = dynamic_cast<ImageEffect*>(effect.Get())) {
        imageEffect->filter = filter;
        imageEffect->Update();
    }
}

} // namespace GUI

/*
 * Reads the display size from the current renderer and keeps the record shared by the GUI classes.
 */
#include "gui/Gui_Display.h"

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_RendererSettings.h"

namespace GUI {

std::int32_t GetScreenWidth() {
    const Core::Ref<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    return renderer ? renderer->GetSettings().width : 0;
}

std::int32_t GetScreenHeight() {
    const Core::Ref<Renderer::IRenderer> renderer = Renderer::GetRenderer();
    return renderer ? renderer->GetSettings().height : 0;
}

Record& GetRecord() {
    // Made on the first call, so use during static initialisation works too.
    static Record record;
    return record;
}

} // namespace GUI

/*
 * Takes a cursor image from the texture registry and draws it at the mouse position. Construction
 * and Load both pair the texture with a new render context; Draw fills that context and submits it
 * through the shared Graphics object, which it resets first because other GUI classes draw with it
 * too. Save and Load have to keep the same order, hot spot before path.
 */
#include "gui/Gui_Cursor.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_FileFloats.h"
#include "gui/Gui_Display.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_TRectangle.h"
#include "renderer/Renderer_TextureRegistry.h"

#include <limits>

namespace GUI {

namespace CursorDetail {
const Core::ClassRegistration registration("GUI::Cursor", &Core::CreateInstance<Cursor>);

// Whatever the path, the empty one included: the registry makes its
// placeholder of a name it cannot read.
Core::Ref<Renderer::ITexture> LoadTexture(const Core::String& path) {
    return Renderer::TextureRegistry::GetTexture(path, true);
}
} // namespace CursorDetail

Cursor::Cursor() : Cursor(Core::String()) {}

Cursor::Cursor(const Core::String& path)
    : fileName(path), texture(CursorDetail::LoadTexture(path)),
      renderContext(new (__FILE__, __LINE__) Engine::TextRenderContext()) {}

Cursor::~Cursor() = default;

void Cursor::Draw(const Math::Point2D& mousePosition, float) {
    Graphics* graphics = GetGraphics();
    if (graphics == nullptr)
        return;
    graphics->Reset();
    // After every other screen object of the frame.
    graphics->SetDepth(std::numeric_limits<float>::max());
    // With the mouse at (100, 200) and hot spot (0, 32) the quad starts at (100, 168), and its top
    // edge lies at 200.
    const TRectangle quad(mousePosition.x - hotSpot.x, mousePosition.y - hotSpot.y, Size, Size);
    graphics->DrawImage(renderContext, quad, texture);
    graphics->Submit(renderContext);
}

Core::File& Cursor::Save(Core::File& file) {
    Core::WriteFloats(file, {hotSpot.x, hotSpot.y});
    file << fileName;
    return file;
}

Core::File& Cursor::Load(Core::File& file) {
    float point[2] = {hotSpot.x, hotSpot.y};
    Core::String path;
    Core::ReadFloats(file, point);
    file >> path;
    if (file.Failed())
        return file;
    // The members are first touched here, after the last read has succeeded.
    hotSpot = {point[0], point[1]};
    fileName = path;
    texture = CursorDetail::LoadTexture(fileName);
    renderContext = new (__FILE__, __LINE__) Engine::TextRenderContext();
    return file;
}

const char* Cursor::GetClassName() const {
    return "GUI::Cursor";
}

std::uint32_t Cursor::GetSize() const {
    return sizeof(Cursor);
}

} // namespace GUI

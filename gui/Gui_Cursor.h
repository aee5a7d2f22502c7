#pragma once

// GUI::Cursor: one mouse-cursor image and its hot spot.
//
// The GUI draws its own cursor: a 32 x 32 pixel quad, whatever the image's
// size, whose hot spot sits on the mouse position, drawn at the largest depth
// so that it comes after every other screen object of the frame. The HUD's
// default cursor and every control's cursor use "Arrow.png" from the cursors
// folder with hot spot (0, 32): the image's top-left corner on the mouse.
//
// Record in an object graph (registered as "GUI::Cursor"): the hot spot (two
// floats), then the image's full path (string). Load takes the texture of
// that path again and makes a new screen object.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "engine/Engine_TextRenderContext.h"
#include "math/Math_Point2D.h"
#include "renderer/Renderer_ITexture.h"

#include <cstdint>

namespace GUI {

class Cursor : public Core::Object {
public:
    // Side of the cursor quad, pixels.
    static constexpr float Size = 32.0f;

    // The empty path: what the class registry makes before Load supplies
    // the real one. Its texture is the registry's for that name, as for any
    // other path.
    Cursor();
    // The image at path (an engine path), from the texture registry with
    // mipmaps; hot spot (0, 0).
    explicit Cursor(const Core::String& path);
    ~Cursor() override;

    // Pixels from the image's bottom-left corner, y upwards.
    void SetHotSpot(const Math::Point2D& point) { hotSpot = point; }
    const Math::Point2D& GetHotSpot() const { return hotSpot; }

    // Fills the cursor's screen object with the quad at mousePosition -
    // hotSpot, clipped to the display, and queues it. Nothing without the
    // GUI's drawing context. dt is not used.
    void Draw(const Math::Point2D& mousePosition, float dt);

    Core::File& Save(Core::File& file) override;
    // A stream that fails on the way changes nothing.
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    const Core::String& GetFileName() const { return fileName; }
    const Core::Ref<Renderer::ITexture>& GetTexture() const { return texture; }
    const Core::Ref<Engine::TextRenderContext>& GetRenderContext() const { return renderContext; }

private:
    Math::Point2D hotSpot;
    Core::String fileName;
    Core::Ref<Renderer::ITexture> texture;
    Core::Ref<Engine::TextRenderContext> renderContext;
};

} // namespace GUI

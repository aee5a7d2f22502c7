#pragma once

// Engine::Viewport: a rectangle of the window with a clear colour and an
// optional background image.
//
// The scene graph renders each view into one: Begin saves the renderer's
// viewport and scissor and sets its own rectangle as both, Clear clears it,
// SubmitBackground hands its background to the render queue, and End puts
// the saved viewport and scissor back. Begin must not be nested for one
// viewport. The game's viewport objects own these and save them themselves.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "math/Math_Color.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_ScissorState.h"
#include "renderer/Renderer_ViewportRect.h"

#include <cstdint>
#include <string_view>

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Viewport : public Core::Object {
public:
    // In window pixels, y counted up from the bottom row.
    Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    ~Viewport() override;

    void SetRectangle(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    std::int32_t GetX() const { return x; }
    std::int32_t GetY() const { return y; }
    std::int32_t GetWidth() const { return width; }
    std::int32_t GetHeight() const { return height; }
    // A rectangle without area cannot be rendered into.
    bool HasArea() const { return width > 0 && height > 0; }

    void SetClearColor(const Math::Color& color) { clearColor = color; }
    const Math::Color& GetClearColor() const { return clearColor; }

    // The background image from the texture registry, without mipmaps.
    void SetBackground(std::string_view fileName);
    void SetBackgroundTexture(const Core::Ref<Renderer::ITexture>& texture) {
        background = texture;
    }
    const Core::Ref<Renderer::ITexture>& GetBackground() const { return background; }

    // Saves the renderer's viewport and scissor, then sets the rectangle as
    // the viewport (depth 0 to 1) and as an enabled scissor.
    void Begin(Renderer::IRenderer& renderer);
    // The saved viewport and scissor go back.
    void End(Renderer::IRenderer& renderer);
    // Colour to the clear colour, depth to 1, stencil to 0.
    void Clear(Renderer::IRenderer& renderer);
    // The colour buffer alone.
    void ClearColorBuffer(Renderer::IRenderer& renderer);
    // With a background: a quad covering the rectangle, in pixels, handed to
    // the render queue. Nothing without one.
    void SubmitBackground();

private:
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    Math::Color clearColor = Math::Color::Black;
    Renderer::ViewportRect savedViewport;
    Renderer::ScissorState savedScissor;
    Core::Ref<Renderer::ITexture> background;
};

} // namespace Engine

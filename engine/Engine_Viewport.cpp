/*
 * Confines rendering to a window rectangle between Begin and End, and turns a background image
 * into a quad for the render queue. Begin keeps the renderer's previous state in the object itself
 * and End restores it from there, so the two calls go in pairs. A rectangle changed between them
 * reaches the renderer at the next Begin.
 */
#include "engine/Engine_Viewport.h"

#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_TextureRegistry.h"

namespace Engine {

Viewport::Viewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    : x(x), y(y), width(width), height(height), savedViewport{x, y, width, height, 0.0f, 1.0f} {}

Viewport::~Viewport() = default;

void Viewport::SetRectangle(std::int32_t newX, std::int32_t newY, std::int32_t newWidth,
                            std::int32_t newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

void Viewport::SetBackground(std::string_view fileName) {
    background = Renderer::TextureRegistry::GetTexture(fileName, false);
}

void Viewport::Begin(Renderer::IRenderer& renderer) {
    // Read before the renderer is changed. There is one slot, so a second Begin before End would
    // save this viewport's own rectangle and lose the outer one.
    savedViewport = renderer.GetViewport();
    renderer.GetScissor(savedScissor);
    renderer.SetViewport({x, y, width, height, 0.0f, 1.0f});
    Renderer::ScissorState scissor;
    scissor.x = x;
    scissor.y = y;
    scissor.width = width;
    scissor.height = height;
    scissor.isEnabled = true;
    renderer.SetScissor(scissor);
}

void Viewport::End(Renderer::IRenderer& renderer) {
    renderer.SetViewport(savedViewport);
    renderer.SetScissor(savedScissor);
}

void Viewport::Clear(Renderer::IRenderer& renderer) {
    renderer.ClearBuffers(clearColor, 1.0f, 0);
}

void Viewport::ClearColorBuffer(Renderer::IRenderer& renderer) {
    renderer.ClearColorBuffer(clearColor);
}

void Viewport::SubmitBackground() {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!background || queue == nullptr)
        return;
    TextRenderContext quad;
    const float left = static_cast<float>(x);
    const float bottom = static_cast<float>(y);
    const float right = static_cast<float>(x) + static_cast<float>(width);
    const float top = static_cast<float>(y) + static_cast<float>(height);
    // Corners run counter-clockwise from the bottom left, in step with the texture coordinates
    // below: x 10, y 20, width 100, height 50 give (10, 20), (110, 20), (110, 70), (10, 70).
    quad.positions[0] = {left, bottom, 0.0f};
    quad.positions[1] = {right, bottom, 0.0f};
    quad.positions[2] = {right, top, 0.0f};
    quad.positions[3] = {left, top, 0.0f};
    const float corners[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 8; ++i)
        quad.texCoords[i] = corners[i];
    quad.color = Math::Color::White;
    quad.texture = background;
    queue->SubmitBackground(quad);
}

} // namespace Engine

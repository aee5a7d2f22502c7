#pragma once

// CadrithShots::CapturingRenderer: the OpenGL renderer, which can hand out
// the picture of a chosen frame.
//
// Armed, the next Present first runs the queued surface copies (the first
// step of every present), then reads the back buffer and hands the picture
// to the handler it was armed with, then swaps: the back buffer is
// undefined after a swap, so the picture is taken before it. The handler
// runs once; arming again before that present replaces it.
//
// Create has the game's renderer-factory shape, so a game made with it
// draws through this renderer; GetInstance reaches the one alive (there is
// at most one OpenGL renderer, the current one).

#include "core/Core_Ref.h"
#include "renderer/Internal_OGLRenderer.h"
#include "tools/Cadrith_Picture.h"

#include <cstdint>
#include <functional>

namespace CadrithShots {

class CapturingRenderer final : public Renderer::OGLRenderer {
public:
    // Makes the renderer for settings.window and makes it current, as the
    // OpenGL renderer's own Create does.
    static Core::Ref<Renderer::IRenderer> Create(const Renderer::RendererSettings& settings);
    // The live capturing renderer, or null.
    static CapturingRenderer* GetInstance();

    ~CapturingRenderer() override;

    using PictureHandler = std::function<void(Picture&&)>;
    // The next Present hands its picture to handler (a null handler
    // disarms).
    void Arm(PictureHandler handler) { pictureHandler = std::move(handler); }
    bool IsArmed() const { return static_cast<bool>(pictureHandler); }
    // Presents since construction.
    std::uint64_t GetPresentCount() const { return presents; }

protected:
    void SendPresent() override;

private:
    explicit CapturingRenderer(const Renderer::RendererSettings& settings);

    PictureHandler pictureHandler;
    std::uint64_t presents = 0;
};

} // namespace CadrithShots

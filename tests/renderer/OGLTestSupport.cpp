#include "OGLTestSupport.h"

#include <SDL2/SDL.h>

#include <ostream>

namespace RendererTest {

namespace {
// The error report's message box is printed, never shown.
[[maybe_unused]] const bool hookInstalled = (OrvaneTest::InstallPrintingMessageBox(), true);
} // namespace

void PrintTo(const Rgb& rgb, std::ostream* out) {
    *out << "(" << int(rgb.r) << ", " << int(rgb.g) << ", " << int(rgb.b) << ")";
}

std::size_t PaddedRowBytes(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

Renderer::RendererSettings WithOpenGLRenderer::MakeSettings(PAL::Window* target) const {
    Renderer::RendererSettings settings(Width, Height);
    settings.window = target;
    return settings;
}

void WithOpenGLRenderer::SetUp() {
    OrvaneTest::KeepDisplayAdapter();
    window = std::make_unique<PAL::Window>(Width, Height);
    ASSERT_NE(window->GetHandle(), nullptr) << SDL_GetError();
    renderer = Renderer::OGLRenderer::Create(MakeSettings(window.get()));
}

void WithOpenGLRenderer::TearDown() {
    renderer.Reset();
    window.reset();
}

std::vector<std::uint8_t> WithOpenGLRenderer::ReadBack() const {
    const Renderer::RendererSettings settings = renderer->GetSettings();
    std::vector<std::uint8_t> pixels(PaddedRowBytes(settings.width) * settings.height);
    renderer->ReadPixels(pixels.data());
    return pixels;
}

Rgb WithOpenGLRenderer::PixelAt(const std::vector<std::uint8_t>& pixels, int x, int y) const {
    const std::uint8_t* p =
        pixels.data() + PaddedRowBytes(renderer->GetSettings().width) * y + 3 * x;
    return {p[0], p[1], p[2]};
}

} // namespace RendererTest

// Under the X server, SDL starts D-Bus (input methods, screen saver), whose
// library keeps a buffer it never frees. Only the address sanitizer reads
// this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

#pragma once

// OrvaneTest::CountingRenderer: a renderer that draws nothing and records
// nothing, for measuring and allocation tests of the engine's own work.
//
// The kept state (render states, matrices, viewport, settings, bound
// textures and arrays) is RendererBase's, as in every renderer; this one
// only counts its calls, its draws and the vertices those draws would send.
// It never allocates after construction. It becomes the current renderer
// when made and stops being current when destroyed.

#include "core/Core_Ref.h"
#include "renderer/Renderer_RendererBase.h"

#include <cstdint>

namespace OrvaneTest {

class CountingRenderer : public Renderer::RendererBase {
public:
    static Core::Ref<CountingRenderer> Create(std::int32_t width, std::int32_t height) {
        Core::Ref<CountingRenderer> renderer(new CountingRenderer(width, height));
        Renderer::SetCurrentRenderer(renderer.Get());
        return renderer;
    }
    ~CountingRenderer() override { StopBeingCurrent(); }

    // Every call made through the interface, getters included (the kept
    // state counts them).
    using RendererBase::calls;
    // Draw calls, and the vertices (or indices) they would send.
    std::uint64_t draws = 0;
    std::uint64_t vertices = 0;

    void ResetCounts() { calls = draws = vertices = 0; }

protected:
    void SendDraw(Renderer::Operation, Renderer::PrimitiveKind, std::int32_t, std::int32_t count,
                  const void*, bool) override {
        ++draws;
        vertices += static_cast<std::uint64_t>(count);
    }

private:
    CountingRenderer(std::int32_t width, std::int32_t height)
        : RendererBase(Renderer::RendererSettings(width, height)) {
        KeepTextureUnitCount(8);
    }
};

} // namespace OrvaneTest

#pragma once

// StandInGame: what the cadrith program runs until the game itself exists.
// It opens the game's window as the game will (the start-up record, the
// title, 60 frames a second with the frame rate locked) and clears the
// screen every frame until the window is closed.

#include "engine/Engine_RenderingApplication.h"
#include "math/Math_Color.h"

class StandInGame : public Engine::RenderingApplication {
public:
    // The colour every frame is cleared to: a dusk blue.
    static constexpr Math::Color ClearColor{0.16f, 0.22f, 0.34f, 1.0f};

    explicit StandInGame(
        const Engine::ApplicationSettings& settings,
        RendererFactory createRenderer = &Engine::RenderingApplication::CreateOpenGLRenderer);

    // Clears the colour, depth and stencil buffers.
    void Update() override;
};

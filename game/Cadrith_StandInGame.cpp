/*
 * Sets the locked frame rate and the window title once, on construction, then clears the screen on
 * each update, or does nothing without a renderer.
 */
#include "game/Cadrith_StandInGame.h"

#include "game/Cadrith_StartupSettings.h"

StandInGame::StandInGame(const Engine::ApplicationSettings& settings,
                         RendererFactory createRenderer)
    : RenderingApplication(settings, createRenderer) {
    SetDesiredFrameRate(GameFrameRate);
    LockFrameRate(true);
    GetWindow().SetTitle(GameTitle);
}

void StandInGame::Update() {
    if (const Core::Ref<Renderer::IRenderer>& renderer = GetRenderer())
        renderer->ClearBuffers(ClearColor, 1.0f, 0);
}

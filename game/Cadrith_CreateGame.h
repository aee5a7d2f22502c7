#pragma once

// The game the cadrith program runs: MyGame on the start-up record, with a
// new MyLevelFactory, starting at the splash screen. CreateGame (the main
// routine's creation function, pal/PAL_Main.h) makes it on OpenGL; tests
// make it on another renderer.

#include "core/Core_Ref.h"
#include "game/Cadrith_MyGame.h"

Core::Ref<MyGame>
NewCadrithGame(MyGame::RendererFactory createRenderer = &Orvane::Game::CreateOpenGLRenderer);

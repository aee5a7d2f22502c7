#include "framework/Orvane_Game.h"

#include "collision/Collision_Engine.h"
#include "framework/Orvane_ContactGenerator.h"
#include "framework/Orvane_ZelNet.h"
#include "pal/PAL_FileSystem.h"
#include "physics/Physics_PhysicsEngine.h"
#include "sound/Sound_Engine.h"

namespace Orvane {

namespace GameDetail {
Game* instance = nullptr;
} // namespace GameDetail

Game::Game(const Engine::ApplicationSettings& settings, RendererFactory createRenderer)
    : Engine::RenderingApplication(settings, createRenderer) {
    GameDetail::instance = this;
    collisionEngine.reset(new Collision2D::CollisionEngine());
    physicsEngine.reset(new Physics2D::PhysicsEngine());
    physicsEngine->SetContactListUpdate(&GenerateContacts);
    physicsEngine->SetContactListUpdateData(static_cast<void*>(this));
    // Without an output device the game runs silent.
    soundEngine.reset(new SoundEngine());
    if (soundEngine->Initialize(-1, 30))
        soundEngine->SetDistanceModel(2);
    network.reset(new ZelNet());
    resolutionWidth = settings.width;
    resolutionHeight = settings.height;
}

Game::~Game() {
    // The network game, the sound, physics and collision engines go in this
    // order, before the rendering application's part.
    network.reset();
    soundEngine.reset();
    physicsEngine.reset();
    collisionEngine.reset();
    if (GameDetail::instance == this)
        GameDetail::instance = nullptr;
}

Game* Game::GetInstance() {
    return GameDetail::instance;
}

int Game::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Game");
}

bool Game::CanCollide(GameObject*, GameObject*, float&, float&) {
    return true;
}

bool Game::OnJoinRequest(ZelPlayer*) {
    return true;
}

Core::String Game::GetDirectory() const {
    return Core::String(PAL::GetExecutableDirectory());
}

} // namespace Orvane

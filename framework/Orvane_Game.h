#pragma once

// Orvane::Game: the one application object of a game. It derives from the
// rendering application (window, input, renderer, frame pacing) and owns the
// engines every game object reaches through Orvane::Game::GetInstance: the
// physics engine (its contact-list callback is the contact generator, its
// user data this game), the sound engine (default device, 30 ms updates,
// inverse clamped distance; silent when no device opens) and the network
// game object.
//
// A game subclasses it and overrides the hooks below, which the frame step,
// the contact generator and the network game call.
//
// The level machinery, the frame step and saved games join this class
// later; what is here is the part the game objects and the
// contact generator depend on.
//
// Main thread only; the network hooks run on the network game's thread.

#include "core/Core_Allocator.h"
#include "core/Core_String.h"
#include "engine/Engine_ApplicationSettings.h"
#include "engine/Engine_RenderingApplication.h"

#include <cstdint>
#include <memory>

class LuaScript;
class SoundEngine;

namespace Collision2D {
class CollisionEngine;
}
namespace Physics2D {
class PhysicsEngine;
}

namespace Orvane {

class GameObject;
class ZelNet;
class ZelPlayer;

class Game : public Engine::RenderingApplication {
public:
    // The rendering application with settings (the renderer from
    // createRenderer), then the collision, physics, sound and network
    // engines. The
    // game becomes the single game.
    explicit Game(const Engine::ApplicationSettings& settings,
                  RendererFactory createRenderer = &CreateOpenGLRenderer);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The single game, or null.
    static Game* GetInstance();

    // --- Core::Object.
    LuaScript* GetScript() override { return script; }
    // A userdata with the metatable "Game".
    int PushToScript(lua_State* state) override;
    const char* GetClassName() const override { return "Orvane::Game"; }
    std::uint32_t GetSize() const override { return sizeof(Game); }

    // --- The game's hooks, in this order. Defaults in brackets.
    // Once, after the first level is made [nothing].
    virtual void OnGameStart() { EmptyFunction(); }
    // Once, at exit, after the level ended [nothing].
    virtual void OnGameEnd() { EmptyFunction(); }
    // Every update, before the level [nothing].
    virtual void PreUpdate(float) { EmptyFunction(); }
    // The contact generator's pair filter: b is null for static shapes.
    // first and second arrive as 0.3 and 0.5 (restitution and friction);
    // true makes a contact with them [true, unchanged]. Setting
    // oneWayCollision (Orvane_ContactGenerator.h) makes it one-way.
    virtual bool CanCollide(GameObject* a, GameObject* b, float& first, float& second);
    // Every update, after the collision step [nothing].
    virtual void PostCollision(float) { EmptyFunction(); }
    // Network events: a join request (the answer) [accept], its reply, the
    // session joined, hosted or lost, players joining and leaving, texts and
    // data messages [nothing].
    virtual bool OnJoinRequest(ZelPlayer* player);
    virtual void OnJoinReply(std::int32_t) { EmptyFunction(); }
    virtual void OnSessionJoined() { EmptyFunction(); }
    virtual void OnSessionHosted() { EmptyFunction(); }
    virtual void OnSessionLost() { EmptyFunction(); }
    virtual void OnPlayerJoined(ZelPlayer*) { EmptyFunction(); }
    virtual void OnPlayerLeft(ZelPlayer*) { EmptyFunction(); }
    virtual void OnTextMessage(ZelPlayer*, const Core::String&) {}
    virtual void OnDataMessage(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

    // --- Engines (never null while the game lives).
    Collision2D::CollisionEngine* GetCollisionEngine() const { return collisionEngine.get(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physicsEngine.get(); }
    SoundEngine* GetSoundEngine() const { return soundEngine.get(); }
    ZelNet* GetNetworkEngine() const { return network.get(); }

    std::int32_t GetResolutionWidth() const { return resolutionWidth; }
    std::int32_t GetResolutionHeight() const { return resolutionHeight; }
    // The executable's folder (backslashes, no trailing separator): where
    // "\Resources" and "\Saves" live.
    Core::String GetDirectory() const;

private:
    LuaScript* script = nullptr;
    std::unique_ptr<Collision2D::CollisionEngine> collisionEngine;
    std::unique_ptr<Physics2D::PhysicsEngine> physicsEngine;
    std::unique_ptr<SoundEngine> soundEngine;
    std::unique_ptr<ZelNet> network;
    std::int32_t resolutionWidth = 0;
    std::int32_t resolutionHeight = 0;
};

} // namespace Orvane

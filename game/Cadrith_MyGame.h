#pragma once

// MyGame: Cadrith's game object, an Orvane::Game with the game's settings
// (updates of 1/60 s; 60 frames a second, locked; master volume 1; physics
// scale 15 and accuracy 150; the title and the icon), a game clock, the
// Left Alt + F4 quit and the switch to full screen when the first level
// starts.
//
// Beside it live the services every game class leans on: GetGame, the
// mouse in screen and world coordinates, and the lookup of the current
// level's objects by name (FindObjectByName and its typed wrappers).
//
// Registering a game class with the class registry (saved games rebuild
// objects by class name): next to the class's definition, in a namespace
// of the file's own (unity builds put several sources into one unit),
//
//     namespace FadeClassDetail {
//     Core::ClassRegistration registration("FadeClass", &Core::CreateInstance<FadeClass>);
//     }
//
// with GetClassName answering the same name and GetSize sizeof the class.
// The programs link cadrith_game whole, so the registration survives.
//
// Main thread only.

#include "core/Core_String.h"
#include "engine/Engine_ApplicationSettings.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "math/Math_Point2D.h"
#include "pal/PAL_ImageDecoder.h"

#include <cstdint>
#include <memory>

namespace Orvane {
class Sound;
class Sprite;
} // namespace Orvane

class MyGame : public Orvane::Game {
public:
    // The settings the constructor applies, in its order.
    // Every update is this long, in seconds, at any frame rate: the length
    // the character's and the camera's movement was tuned for.
    static constexpr double UpdateLength = 1.0 / 60.0;
    static constexpr double FrameRate = 60.0;
    static constexpr float MasterVolume = 1.0f;
    // The physics engine's force scale (shared by every physics engine of
    // the process) and its solver's iterations a step.
    static constexpr float PhysicsScale = 15.0f;
    static constexpr std::uint32_t PhysicsAccuracy = 150;
    static constexpr const char* Title = "Cadrith";
    // Appended to the executable's folder.
    static constexpr const char* IconPath = "\\Resources\\GameIcon\\GameIcon.ico";

    // The quit chord, in engine key codes: Left Alt held, F4 gone down in
    // this update.
    static constexpr int QuitHeldKey = 135;    // Left Alt
    static constexpr int QuitTriggerKey = 102; // F4

    // The Orvane::Game with the factory, the start-up record and the index
    // of the first level (0, the splash screen, for the program), then the
    // settings above.
    MyGame(Orvane::LevelFactory* factory, const Engine::ApplicationSettings& settings,
           std::uint32_t startingLevel = 0,
           RendererFactory createRenderer = &Orvane::Game::CreateOpenGLRenderer);

    // Whether <folder>\Resources is a folder the game can read. When it is
    // not, that is said once on standard error with its path and once in a
    // message box (through the engine's hook) with the commands that write
    // the content, and the game goes on with its placeholders.
    static bool CheckResourceFolder(const Core::String& folder);

    // The running game as a MyGame, or null.
    static MyGame* GetInstance();

    // Once, on the very first frame, after the first level is built and
    // before its start: the game clock starts at 0 and the window, created
    // windowed, switches to full screen. A level change never calls it.
    void BeforeLevelStart();
    void OnGameStart() override { BeforeLevelStart(); }

    // The first level's pictures, decoded while the window was made, stay
    // on offer until that level is built; BeforeLevelStart frees the rest.
    void KeepPicturesDecodedAhead(std::unique_ptr<PAL::ImagesDecodedAhead> pictures) {
        picturesDecodedAhead = std::move(pictures);
    }

    // Every update, after the input is sampled and before the level: the
    // game clock moves on by dt, then the quit chord is tested on the
    // application's keyboard.
    void PreUpdate(float dt) override;

    // The saved game: the engine's record, then gameTime (f32) and the
    // water state (SaveWaterState), which the rain runs on; a loaded game (a
    // replay's start) rains as the saved one would. Once the whole record is
    // read, the links the game's objects take by name are found again
    // (RelinkLoadedObjects).
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    // The links of the loaded level's objects, found by name as their
    // start found them: every CameraClass's arrows and every MouseSprite's
    // season icons (the water state finds its "floatBar" as it loads).
    void RelinkLoadedObjects();

    // The mouse relative to the centre of the screen: (mx - W/2, my - H/2)
    // with the integer halves of the start-up record's width and height,
    // y up. (0, 0) without a mouse.
    Math::Point2D GetMouseScreenPosition() const;
    // The mouse in the world of the current level's first viewport: its
    // camera's position (the world point at the screen's centre) plus the
    // screen position; no mirror, no zoom. Without a level, viewport or
    // camera the camera counts as standing at the origin.
    Math::Point2D GetMouseWorldPosition() const;

    // --- Which objects touch (game/generated/Cadrith_CollisionFilters.cpp).
    // The contact generator's question for one contact point of A with B
    // (null: the layer's static segments and circles), restitution and
    // friction arriving as 0.3 and 0.5: answered by the filter of the
    // running level (levels 0, 1 and 9 the default rule, 2 and 4 level 2's,
    // 3, 5, 6, 7 and 8 their own); another level index answers true and
    // leaves both coefficients. A one-way answer sets oneWayCollision.
    bool CanCollide(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float& restitution,
                    float& friction) override;
    // The rule every filter ends in: true, except for "character" against
    // the static geometry while the level's first CharacterClass named
    // "character" climbs down (isClimbingDown). A level whose "character"
    // is no CharacterClass (the end screen's walking figure) answers true.
    // Never assigns a coefficient nor sets oneWayCollision.
    bool CanCollideDefault(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float& restitution,
                           float& friction);
    // The filters of the levels with rules (tables in
    // game/generated/Cadrith_CollisionRuleTables.cpp); level 2's serves
    // level 4 too.
    bool CanCollideInLevel2(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float& restitution,
                            float& friction);
    bool CanCollideInLevel3(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float& restitution,
                            float& friction);
    bool CanCollideInLevel5(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float& restitution,
                            float& friction);
    bool CanCollideInLevel6(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float& restitution,
                            float& friction);
    bool CanCollideInLevel7(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float& restitution,
                            float& friction);
    bool CanCollideInLevel8(Orvane::GameObject* objectA, Orvane::GameObject* objectB, float& restitution,
                            float& friction);

    // Seconds of play: 0 from the first frame on, never reset afterwards
    // (it runs across level changes and while the game is paused).
    float gameTime = 0.0f;

private:
    std::unique_ptr<PAL::ImagesDecodedAhead> picturesDecodedAhead;
};

// The running game, or null when none exists.
Orvane::Game* GetGame();

// The first object filed under name in the current level whose dynamic
// type is T (or derives from it): layers in index order, within a layer the
// objects under the name in filing order. Objects entered since the last
// update are found; objects taken out of their layer are not. Null without
// a game, a level, or such an object.
//
// Each game class adds its typed wrapper beside its own declaration, e.g.
//     inline FadeClass* FindFadeByName(const Core::String& name) {
//         return FindObjectByName<FadeClass>(name);
//     }
template <typename T>
T* FindObjectByName(const Core::String& name) {
    Orvane::Game* game = GetGame();
    Orvane::Level* level = game != nullptr ? game->GetCurrentLevel() : nullptr;
    if (level == nullptr)
        return nullptr;
    Core::Vector<Orvane::GameObject*> objects;
    for (std::uint32_t index = 0; index < level->GetLayersCount(); ++index) {
        Orvane::Layer* layer = level->GetLayer(index);
        if (layer == nullptr)
            continue;
        layer->GetGameObjects(name, objects);
        for (Orvane::GameObject* object : objects)
            if (T* found = dynamic_cast<T*>(object))
                return found;
    }
    return nullptr;
}

// Any object of that name (no type test).
inline Orvane::GameObject* FindGameObjectByName(const Core::String& name) {
    return FindObjectByName<Orvane::GameObject>(name);
}
// A sprite, or an object of a class derived from it (the game's sprites).
Orvane::Sprite* FindSpriteByName(const Core::String& name);
Orvane::Sound* FindSoundByName(const Core::String& name);

#pragma once

// MyLevelFactory: the game's level factory. The game holds the only
// reference for the whole run and asks it for every level.
//
// Here: the game's 64 collision actors. LoadCollisionActors builds them
// anew, actor 0 first, before every level is built; each actor k goes into
// collisionActors[k] and is appended to the game's collision assets, which
// the game emptied at the level switch, so k is also the actor's position
// in that list (what a sprite passes to SetCollisionActorIndex). The game
// owns the actors and deletes them at the next level switch; the pointers
// here are not owning, and the factory's per-level reset leaves them alone.
//
// The actors' shapes are data (Cadrith_CollisionActorData.h), one row per
// actor in the files Cadrith_CollisionActors0 to Cadrith_CollisionActors6,
// read by one builder; the members below stay one line each.
//
// Main thread only.

#include "framework/Orvane_LevelFactory.h"

#include <cstdint>

namespace Collision2D {
class CollisionActor;
}
namespace CollisionActorData {
struct Actor;
}
namespace LevelContent {
struct SpriteRow;
}
namespace Orvane {
class GameObject;
class Layer;
class Sprite;
} // namespace Orvane

class MyLevelFactory : public Orvane::LevelFactory {
public:
    static constexpr std::int32_t CollisionActorCount = 64;

    const char* GetClassName() const override { return "MyLevelFactory"; }
    std::uint32_t GetSize() const override { return sizeof(MyLevelFactory); }

    // Builds and registers all 64 actors: LoadCollisionActors0 to 5, then
    // actors 60 to 63. Without a running game nothing is built and every
    // entry is null (an actor no game owns would leak).
    void LoadCollisionActors();
    // File n: actors 10n to 10n + 9, in order.
    void LoadCollisionActors0();
    void LoadCollisionActors1();
    void LoadCollisionActors2();
    void LoadCollisionActors3();
    void LoadCollisionActors4();
    void LoadCollisionActors5();

    // One member per actor: builds actor k into collisionActors[k] and
    // registers it with the game.
    void CreateCollisionActor0();
    void CreateCollisionActor1();
    void CreateCollisionActor2();
    void CreateCollisionActor3();
    void CreateCollisionActor4();
    void CreateCollisionActor5();
    void CreateCollisionActor6();
    void CreateCollisionActor7();
    void CreateCollisionActor8();
    void CreateCollisionActor9();
    void CreateCollisionActor10();
    void CreateCollisionActor11();
    void CreateCollisionActor12();
    void CreateCollisionActor13();
    void CreateCollisionActor14();
    void CreateCollisionActor15();
    void CreateCollisionActor16();
    void CreateCollisionActor17();
    void CreateCollisionActor18();
    void CreateCollisionActor19();
    void CreateCollisionActor20();
    void CreateCollisionActor21();
    void CreateCollisionActor22();
    void CreateCollisionActor23();
    void CreateCollisionActor24();
    void CreateCollisionActor25();
    void CreateCollisionActor26();
    void CreateCollisionActor27();
    void CreateCollisionActor28();
    void CreateCollisionActor29();
    void CreateCollisionActor30();
    void CreateCollisionActor31();
    void CreateCollisionActor32();
    void CreateCollisionActor33();
    void CreateCollisionActor34();
    void CreateCollisionActor35();
    void CreateCollisionActor36();
    void CreateCollisionActor37();
    void CreateCollisionActor38();
    void CreateCollisionActor39();
    void CreateCollisionActor40();
    void CreateCollisionActor41();
    void CreateCollisionActor42();
    void CreateCollisionActor43();
    void CreateCollisionActor44();
    void CreateCollisionActor45();
    void CreateCollisionActor46();
    void CreateCollisionActor47();
    void CreateCollisionActor48();
    void CreateCollisionActor49();
    void CreateCollisionActor50();
    void CreateCollisionActor51();
    void CreateCollisionActor52();
    void CreateCollisionActor53();
    void CreateCollisionActor54();
    void CreateCollisionActor55();
    void CreateCollisionActor56();
    void CreateCollisionActor57();
    void CreateCollisionActor58();
    void CreateCollisionActor59();
    void CreateCollisionActor60();
    void CreateCollisionActor61();
    void CreateCollisionActor62();
    void CreateCollisionActor63();

    // The level content's sprite creator: makes the object of row (its
    // animations, its class, its body unless this side is a network
    // client, its settings, its physics, its HUD mark) into slot and adds
    // it to layer. The row type and the order of the calls are in
    // Cadrith_SpriteRow.h; the rows stand in the level files
    // Cadrith_MyLevelFactory_N_M.cpp. The object belongs to the layer;
    // the slot only names it.
    Orvane::Sprite* CreateSprite(const LevelContent::SpriteRow& row, Orvane::Layer& layer,
                                 Orvane::GameObject*& slot);
    // The player: a CharacterClass row, made as any sprite row.
    Orvane::Sprite* CreateCharacter(const LevelContent::SpriteRow& row, Orvane::Layer& layer,
                                    Orvane::GameObject*& slot);

    // Entry k: actor k of the current level, owned by the game's collision
    // assets; null before the first build.
    Collision2D::CollisionActor* collisionActors[CollisionActorCount] = {};

private:
    // The one builder: actor index from its row, its objects allocated
    // under the name of the file that holds the row.
    void BuildCollisionActor(std::int32_t index, const CollisionActorData::Actor& row,
                             const char* file);
};

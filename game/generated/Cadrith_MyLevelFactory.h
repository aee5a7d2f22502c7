#pragma once

// MyLevelFactory: the game's level factory. The game holds the only
// reference for the whole run and asks it how many levels there are (10),
// which index a level name has, and a newly built level for an index, after
// telling it to forget the previous level (Reset).
//
// CreateLevel first makes the 64 collision actors anew (whatever the
// index), then runs the builder of the index: BuildLevel0 ("splash") to
// BuildLevel9 ("end"). A builder makes the level object, its jukebox (not
// the splash), three layers (the HUD layer "<level>_HUD", "layer1",
// "layer2"), the camera "camera0" in "layer2" and one 800 x 600 viewport
// showing it; then the populate functions fill the layers, each calling its
// layer's creators and, last, its layer's collision loader; in levels 3 to
// 6 the character then carries the "eButton" sprite.
//
// The builders and jukeboxes are in this file's source; the populate
// functions and loaders of level N are in Cadrith_MyLevelFactory_N_0 (the
// HUD layer) and Cadrith_MyLevelFactory_N_1 ("layer1" and "layer2").
//
// The fields point at the level being built; none is counted: the game
// counts the level, which counts its layers, viewport and jukebox, and the
// layers count their objects. They are valid from the builder until the
// game ends the level; Reset empties them before the next build.
//
// The collision actors: LoadCollisionActors builds them anew, actor 0
// first; each actor k goes into collisionActors[k] and is appended to the
// game's collision assets, which the game emptied at the level switch, so k
// is also the actor's position in that list (what a sprite passes to
// SetCollisionActorIndex). The game owns the actors and deletes them at the
// next level switch; Reset leaves these pointers alone. The actors' shapes
// are data (Cadrith_CollisionActorData.h), one row per actor in the files
// Cadrith_CollisionActors0 to Cadrith_CollisionActors6, read by one
// builder; the members below stay one line each.
//
// Main thread only.

#include "framework/Orvane_LevelFactory.h"

#include <cstdint>
#include <span>

namespace Collision2D {
class CollisionActor;
}
namespace Orvane {
class Camera;
class GameObject;
class JukeBox;
class Layer;
class Level;
class Viewport;
} // namespace Orvane
namespace CollisionActorData {
struct Actor;
}
namespace LevelContent {
struct ParticleSystemRow;
struct SoundRow;
struct SpriteRow;
struct TileMapRow;
}
namespace Orvane {
class ParticleSystem;
class Sound;
class Sprite;
class TileMap;
}

// The numbering of the ten levels.
namespace LevelIndex {
inline constexpr std::int32_t Splash = 0;
inline constexpr std::int32_t LevelMenu = 1;
inline constexpr std::int32_t Tutorial1 = 2;
inline constexpr std::int32_t Tutorial2 = 3;
inline constexpr std::int32_t Tutorial3 = 4;
inline constexpr std::int32_t Tutorial4 = 5;
inline constexpr std::int32_t Level1 = 6;
inline constexpr std::int32_t Level2 = 7;
inline constexpr std::int32_t Level3 = 8;
inline constexpr std::int32_t End = 9;
} // namespace LevelIndex

// One slot per object creator of the ten levels: a creator stores its new
// object in its own slot and sets it up through it; the builders read the
// slots of the character and the "eButton" sprite to mount one on the
// other. Reset empties every slot. Not counted: the layers own the objects.
inline constexpr std::int32_t LevelObjectSlotCount = 450;
extern Orvane::GameObject* levelObjectPointers[LevelObjectSlotCount];

class MyLevelFactory : public Orvane::LevelFactory {
public:
    static constexpr std::int32_t CollisionActorCount = 64;
    static constexpr std::int32_t LevelCount = 10;
    // The allocations of the factory, the builders and the jukeboxes are
    // filed under this name.
    static constexpr const char* SourceName = "Cadrith_MyLevelFactory";

    // Every field null: nothing is built before CreateLevel.
    MyLevelFactory() = default;

    const char* GetClassName() const override { return "MyLevelFactory"; }
    std::uint32_t GetSize() const override { return sizeof(MyLevelFactory); }

    // --- The game's questions.
    // 10.
    std::int32_t GetLevelsCount() override { return LevelCount; }
    // The collision actors made anew, then the level of index built (the
    // game counts it); null for an index outside 0 to 9, actors made all
    // the same.
    Orvane::Level* CreateLevel(std::uint32_t index) override;
    // Every builder calls it with its index once the level is complete.
    void OnLevelCreated(std::int32_t) override {}
    // The engine's name for the reset it asks for before every later build.
    void ClearLevelObjects() override { Reset(); }
    // Exact, case-sensitive comparison with "splash", "levelMenu",
    // "level_Tutorial1" to "level_Tutorial4", "level1" to "level3" and
    // "end", in this order: true and the position in index at the first
    // equal name; false and index untouched when none is equal.
    bool GetLevelIndex(const Core::String& name, std::int32_t& index) override;
    // Every slot of levelObjectPointers and every field but collisionActors
    // null; nothing released or destroyed (the game ended the level).
    void Reset();

    // The names of the levels, by index.
    static const char* GetLevelName(std::int32_t index);

    // --- The level builders: the level of their index, uncounted.
    Orvane::Level* BuildLevel0();
    Orvane::Level* BuildLevel1();
    Orvane::Level* BuildLevel2();
    Orvane::Level* BuildLevel3();
    Orvane::Level* BuildLevel4();
    Orvane::Level* BuildLevel5();
    Orvane::Level* BuildLevel6();
    Orvane::Level* BuildLevel7();
    Orvane::Level* BuildLevel8();
    Orvane::Level* BuildLevel9();

    // --- The jukeboxes of levels 1 to 9: one track looping at full volume,
    // playing from the build on, left in mainMenuJukeBox (levels 1, 2, 3,
    // 5) or levelJukeBox (4, 6 to 9).
    void BuildJukeBox1();
    void BuildJukeBox2();
    void BuildJukeBox3();
    void BuildJukeBox4();
    void BuildJukeBox5();
    void BuildJukeBox6();
    void BuildJukeBox7();
    void BuildJukeBox8();
    void BuildJukeBox9();
    // The music files, under the game's folder.
    static constexpr const char* MainMenuMusic = "\\Resources\\JukeBoxes\\main_menu\\mainMenuBGM.wav";
    static constexpr const char* LevelMusic = "\\Resources\\JukeBoxes\\level\\general_amb.wav";

    // --- The populate functions: layer M of level N, its creators in their
    // order, then its collision loader.
    void PopulateLevel0Layer0();
    void PopulateLevel0Layer1();
    void PopulateLevel0Layer2();
    void PopulateLevel1Layer0();
    void PopulateLevel1Layer1();
    void PopulateLevel1Layer2();
    void PopulateLevel2Layer0();
    void PopulateLevel2Layer1();
    void PopulateLevel2Layer2();
    void PopulateLevel3Layer0();
    void PopulateLevel3Layer1();
    void PopulateLevel3Layer2();
    void PopulateLevel4Layer0();
    void PopulateLevel4Layer1();
    void PopulateLevel4Layer2();
    void PopulateLevel5Layer0();
    void PopulateLevel5Layer1();
    void PopulateLevel5Layer2();
    void PopulateLevel6Layer0();
    void PopulateLevel6Layer1();
    void PopulateLevel6Layer2();
    void PopulateLevel7Layer0();
    void PopulateLevel7Layer1();
    void PopulateLevel7Layer2();
    void PopulateLevel8Layer0();
    void PopulateLevel8Layer1();
    void PopulateLevel8Layer2();
    void PopulateLevel9Layer0();
    void PopulateLevel9Layer1();
    void PopulateLevel9Layer2();

    // --- The collision loaders: layer M of level N (hudLayer, layer1,
    // layer2) reads "<game folder>\Resources\Layers Collisions\levelN_layerM.txt".
    void LoadLevel0Layer0Collision();
    void LoadLevel0Layer1Collision();
    void LoadLevel0Layer2Collision();
    void LoadLevel1Layer0Collision();
    void LoadLevel1Layer1Collision();
    void LoadLevel1Layer2Collision();
    void LoadLevel2Layer0Collision();
    void LoadLevel2Layer1Collision();
    void LoadLevel2Layer2Collision();
    void LoadLevel3Layer0Collision();
    void LoadLevel3Layer1Collision();
    void LoadLevel3Layer2Collision();
    void LoadLevel4Layer0Collision();
    void LoadLevel4Layer1Collision();
    void LoadLevel4Layer2Collision();
    void LoadLevel5Layer0Collision();
    void LoadLevel5Layer1Collision();
    void LoadLevel5Layer2Collision();
    void LoadLevel6Layer0Collision();
    void LoadLevel6Layer1Collision();
    void LoadLevel6Layer2Collision();
    void LoadLevel7Layer0Collision();
    void LoadLevel7Layer1Collision();
    void LoadLevel7Layer2Collision();
    void LoadLevel8Layer0Collision();
    void LoadLevel8Layer1Collision();
    void LoadLevel8Layer2Collision();
    void LoadLevel9Layer0Collision();
    void LoadLevel9Layer1Collision();
    void LoadLevel9Layer2Collision();
    // The path the loader of level N, layer M reads (an engine path).
    static Core::String GetLayerCollisionPath(std::int32_t level, std::int32_t layer);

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

    // --- The level content's sprites. One creator makes every sprite row
    // (the row type, its defaults and the order of the calls are in
    // Cadrith_SpriteRow.h; the rows stand in the level files
    // Cadrith_MyLevelFactory_N_M): the row's animations and object, its
    // body unless this side is a network client, its settings, its physics,
    // its HUD mark; the object goes into levelObjectPointers[row.slot] and
    // into hudLayer (a row of a HUD-layer file) or layer1. The layer owns
    // the object; the slot only names it. Null, and nothing made, while
    // that layer is not set or the slot is outside 0 to 449.
    Orvane::Sprite* CreateSprite(const LevelContent::SpriteRow& row);
    // The rows in order.
    void CreateSprites(std::span<const LevelContent::SpriteRow> rows);
    // The player of a level: a CharacterClass row, made as any row.
    Orvane::Sprite* CreateCharacter(const LevelContent::SpriteRow& row);
    // The same into a layer and a slot of the caller's (a tool's, a test's).
    Orvane::Sprite* CreateSprite(const LevelContent::SpriteRow& row, Orvane::Layer& layer,
                                 Orvane::GameObject*& slot);

    // --- The level content's scenery: tile maps, sounds and particle
    // systems (the row types and what each creator does with a row are in
    // Cadrith_TileMapRow.h, Cadrith_SoundRow.h and
    // Cadrith_ParticleSystemRow.h). Each creator makes the object of one
    // row, keeps it in levelObjectPointers[row.slot], sets it up through the
    // slot and adds it to layer1, local and without owner; none asks about
    // the network, every side of a network game builds them alike. The
    // layer owns the object. Null, and nothing made, while layer1 is not
    // set, the row has no file or its slot is outside 0 to 449.
    Orvane::TileMap* CreateTileMap(const LevelContent::TileMapRow& row);
    Orvane::Sound* CreateSound(const LevelContent::SoundRow& row);
    Orvane::ParticleSystem* CreateParticleSystem(const LevelContent::ParticleSystemRow& row);
    // The rows in order.
    void CreateTileMaps(std::span<const LevelContent::TileMapRow> rows);
    void CreateSounds(std::span<const LevelContent::SoundRow> rows);

    // Entry k: actor k of the current level, owned by the game's collision
    // assets; null before the first build.
    Collision2D::CollisionActor* collisionActors[CollisionActorCount] = {};
    // "camera0" of each level, by index (a CameraClass in levels 2 to 8).
    Orvane::Camera* cameras[LevelCount] = {};
    // The level being built: its viewport and its three layers.
    Orvane::Viewport* viewport = nullptr;
    Orvane::Layer* hudLayer = nullptr;
    Orvane::Layer* layer1 = nullptr;
    Orvane::Layer* layer2 = nullptr;
    // The jukebox of the menu music and the one of the level music.
    Orvane::JukeBox* mainMenuJukeBox = nullptr;
    Orvane::JukeBox* levelJukeBox = nullptr;
    // The level object of each level, by index.
    Orvane::Level* levels[LevelCount] = {};

private:
    // Level object in levels[index]: named, clear-back-buffer off.
    void BeginLevel(std::int32_t index, Orvane::Level* level);
    // The three layers, the camera and the viewport of levels[index], all
    // added to the level.
    void BuildSkeleton(std::int32_t index);
    // The mount of the level (when both slots hold objects), then
    // OnLevelCreated; levels[index].
    Orvane::Level* FinishLevel(std::int32_t index);
    // A jukebox playing music (under the game's folder) from now on.
    Orvane::JukeBox* BuildJukeBox(const char* music);
    // Layer M of level N reads its collision file.
    static void LoadLayerCollision(Orvane::Layer* layer, std::int32_t level, std::int32_t layerIndex);

    // The one builder: actor index from its row, its objects allocated
    // under the name of the file that holds the row.
    void BuildCollisionActor(std::int32_t index, const CollisionActorData::Actor& row,
                             const char* file);
};

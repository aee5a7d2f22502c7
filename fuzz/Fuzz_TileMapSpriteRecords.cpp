// The records of the game's tile maps and sprites, read by their Load on a
// fresh object: the first byte chooses the class, the rest is the record.
// A loaded object is then used as a level uses it (cells set and shown,
// the per-frame driver run, the animation moved, synchronised over the
// network), drawn in a scene and saved again.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileMap.h"

namespace {

void AddRecord(Fuzz::Seeds& seeds, const char* name, std::uint8_t kind, Core::Object& object) {
    Core::MemoryFile record;
    record << kind;
    object.Save(record);
    seeds.Add(name, record);
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::GetRenderer();
    const Core::Ref<Orvane::TileBank> bank(new Orvane::TileBank("\\TileMaps\\fuzz\\bank.png"));
    const Core::Ref<Orvane::TileMap> map(new Orvane::TileMap(5, 3, bank, "\\nowhere.txt"));
    map->SetTile(1, 1, Orvane::TileBankEntry(2, 5));
    map->SetFlipHorizontal(1, 1, true);
    map->SetVisibleTile(4, 2, true);
    map->SetHUDObject(true);
    AddRecord(seeds, "tile-map", 0, *map);

    const Core::Ref<Orvane::SpriteAnimation> walk(
        new Orvane::SpriteAnimation("\\Animations\\walk.png", 4, 2, {0.1f, 0.2f, 0.1f}));
    walk->SetName("walk");
    const Core::Ref<Orvane::SpriteAnimation> idle(
        new Orvane::SpriteAnimation("\\Animations\\idle.png", 2, 1, {0.5f}));
    const Core::Ref<Orvane::Sprite> sprite(new Orvane::Sprite({walk, idle}));
    sprite->SetCurrentFrameIndex(2, false);
    sprite->Play(true);
    sprite->SetFlipVertical(true);
    sprite->SetCollisionActorIndex(1);
    sprite->SetVisibleCollisionData(true);
    AddRecord(seeds, "sprite", 1, *sprite);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    Fuzz::GetRenderer();
    Core::MemoryFile file(data + 1, static_cast<std::uint32_t>(size - 1));
    Fuzz::Scene scene;
    if (data[0] % 2 == 0) {
        const Core::Ref<Orvane::TileMap> map(new Orvane::TileMap());
        map->Load(file);
        map->SetTile(1000, 1000, Orvane::TileBankEntry(15, 15));
        map->SetVisibleTile(0, 0, false);
        map->HideAllTiles();
        map->ShowAllTiles();
        map->FrameUpdate(0.1f);
        const Core::Ref<Orvane::TileMap> copy(map->Clone());
        scene.Add(map.Get());
        scene.Add(map->GetNode().Get());
        scene.Run();
    } else {
        const Core::Ref<Orvane::Sprite> sprite(new Orvane::Sprite());
        sprite->Load(file);
        sprite->FrameUpdate(0.1f);
        sprite->SetCurrentAnimationIndex(1, true);
        sprite->SetCurrentFrameIndex(3, true);
        sprite->SetVisibleCollisionData(false);
        sprite->SetVisibleBoundingRectangle(false);
        Core::MemoryFile sync;
        sprite->NetworkSyncSend(sync);
        const Core::Ref<Orvane::Sprite> copy(sprite->Clone());
        Core::MemoryFile in(sync.GetBuffer().GetData(), sync.GetBuffer().GetSize());
        copy->NetworkSyncReceive(in);
        scene.Add(sprite.Get());
        scene.Add(sprite->GetNode().Get());
        scene.Run();
    }
    return 0;
}

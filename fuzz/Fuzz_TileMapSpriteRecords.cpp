// The records of the game's tile maps and sprites, read through the stream
// as an object of that class: the first byte chooses the class, the rest is
// the record.
// A loaded object is then used as a level uses it (cells set and shown,
// the per-frame driver run, the animation moved, synchronised over the
// network), drawn in a scene and saved again.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileMap.h"

#include <string>

namespace {

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::GetRenderer();
    const Core::Ref<Orvane::TileBank> bank(new Orvane::TileBank("\\TileMaps\\fuzz\\bank.png"));
    const Core::Ref<Orvane::TileMap> map(new Orvane::TileMap(5, 3, bank, "\\nowhere.txt"));
    map->SetTile(1, 1, Orvane::TileBankEntry(2, 5));
    map->SetFlipHorizontal(1, 1, true);
    map->SetVisibleTile(4, 2, true);
    map->SetHUDObject(true);
    Fuzz::AddRecord(seeds, "tile-map", 0, *map);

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
    Fuzz::AddRecord(seeds, "sprite", 1, *sprite);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    Fuzz::GetRenderer();
    static const std::string tileMapHead = Fuzz::ReferenceHead("Orvane::TileMap");
    static const std::string spriteHead = Fuzz::ReferenceHead("Orvane::Sprite");
    Fuzz::Scene scene;
    if (data[0] % 2 == 0) {
        const std::string bytes = Fuzz::RecordStream(tileMapHead, data + 1, size - 1);
        // The stream stays open while the object is used, and goes after
        // it: the game object's layer and mount links are plain pointers to
        // objects the stream owns (a level counts them in a real load).
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const Core::Ref<Orvane::TileMap> map(file.ReadObjectAs<Orvane::TileMap>());
        if (!map)
            return 0;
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
        const std::string bytes = Fuzz::RecordStream(spriteHead, data + 1, size - 1);
        // The stream stays open while the object is used, and goes after
        // it: the game object's layer and mount links are plain pointers to
        // objects the stream owns (a level counts them in a real load).
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        const Core::Ref<Orvane::Sprite> sprite(file.ReadObjectAs<Orvane::Sprite>());
        if (!sprite)
            return 0;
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

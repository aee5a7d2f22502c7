// The saved records of the game's season objects (tree, water, cloud, vine,
// mushroom: tile maps whose bank rows are seasons) and of its plain sprites,
// on any bytes: the first byte picks the class, the rest is read as that
// object's record through the stream, as a saved game's load reads it. A
// loaded season object is started (its kind taken from the name its record
// carries, its tile records read from the loaded cells), given every season
// over rectangles inside, across and outside its map, updated, queried,
// copied and saved again; a loaded sprite is started, updated, copied and
// saved again. Outside a running game the handlers that look for other
// objects find none, which is what a level without them gives too.

#include "FuzzScene.h"
#include "FuzzSupport.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "framework/Orvane_TileBank.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_BasicSpriteClass.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

void WriteSeeds(Fuzz::Seeds& seeds) {
    Fuzz::GetRenderer();
    const Core::Ref<Orvane::TileBank> bank(new Orvane::TileBank("\\TileMaps\\fuzz\\season.png"));
    for (const char* kind : {"tree", "water", "cloud", "vine", "mushroom", "rock"}) {
        const Core::Ref<BaseObject> object(new BaseObject(6, 4, bank, "\\nowhere.txt"));
        object->SetName(kind);
        object->SetPosition(64.0f, 32.0f);
        // Seasonal tiles in every season row, a seasonless one, a hidden cell.
        for (std::uint32_t column = 0; column < 6; ++column) {
            for (std::uint32_t row = 0; row < 4; ++row) {
                object->SetTile(column, row,
                                Orvane::TileBankEntry(static_cast<std::uint8_t>(column),
                                                      static_cast<std::uint8_t>(row)));
                object->SetVisibleTile(column, row, true);
            }
        }
        object->SetTile(5, 3, Orvane::TileBankEntry(1, BaseObject::FirstSeasonlessBankRow));
        object->SetVisibleTile(2, 2, false);
        Fuzz::AddRecord(seeds, std::string("season_") + kind, 0, *object);
    }
    const Core::Ref<Orvane::SpriteAnimation> frames(
        new Orvane::SpriteAnimation("\\Animations\\leaves.png", 2, 2, {0.1f, 0.2f}));
    const Core::Ref<BasicSpriteClass> sprite(new BasicSpriteClass({frames}));
    sprite->SetName("floatBar");
    Fuzz::AddRecord(seeds, "basic_sprite", 1, *sprite);
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

void RunSeasons(BaseObject& object, std::uint8_t choice) {
    object.OnStart();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float huge = std::numeric_limits<float>::max();
    const float columns = static_cast<float>(object.columnsCount);
    const float rows = static_cast<float>(object.rowsCount);
    // Corners as a selection box hands them over: inside, reversed, past
    // every edge, and the values no drag gives.
    const Math::Point2D corners[][2] = {
        {{0.0f, 0.0f}, {columns, rows}},
        {{columns - 0.5f, rows - 0.5f}, {1.5f, 0.5f}},
        {{-40.0f, -3.0f}, {columns + 40.0f, rows + 7.0f}},
        {{nan, 1.0f}, {2.0f, nan}},
        {{-huge, -huge}, {huge, huge}},
        {{static_cast<float>(choice % 7), static_cast<float>(choice % 5)},
         {static_cast<float>(choice % 11), static_cast<float>(choice % 3)}},
    };
    for (int season = 0; season < SeasonCount + 1; ++season) {
        for (const auto& corner : corners)
            object.ApplySeason(static_cast<Season>((season + choice) % (SeasonCount + 1)),
                               corner[0], corner[1]);
        object.Update(1.0f / 60.0f);
        object.Update(0.5f);
    }
    for (float x : {-1.0f, 0.0f, 70.0f, 1.0e9f, nan}) {
        const Math::Point2D cell = object.GetCell(x, x);
        (void)object.IsSpringTile(cell);
        (void)object.IsSpringTile(Math::Point2D(x, -x));
    }
    const Core::Ref<BaseObject> copy(object.Clone());
    copy->OnStart();
    copy->ApplySeason(Season::Winter, {0.0f, 0.0f}, {columns, rows});
    Fuzz::SaveAgain(object);
    object.OnEnd();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    Fuzz::GetRenderer();
    static const std::string seasonHead = Fuzz::ReferenceHead("BaseObject");
    static const std::string spriteHead = Fuzz::ReferenceHead("BasicSpriteClass");
    const bool season = data[0] % 2 == 0;
    const std::string bytes = Fuzz::RecordStream(season ? seasonHead : spriteHead, data + 1, size - 1);
    // The stream stays open while the object is used: it owns what the
    // record's object references named.
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Fuzz::Scene scene;
    if (season) {
        if (const Core::Ref<BaseObject> object{file.ReadObjectAs<BaseObject>()}) {
            RunSeasons(*object, static_cast<std::uint8_t>(data[0] >> 1));
            scene.Add(object.Get());
            scene.Add(object->GetNode().Get());
            scene.Run();
        }
    } else if (const Core::Ref<BasicSpriteClass> sprite{file.ReadObjectAs<BasicSpriteClass>()}) {
        sprite->OnStart();
        sprite->FrameUpdate(0.5f);
        sprite->Update(1.0f / 60.0f);
        const Core::Ref<BasicSpriteClass> copy(sprite->Clone());
        copy->FrameUpdate(0.1f);
        Fuzz::SaveAgain(*sprite);
        scene.Add(sprite.Get());
        scene.Add(sprite->GetNode().Get());
        scene.Run();
    }
    return 0;
}

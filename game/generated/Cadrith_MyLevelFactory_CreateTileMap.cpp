// The tile-map recipe: one map of a row, with its collision map, in layer1.

#include "game/generated/Cadrith_MyLevelFactory.h"

#include "collision/Collision_TileMap.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileMap.h"
#include "game/Cadrith_BaseObject.h"
#include "game/generated/Cadrith_TileMapRow.h"
#include "math/Math_Point2D.h"

Orvane::TileMap* MyLevelFactory::CreateTileMap(const LevelContent::TileMapRow& row) {
    if (layer1 == nullptr || row.file == nullptr || row.slot < 0 ||
        row.slot >= LevelObjectSlotCount)
        return nullptr;
    const char* source = row.file->name;
    const Core::String folder = Orvane::Game::GetInstance()->GetDirectory() +
                                "\\Resources\\TileMaps\\" + GetLevelName(row.file->level) +
                                "\\" + row.folder + "\\";

    // The creator holds the only reference: the bank goes when it returns,
    // the engine bank it made lives on in the map's drawable.
    const Core::Ref<Orvane::TileBank> bank(
        new (source, row.line) Orvane::TileBank(folder + "tileBank_" + row.name + ".png"));

    // The constructor reads the rendering file at once; with no collision
    // map yet, that marks no collision cell.
    const Core::String renderingPath = folder + "rendering_" + row.name + ".txt";
    if (row.mapClass == LevelContent::TileMapClass::Season)
        levelObjectPointers[row.slot] =
            new (source, row.line) BaseObject(row.columns, row.rows, bank, renderingPath);
    else
        levelObjectPointers[row.slot] =
            new (source, row.line) Orvane::TileMap(row.columns, row.rows, bank, renderingPath);

    auto* map = static_cast<Orvane::TileMap*>(levelObjectPointers[row.slot]);
    const Math::Point2D position(row.position.x, row.position.y);
    map->SetPosition(position);
    map->SetName(row.name);
    map->SetLifeTime(0.0f);
    map->SetVisible(true);
    map->SetRotationAngle(0.0f);
    map->SetScale(row.scale.x, row.scale.y);
    map->SetCenter(Math::Point2D(0.0f, 0.0f));
    map->SetOpacity(row.opacity);
    map->SetZOrder(row.z);

    // The collision cells come from the collision file alone; the rectangle
    // covers the whole map, unscaled.
    auto* collision = new (source, row.line) Collision2D::TileMap();
    collision->ReadInformation((folder + "collision_" + row.name + ".txt").c_str());
    const Collision2D::ZelRect rectangle =
        LevelContent::TileMapCollisionRectangle(row.columns, row.rows);
    collision->SetBoundingRectangle(rectangle.top, rectangle.left, rectangle.right,
                                    rectangle.bottom);
    collision->SetPosition(position);
    // In effect before the add, which puts it into the object's id.
    collision->SetZCollision(0);
    map->AddCollision(collision, layer1->GetCollisionId());

    layer1->AddGameObject(map, false, nullptr);
    return map;
}

void MyLevelFactory::CreateTileMaps(std::span<const LevelContent::TileMapRow> rows) {
    for (const LevelContent::TileMapRow& row : rows)
        CreateTileMap(row);
}

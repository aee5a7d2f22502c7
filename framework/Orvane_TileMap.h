#pragma once

// Orvane::TileMap: the game object that shows a grid of tiles of one tile
// bank (an Engine::TileMap under its node). When the object also has a
// collision tile map in the collision engine, changing a tile or its
// visibility changes the matching collision cell, so that what is drawn and
// what collides stay the same; flips are the drawable's only.
//
// Cells are addressed (column, row), column first. Every column and row
// given is clamped: at or beyond the count it becomes the last one (a -1
// from a script is the last); on a map without cells nothing happens.
// Tile numbering: see Orvane::TileBankEntry.
//
// Record, after the game object's:
//   the drawable's Engine::TileBank as an object reference;
//   u32 columns, u32 rows;
//   per column, per row: u8 tile column, u8 tile row, u8 visible,
//     u8 horizontal flip, u8 vertical flip;
//   u8 HUD flag.
// Load resolves the bank's image under the rendering application's
// resourceFolder, which it sets to "<executable folder>\Resources"; a record
// of N x 0 or 0 x N cells loads as a map without cells (0 x 0). A record
// naming more cells than the stream has bytes left for is refused before
// any grid is made: the stream fails and the map keeps its drawable.
//
// Scripts see it as "TileMap". Main thread only.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "engine/Engine_TileMap.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_TileBank.h"
#include "framework/Orvane_TileBankEntry.h"

#include <cstdint>

namespace Orvane {

struct TileMapRenderingFile;

class TileMap : public GameObject {
public:
    // The registry's tile map: no drawable until Load.
    TileMap() = default;
    // columns x rows cells over bank, filled from the rendering file at
    // renderingPath (an engine path; a file that cannot be read leaves the
    // drawable's initial cells).
    TileMap(std::uint32_t columns, std::uint32_t rows, const Core::Ref<TileBank>& bank,
            const Core::String& renderingPath);
    ~TileMap() override;

    int PushToScript(lua_State* state) override;
    TileMap* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::TileMap"; }
    std::uint32_t GetSize() const override { return sizeof(TileMap); }
    void Update(float dt) override;
    // The drawable takes the object's opacity and modulation colour.
    void PostFrameUpdate(float dt) override;

    // 0 without a drawable.
    std::uint32_t GetColumnsCount() const;
    std::uint32_t GetRowsCount() const;
    // A visible, unflipped cell of entry; the collision cell follows.
    void SetTile(std::uint32_t column, std::uint32_t row, const TileBankEntry& entry);
    TileBankEntry GetTile(std::uint32_t column, std::uint32_t row) const;
    // The collision cell's used flag follows.
    void SetVisibleTile(std::uint32_t column, std::uint32_t row, bool visible);
    bool GetVisibleTile(std::uint32_t column, std::uint32_t row) const;
    void SetFlipHorizontal(std::uint32_t column, std::uint32_t row, bool flip);
    bool GetFlipHorizontal(std::uint32_t column, std::uint32_t row) const;
    void SetFlipVertical(std::uint32_t column, std::uint32_t row, bool flip);
    bool GetFlipVertical(std::uint32_t column, std::uint32_t row) const;
    void ShowAllTiles();
    void HideAllTiles();
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;

    // Reads the rendering file at path into the cells and bank's
    // animations; a file that cannot be opened or is refused changes
    // nothing.
    void ReadInformation_Rendering(const Core::String& path, const Core::Ref<TileBank>& bank);
    // Applies a file already read.
    void ApplyRendering(const TileMapRenderingFile& file, TileBank* bank);

    const Core::Ref<Engine::TileMap>& GetDrawable() const { return engineTileMap; }

    static const BindingTable scriptBindings;

protected:
    // The game object's copy with a clone of the drawable; then the copy's
    // script "OnClone" with the source.
    TileMap(const TileMap& source);

private:
    // Clamps to the last column and row; false on a map without cells.
    bool Clamp(std::uint32_t& column, std::uint32_t& row) const;
    void SetCollisionCellUsed(std::uint32_t column, std::uint32_t row, bool used);
    // The collision cell of (column, row) takes entry's tile and is used.
    void SetCollisionTile(std::uint32_t column, std::uint32_t row, const TileBankEntry& entry);
    // A cell as Load reads it: what SetTile, SetVisibleTile and the flips
    // leave, with one refresh of its vertices (two for a hidden cell) in
    // place of four. The cell lies inside the map.
    void LoadCell(std::uint32_t column, std::uint32_t row, const TileBankEntry& entry,
                  bool visible, bool flipHorizontal, bool flipVertical);
    void Attach(const Core::Ref<Engine::TileMap>& drawable);

    Core::Ref<Engine::TileMap> engineTileMap;
};

} // namespace Orvane

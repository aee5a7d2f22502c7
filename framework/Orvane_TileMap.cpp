/*
 * Keeps one drawable grid under the object's node and copies tile and visibility changes into the
 * object's collision map when it has one. Drawables come in through Attach alone, from the
 * constructors and Load. The public cell methods pass through Clamp first, which also answers
 * false without a drawable, so the code after it uses engineTileMap unchecked. Rendering files are
 * applied through those same setters, while Load fills a new grid in one call and does not itself
 * touch the collision cells.
 */
#include "framework/Orvane_TileMap.h"

#include "collision/Collision_TileMap.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "engine/Engine_RenderingApplication.h"
#include "framework/Orvane_TileMapRenderingFile.h"
#include "pal/PAL_FileSystem.h"

namespace Orvane {

namespace TileMapDetail {
Core::ClassRegistration registration("Orvane::TileMap", &Core::CreateInstance<Orvane::TileMap>);

// Bytes of one cell in the record.
constexpr std::uint64_t CellRecordSize = 5;
} // namespace TileMapDetail

TileMap::TileMap(std::uint32_t columns, std::uint32_t rows, const Core::Ref<TileBank>& bank,
                 const Core::String& renderingPath) {
    // The drawable has to be attached before the rendering file is read: the setters that file
    // goes through do nothing while engineTileMap is null. A null bank still gives a grid, one
    // with a null engine bank.
    Attach(Core::Ref<Engine::TileMap>(new Engine::TileMap(
        columns, rows, bank ? bank->GetEngineBank() : Core::Ref<Engine::TileBank>())));
    ReadInformation_Rendering(renderingPath, bank);
}

TileMap::TileMap(const TileMap& source) : GameObject(source) {
    if (source.engineTileMap)
        Attach(Core::Ref<Engine::TileMap>(source.engineTileMap->Clone()));
    // Comes last so that OnClone finds the copy with its grid already attached. The cast hands the
    // script the source itself, not a copy of it.
    if (IsScriptEnabled() && GetScript() != nullptr)
        GetScript()->CallFunction("OnClone", const_cast<TileMap*>(&source));
}

TileMap::~TileMap() = default;

void TileMap::Attach(const Core::Ref<Engine::TileMap>& drawable) {
    // The old drawable leaves the node before the member is overwritten; otherwise it would stay a
    // child beside the new one. This matters when Load runs on a map that already has a grid.
    if (engineTileMap)
        GetNode()->RemoveChild(engineTileMap);
    engineTileMap = drawable;
    GetNode()->AddChild(engineTileMap);
}

int TileMap::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "TileMap");
}

TileMap* TileMap::Clone() {
    return new (__FILE__, __LINE__) TileMap(*this);
}

void TileMap::Update(float dt) {
    GameObject::Update(dt);
}

void TileMap::PostFrameUpdate(float) {
    if (!engineTileMap)
        return;
    // Copied on each call, so an opacity or colour set straight on the drawable lasts only until
    // the next one.
    engineTileMap->SetOpacity(GetOpacity());
    engineTileMap->SetModulationColor(GetModulationColor());
}

std::uint32_t TileMap::GetColumnsCount() const {
    return engineTileMap ? engineTileMap->GetColumnsCount() : 0;
}

std::uint32_t TileMap::GetRowsCount() const {
    return engineTileMap ? engineTileMap->GetRowsCount() : 0;
}

bool TileMap::Clamp(std::uint32_t& column, std::uint32_t& row) const {
    const std::uint32_t columns = GetColumnsCount();
    const std::uint32_t rows = GetRowsCount();
    // Clamping on an empty map would give the column or row -1.
    if (columns == 0 || rows == 0)
        return false;
    // The arguments are changed in place. On a map of 10 x 8 cells, column 12 and row 4294967295
    // (an unsigned -1) become 9 and 7.
    if (column >= columns)
        column = columns - 1;
    if (row >= rows)
        row = rows - 1;
    return true;
}

void TileMap::SetTile(std::uint32_t column, std::uint32_t row, const TileBankEntry& entry) {
    if (!Clamp(column, row))
        return;
    engineTileMap->SetCell(column, row, Engine::TileMapCell(entry.TileByte()));
    // Clamp has already corrected column and row, so the collision cell addressed is the one just
    // drawn, not the one first asked for.
    SetCollisionTile(column, row, entry);
}

void TileMap::SetCollisionTile(std::uint32_t column, std::uint32_t row, const TileBankEntry& entry) {
    // The collision map has its own size: cells beyond it have nothing to
    // follow (the drawable's clamping does not keep them inside it).
    if (Collision2D::TileMap* collision = GetTileMapCollisionObject())
        LoadCollisionCell(*collision, column, row, entry, true);
}

TileBankEntry TileMap::GetTile(std::uint32_t column, std::uint32_t row) const {
    // Without cells the answer is entry (0, 0), which a caller cannot tell from a real tile (0,
    // 0).
    if (!Clamp(column, row))
        return TileBankEntry();
    return TileBankEntry::FromTileByte(engineTileMap->GetCell(column, row).tile);
}

Engine::TileMapCell TileMap::CellOf(const TileBankEntry& entry, bool visible, bool flipHorizontal,
                                    bool flipVertical) {
    using Cell = Engine::TileMapCell;
    // The three flags share one byte. A hidden cell still carries its tile byte and flips, so
    // showing it again needs no tile.
    return Cell(static_cast<std::uint8_t>((visible ? Cell::Visible : 0) |
                                          (flipHorizontal ? Cell::FlipHorizontal : 0) |
                                          (flipVertical ? Cell::FlipVertical : 0)),
                entry.TileByte());
}

void TileMap::LoadCollisionCell(Collision2D::TileMap& collision, std::uint32_t column,
                                std::uint32_t row, const TileBankEntry& entry, bool visible) {
    Collision2D::Cell* cell =
        collision.FindCell(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
    if (cell == nullptr)
        return;
    // The collision index swaps the nibbles of the drawable's byte: column 3, row 2 is drawn as 3
    // x 16 + 2 = 50 but collides as 2 x 16 + 3 = 35. With only 32 collision tiles, 35 is out of
    // range and the cell gets no tile. Both parts are unsigned bytes, so t is never negative and
    // only the upper end is tested.
    const std::int32_t t = entry.CollisionTile();
    if (t < static_cast<std::int32_t>(collision.tiles.size())) {
        // Points at an element inside collision.tiles, so it holds only while that element stays
        // in place.
        cell->MyTile = &collision.tiles[static_cast<std::size_t>(t)];
        cell->myTileIndex = t;
    } else {
        cell->MyTile = nullptr;
        cell->myTileIndex = -1;
    }
    cell->isUsed = visible ? 1 : 0;
}

void TileMap::SetCollisionCellUsed(std::uint32_t column, std::uint32_t row, bool used) {
    // Without a collision map the change is dropped, not kept for one added later.
    if (Collision2D::TileMap* collision = GetTileMapCollisionObject())
        collision->SetCellUsed(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row),
                               used);
}

void TileMap::SetVisibleTile(std::uint32_t column, std::uint32_t row, bool visible) {
    if (!Clamp(column, row))
        return;
    engineTileMap->SetVisibleTile(column, row, visible);
    SetCollisionCellUsed(column, row, visible);
}

bool TileMap::GetVisibleTile(std::uint32_t column, std::uint32_t row) const {
    // The order of the operands matters: Clamp corrects column and row and rules out a null
    // drawable before the right side runs.
    return Clamp(column, row) && engineTileMap->GetVisibleTile(column, row);
}

void TileMap::SetFlipHorizontal(std::uint32_t column, std::uint32_t row, bool flip) {
    if (Clamp(column, row))
        engineTileMap->SetFlipHorizontal(column, row, flip);
}

bool TileMap::GetFlipHorizontal(std::uint32_t column, std::uint32_t row) const {
    return Clamp(column, row) && engineTileMap->GetFlipHorizontal(column, row);
}

void TileMap::SetFlipVertical(std::uint32_t column, std::uint32_t row, bool flip) {
    if (Clamp(column, row))
        engineTileMap->SetFlipVertical(column, row, flip);
}

bool TileMap::GetFlipVertical(std::uint32_t column, std::uint32_t row) const {
    return Clamp(column, row) && engineTileMap->GetFlipVertical(column, row);
}

void TileMap::ShowAllTiles() {
    for (std::uint32_t column = 0; column < GetColumnsCount(); ++column)
        for (std::uint32_t row = 0; row < GetRowsCount(); ++row)
            SetVisibleTile(column, row, true);
}

void TileMap::HideAllTiles() {
    for (std::uint32_t column = 0; column < GetColumnsCount(); ++column)
        for (std::uint32_t row = 0; row < GetRowsCount(); ++row)
            SetVisibleTile(column, row, false);
}

void TileMap::SetHUDObject(bool hud) {
    // The flag lives in the drawable alone, so a call made before one is attached is lost.
    if (engineTileMap)
        engineTileMap->SetHUDObject(hud);
}

bool TileMap::IsHUDObject() const {
    return engineTileMap && engineTileMap->IsHUDObject();
}

void TileMap::ReadInformation_Rendering(const Core::String& path,
                                        const Core::Ref<TileBank>& bank) {
    TileMapRenderingFile file;
    if (file.Read(path))
        ApplyRendering(file, bank.Get());
}

void TileMap::ApplyRendering(const TileMapRenderingFile& file, TileBank* bank) {
    // The animations go to the bank passed in, not to one looked up from the drawable, and every
    // map sharing that bank sees them. A null bank skips them but the cells are still applied.
    if (bank != nullptr)
        for (const TileMapRenderingFile::Animation& animation : file.animations)
            bank->SetAnimation(animation.tile, animation.frames, animation.durations);
    // Cells the file does not list keep their state. Listed ones are clamped by the setters, so
    // column 11 on a map of 10 columns overwrites column 9, and the later of two entries for one
    // cell wins.
    for (const TileMapRenderingFile::Cell& cell : file.cells) {
        SetTile(cell.column, cell.row, cell.tile);
        SetVisibleTile(cell.column, cell.row, true);
    }
}

Core::File& TileMap::Save(Core::File& file) {
    GameObject::Save(file);
    Core::WriteObject(file, engineTileMap ? engineTileMap->GetTileBank().Get() : nullptr);
    const std::uint32_t columns = GetColumnsCount();
    const std::uint32_t rows = GetRowsCount();
    file << columns << rows;
    // Columns are the outer loop here and in Load; changing one alone would transpose the grid of
    // existing records.
    for (std::uint32_t column = 0; column < columns; ++column)
        for (std::uint32_t row = 0; row < rows; ++row) {
            // The drawable cannot be null here: without one both counts are 0 and the loops never
            // run.
            const Engine::TileMapCell cell = engineTileMap->GetCell(column, row);
            const TileBankEntry entry = TileBankEntry::FromTileByte(cell.tile);
            // These five bytes per cell must agree with CellRecordSize and with the offsets Load
            // reads.
            file << entry.Column << entry.Row
                 << static_cast<std::uint8_t>(cell.IsVisible() ? 1 : 0)
                 << static_cast<std::uint8_t>(cell.IsFlippedHorizontally() ? 1 : 0)
                 << static_cast<std::uint8_t>(cell.IsFlippedVertically() ? 1 : 0);
        }
    file << static_cast<std::uint8_t>(IsHUDObject() ? 1 : 0);
    return file;
}

Core::File& TileMap::Load(Core::File& file) {
    GameObject::Load(file);
    if (file.Failed())
        return file;
    // The bank's image path is stored from its tile-map folder on.
    if (Engine::RenderingApplication* application = Engine::RenderingApplication::GetInstance()) {
        // Has to be set before the bank is read, since its image is resolved under this folder.
        // The setting stays in the application after Load returns.
        application->resourceFolder = PAL::GetExecutableDirectory();
        application->resourceFolder += "\\Resources";
    }
    Core::Ref<Engine::TileBank> bank;
    Core::ReadObjectRef(file, bank);
    std::uint32_t columns = 0, rows = 0;
    file >> columns >> rows;
    if (file.Failed())
        return file;
    // A map without cells is kept as 0 x 0: a side given alone would size
    // the grid's columns from the record without a byte to show for them.
    if (columns == 0 || rows == 0)
        columns = rows = 0;
    // The cells must all be there before the grid is made for them.
    const std::uint64_t cellBytes = static_cast<std::uint64_t>(columns) * rows *
                                    TileMapDetail::CellRecordSize;
    // The extra 1 is the HUD byte after the cells: 3 x 2 cells need 30 + 1 = 31 bytes. Failing
    // here, before Attach, leaves the old grid in place.
    if (cellBytes + 1 > file.GetRemaining()) {
        file.MarkFailed();
        return file;
    }
    Attach(Core::Ref<Engine::TileMap>(new Engine::TileMap(columns, rows, bank)));
    // The new drawable was not under the node when visibility was last set, so it is set once
    // more.
    SetVisible(GetVisible());
    // The cells in one read and stored whole, as LoadCell would store them
    // one by one: a level's maps hold most of its record.
    Core::Vector<std::uint8_t> bytes(static_cast<std::size_t>(cellBytes));
    if (cellBytes > 0)
        file.Read(bytes.data(), static_cast<std::uint32_t>(cellBytes));
    Core::Vector<Engine::TileMapCell> cells;
    cells.reserve(static_cast<std::size_t>(columns) * rows);
    const std::uint8_t* record = bytes.data();
    for (std::uint32_t column = 0; column < columns; ++column)
        for (std::uint32_t row = 0; row < rows; ++row, record += TileMapDetail::CellRecordSize) {
            // Bytes beyond a nibble would name a tile outside the bank.
            const TileBankEntry entry(static_cast<std::uint8_t>(record[0] & 15),
                                      static_cast<std::uint8_t>(record[1] & 15));
            // Cell (column, row) lands at index column x rows + row: with 2 rows, cell (2, 1) is
            // number 5. Any nonzero flag byte counts as set.
            cells.push_back(CellOf(entry, record[2] != 0, record[3] != 0, record[4] != 0));
        }
    engineTileMap->LoadCells(cells);
    std::uint8_t hud = 0;
    file >> hud;
    // Must follow Attach, or the flag would go to the drawable being replaced.
    SetHUDObject(hud != 0);
    return file;
}

} // namespace Orvane

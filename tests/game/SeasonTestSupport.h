#pragma once

// Fixtures of the season-object tests: season objects (BaseObject) over the
// fixture tile bank, whose visible cells come from a tile-map rendering file
// the test writes, and a level class with a pause flag of its own.

#include "CadrithTestSupport.h"

#include "framework/Orvane_TileMapRenderingFile.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_PausableLevel.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace SeasonTest {

// A visible cell of a fixture map showing bank tile (column, row).
struct Cell {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    Orvane::TileBankEntry tile;
};

// Every cell of columns x rows showing tile.
inline std::vector<Cell> Filled(std::uint32_t columns, std::uint32_t rows,
                                Orvane::TileBankEntry tile) {
    std::vector<Cell> cells;
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t column = 0; column < columns; ++column)
            cells.push_back({.column = column, .row = row, .tile = tile});
    return cells;
}

// A level whose pause flag the test sets.
class PausableTestLevel : public Orvane::Level, public PausableLevel {
public:
    bool IsPaused() const override { return paused; }
    bool paused = false;
};

// Rendering files under the executable's "Resources\TileMaps", named per
// process and removed after the test.
class RenderingFiles {
public:
    ~RenderingFiles() {
        std::error_code ignored;
        for (const std::filesystem::path& path : written)
            std::filesystem::remove(path, ignored);
    }
    // The engine path of a new file in which exactly cells are visible.
    Core::String Write(std::uint32_t columns, std::uint32_t rows, const std::vector<Cell>& cells) {
        Core::Vector<Orvane::TileMapRenderingFile::Cell> list;
        for (const Cell& cell : cells)
            list.push_back({.column = cell.column, .row = cell.row, .tile = cell.tile});
        const Core::String text = Orvane::TileMapRenderingFile::Write(
            static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows), 32, {}, list);
        const std::filesystem::path path = CadrithTest::ResourcesFolder("TileMaps") /
                                           ("season_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(written.size()) + ".txt");
        std::ofstream(path, std::ios::binary) << std::string_view(text);
        written.push_back(path);
        return Core::ToEnginePath(path.string());
    }

private:
    std::vector<std::filesystem::path> written;
};

class SeasonFixture : public CadrithTest::GameFixture {
protected:
    // A season object named name of columns x rows cells at position in
    // layer1, only cells visible.
    BaseObject* AddSeasonObject(CadrithTest::LevelBuilder& level, const char* name,
                                std::uint32_t columns, std::uint32_t rows,
                                const std::vector<Cell>& cells, Math::Point2D position = {}) {
        CadrithTest::LevelBuilder::Recording().SetTextureSize(
            CadrithTest::LevelBuilder::TileBankPath, 512, 512);
        const Core::Ref<Orvane::TileBank> bank(
            new Orvane::TileBank(CadrithTest::LevelBuilder::TileBankPath));
        return level.Add(new BaseObject(columns, rows, bank, files.Write(columns, rows, cells)),
                         name, position);
    }

    // Starts the game on a level of the pausable class filled by fill, then
    // runs the frame in which the level's objects start.
    void StartLevel(Fill fill) {
        AddLevelOf<PausableTestLevel>("season", std::move(fill));
        Start();
        Frame();
    }
    PausableTestLevel& Level() { return dynamic_cast<PausableTestLevel&>(*CurrentLevel()); }
    Orvane::Layer& Layer1() { return *CurrentLevel()->FindLayer("layer1"); }
    // The objects filed under name in layer1.
    std::size_t CountInLayer1(const char* name) {
        Core::Vector<Orvane::GameObject*> found;
        Layer1().GetGameObjects(name, found);
        return found.size();
    }

    RenderingFiles files;
};

// Cell rectangles as the selection box hands them over.
inline Math::Point2D At(float column, float row) {
    return Math::Point2D(column, row);
}

} // namespace SeasonTest

#include "collision/Collision_TileMapFile.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Collision2D {

namespace TileMapFileDetail {

// Characters of the text one at a time; a CR right before an LF is dropped,
// as a text-mode read on the writer's system would.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text(text) {}

    static constexpr int End = -1;

    int Next() {
        if (position >= text.size())
            return End;
        char c = text[position++];
        if (c == '\r' && position < text.size() && text[position] == '\n')
            c = text[position++];
        return static_cast<unsigned char>(c);
    }

    // Skips count characters; false when the text ends first.
    bool Skip(int count) {
        for (int i = 0; i < count; ++i)
            if (Next() == End)
                return false;
        return true;
    }

    // Skips up to and including the next line end.
    bool SkipLine() {
        for (int c = Next(); c != End; c = Next())
            if (c == '\n')
                return true;
        return false;
    }

    // A number field: up to FieldWidth characters, ended by one of the
    // terminators, which is consumed. False when the terminator does not
    // come within the field or the text ends first.
    static constexpr int FieldWidth = 12;
    bool ReadField(std::string_view terminators, char (&field)[FieldWidth + 1]) {
        for (int length = 0; length < FieldWidth; ++length) {
            const int c = Next();
            if (c == End)
                return false;
            if (terminators.find(static_cast<char>(c)) != std::string_view::npos) {
                field[length] = '\0';
                return true;
            }
            field[length] = static_cast<char>(c);
        }
        return false;
    }

    std::uint64_t Left() const { return text.size() - position; }

private:
    std::string_view text;
    std::size_t position = 0;
};

// atoi: leading white space, an optional sign, digits up to the first other
// character; no digits give 0. A field holds at most 12 characters, so the
// value fits in 64 bits; it is then taken modulo 2^32 as the C library's
// conversion to int does.
std::int32_t ToInteger(const char* field) {
    const char* p = field;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    std::int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + (*p - '0');
    if (negative)
        value = -value;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// The C library's decimal conversion, in the C locale the engine keeps.
float ToFloat(const char* field) {
    return std::strtof(field, nullptr);
}

bool ReadInteger(Cursor& cursor, std::string_view terminators, std::int32_t& value) {
    char field[Cursor::FieldWidth + 1];
    if (!cursor.ReadField(terminators, field))
        return false;
    value = ToInteger(field);
    return true;
}

bool ReadTile(Cursor& cursor, TileMapFileTile& tile) {
    std::int32_t frames = 0;
    if (!cursor.SkipLine() || !cursor.Skip(5) || !ReadInteger(cursor, "\n", frames))
        return false;
    // Each value takes at least its terminator.
    if (frames < 0 || static_cast<std::uint64_t>(frames) > cursor.Left())
        return false;
    char field[Cursor::FieldWidth + 1];
    tile.durations.resize(static_cast<std::size_t>(frames));
    tile.images.resize(static_cast<std::size_t>(frames));
    tile.ids.resize(static_cast<std::size_t>(frames));
    if (!cursor.Skip(11))
        return false;
    for (float& duration : tile.durations) {
        if (!cursor.ReadField(" \n", field))
            return false;
        duration = ToFloat(field);
    }
    if (!cursor.Skip(13))
        return false;
    for (std::int32_t& image : tile.images)
        if (!ReadInteger(cursor, " \n", image))
            return false;
    if (!cursor.Skip(4))
        return false;
    for (std::uint8_t& id : tile.ids) {
        std::int32_t value = 0;
        if (!ReadInteger(cursor, " \n", value))
            return false;
        id = static_cast<std::uint8_t>(value & 0xFF);
    }
    return cursor.Skip(1);
}

} // namespace TileMapFileDetail

bool TileMapFile::Parse(std::string_view text) {
    using namespace TileMapFileDetail;
    *this = TileMapFile();
    Cursor cursor(text);
    std::int32_t columns = 0, rows = 0, size = 0, tileCount = 0;
    const bool header = cursor.Skip(3) && ReadInteger(cursor, "\n", columns) && cursor.Skip(3) &&
                        ReadInteger(cursor, "\n", rows) && cursor.Skip(5) && ReadInteger(cursor, "\n", size) &&
                        cursor.Skip(12) && ReadInteger(cursor, "\n", tileCount) && cursor.Skip(1);
    const bool sizesValid = columns >= 0 && rows >= 0 && columns <= MaxSide && rows <= MaxSide &&
                            static_cast<std::int64_t>(columns) * rows <= MaxCells && size > 0 &&
                            static_cast<std::int64_t>(size) * columns <= MaxExtent &&
                            static_cast<std::int64_t>(size) * rows <= MaxExtent && tileCount >= 0 &&
                            static_cast<std::uint64_t>(tileCount) <= cursor.Left();
    if (!header || !sizesValid)
        return false;
    Core::Vector<TileMapFileTile> readTiles(static_cast<std::size_t>(tileCount));
    for (TileMapFileTile& tile : readTiles) {
        if (!ReadTile(cursor, tile))
            return false;
    }
    std::int32_t cellCount = 0;
    if (!cursor.Skip(12) || !ReadInteger(cursor, "\n", cellCount) || cellCount < 0 ||
        static_cast<std::uint64_t>(cellCount) > cursor.Left())
        return false;

    numberOfColumns = columns;
    numberOfRows = rows;
    tileSize = size;
    tiles = std::move(readTiles);
    for (std::int32_t i = 0; i < cellCount; ++i) {
        TileMapFileCell cell;
        // A malformed or truncated entry ends the list; those before it stay.
        if (!cursor.Skip(1) || !ReadInteger(cursor, ",", cell.column) || !ReadInteger(cursor, ",", cell.row) ||
            !ReadInteger(cursor, ")", cell.tile))
            break;
        cursor.Skip(1); // the line end; the last entry may have none
        const bool inside = cell.column >= 0 && cell.column < columns && cell.row >= 0 && cell.row < rows &&
                            cell.tile >= 0 && cell.tile < tileCount;
        if (inside)
            cells.push_back(cell);
    }
    return true;
}

bool TileMapFile::Read(const char* path) {
    *this = TileMapFile();
    if (path == nullptr)
        return false;
    std::string text;
    if (!Core::ReadRegularFile(Core::ToNativePath(path).c_str(), MaxFileBytes, text))
        return false;
    return Parse(text);
}

} // namespace Collision2D

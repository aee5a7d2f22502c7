#include "framework/Orvane_TileMapRenderingFile.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace Orvane {

namespace RenderingFileDetail {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi in the C locale over a kept number: leading blanks, a sign, digits;
// beyond the int range it is clamped (atoi's own result is undefined there).
std::int32_t ToInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0'); // at most 11 digits: no overflow
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// atof in the C locale: leading blanks, then the longest number there (a
// point is the decimal separator whatever the process locale); 0 when none.
float ToFloat(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc())
        return 0.0f;
    return static_cast<float>(value);
}

// The file's characters, one at a time, with CR LF read as LF.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text(text) {}

    bool AtEnd() const { return position >= text.size(); }
    // The next character; false at the end.
    bool Next(char& c) {
        if (AtEnd())
            return false;
        c = text[position++];
        if (c == '\r' && position < text.size() && text[position] == '\n')
            c = text[position++];
        return true;
    }
    // Reads and ignores count characters; false when the text ends first.
    bool Skip(int count) {
        char c;
        for (int i = 0; i < count; ++i)
            if (!Next(c))
                return false;
        return true;
    }
    // Reads and ignores one character; the end of the text is no error here.
    void Ignore() {
        char c;
        Next(c);
    }
    // Reads and ignores up to and including the next line end.
    bool SkipLine() {
        char c;
        while (Next(c))
            if (c == '\n')
                return true;
        return false;
    }
    // The characters up to one of the terminators (consumed), of which the
    // first NumberLength are kept. False when the text has ended before the
    // number began; a number the end of the text cuts is kept as read.
    bool ReadNumber(std::string_view terminators, std::string& out) {
        out.clear();
        if (AtEnd())
            return false;
        char c;
        while (Next(c)) {
            if (terminators.find(c) != std::string_view::npos)
                return true;
            if (out.size() < TileMapRenderingFile::NumberLength)
                out.push_back(c);
        }
        return true;
    }
    bool ReadInteger(std::string_view terminators, std::int32_t& value) {
        if (!ReadNumber(terminators, buffer))
            return false;
        value = ToInteger(buffer);
        return true;
    }
    bool ReadFloat(std::string_view terminators, float& value) {
        if (!ReadNumber(terminators, buffer))
            return false;
        value = ToFloat(buffer);
        return true;
    }

private:
    std::string_view text;
    std::size_t position = 0;
    std::string buffer;
};

constexpr std::string_view LineEnd = "\n";
constexpr std::string_view SpaceOrLineEnd = " \n";

std::uint8_t LowNibble(std::int32_t value) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 15u);
}

} // namespace RenderingFileDetail

bool TileMapRenderingFile::Parse(std::string_view text) {
    using namespace RenderingFileDetail;
    *this = TileMapRenderingFile();
    Cursor in(text);
    std::int32_t blockCount = 0;
    if (!in.Skip(3) || !in.ReadInteger(LineEnd, width) || !in.Skip(3) ||
        !in.ReadInteger(LineEnd, height) || !in.Skip(5) || !in.ReadInteger(LineEnd, tileSize) ||
        !in.Skip(12) || !in.ReadInteger(LineEnd, blockCount))
        return false;
    in.Ignore();

    for (std::int32_t b = 0; b < blockCount; ++b) {
        std::int32_t column = 0, row = 0, frameCount = 0;
        if (!in.SkipLine() || !in.Skip(4) || !in.ReadInteger(" ", column) ||
            !in.ReadInteger(LineEnd, row))
            return false;
        declaredTiles.push_back(TileBankEntry(LowNibble(column), LowNibble(row)));
        if (!in.Skip(5) || !in.ReadInteger(LineEnd, frameCount))
            return false;
        // Each value takes at least one character, so the loops below end
        // with the text whatever the count says; nothing is reserved for it.
        Animation animation;
        animation.tile = declaredTiles.back();
        if (!in.Skip(11))
            return false;
        for (std::int32_t i = 0; i < frameCount; ++i) {
            float duration = 0.0f;
            if (!in.ReadFloat(SpaceOrLineEnd, duration))
                return false;
            animation.durations.push_back(duration);
        }
        if (!in.Skip(13))
            return false;
        bool framesKnown = true;
        for (std::int32_t i = 0; i < frameCount; ++i) {
            std::int32_t block = 0;
            if (!in.ReadInteger(SpaceOrLineEnd, block))
                return false;
            // Only blocks read so far have declared their tiles.
            if (block < 0 || block > b)
                framesKnown = false;
            else
                animation.frames.push_back(declaredTiles[static_cast<std::size_t>(block)]);
        }
        if (!in.Skip(4))
            return false;
        for (std::int32_t i = 0; i < frameCount; ++i) {
            std::int32_t unused = 0;
            if (!in.ReadInteger(SpaceOrLineEnd, unused))
                return false;
        }
        if (frameCount > 1) {
            if (framesKnown)
                animations.push_back(std::move(animation));
            else
                ++skippedAnimations;
        }
        in.Ignore();
    }

    std::int32_t cellCount = 0;
    if (!in.Skip(12) || !in.ReadInteger(LineEnd, cellCount))
        return false;
    for (std::int32_t i = 0; i < cellCount; ++i) {
        std::int32_t column = 0, row = 0, tileColumn = 0, tileRow = 0;
        // A cell line cut by the end of the file ends the list; the cells
        // before it stay.
        if (!in.Skip(1) || !in.ReadInteger(",", column) || !in.ReadInteger(",", row) ||
            !in.ReadInteger(",", tileColumn) || !in.ReadInteger(")", tileRow)) {
            truncated = true;
            break;
        }
        in.Ignore();
        cells.push_back({static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row),
                         TileBankEntry(LowNibble(tileColumn), LowNibble(tileRow))});
    }
    return true;
}

bool TileMapRenderingFile::Read(const Core::String& path) {
    *this = TileMapRenderingFile();
    // Only a plain file, and never more than MaxFileBytes held for it.
    std::string text;
    if (!Core::ReadRegularFile(Core::ToNativePath(path).c_str(), MaxFileBytes, text))
        return false;
    return Parse(text);
}

Core::String TileMapRenderingFile::Write(std::int32_t width, std::int32_t height,
                                         std::int32_t tileSize, const Core::Vector<Block>& blocks,
                                         const Core::Vector<Cell>& cells) {
    std::string out;
    char line[64];
    auto append = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        out += line;
    };
    append("W: %d\nH: %d\nSize:%d\nAnimations: %d\n", width, height, tileSize,
           static_cast<int>(blocks.size()));
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const Block& block = blocks[b];
        append("Animated tile %d\n", static_cast<int>(b));
        append("Pos %d %d\n", block.tile.Column, block.tile.Row);
        const std::size_t frames = std::min(block.durations.size(), block.frameBlocks.size());
        append("Num: %d\n", static_cast<int>(frames));
        // A frame list's line end is read as the last frame's terminator; a
        // block without frames therefore keeps its three lists on one line,
        // whose end stands for the character read after the block.
        const char* const separator = frames == 0 ? "" : "\n";
        // %g never writes a decimal comma: the writer runs in the C locale.
        out += "Durations: ";
        for (std::size_t i = 0; i < frames; ++i)
            append(i == 0 ? "%g" : " %g", static_cast<double>(block.durations[i]));
        out += separator;
        out += "Frame tiles: ";
        for (std::size_t i = 0; i < frames; ++i)
            append(i == 0 ? "%d" : " %d", block.frameBlocks[i]);
        out += separator;
        out += "Ids ";
        for (std::size_t i = 0; i < frames; ++i)
            append(i == 0 ? "%d" : " %d", static_cast<int>(i));
        out += "\n";
    }
    if (blocks.empty() || std::min(blocks.back().durations.size(),
                                   blocks.back().frameBlocks.size()) != 0)
        out += "\n";
    append("Cell count: %d\n", static_cast<int>(cells.size()));
    for (const Cell& cell : cells)
        append("(%d,%d,%d,%d)\n", static_cast<int>(cell.column), static_cast<int>(cell.row),
               cell.tile.Column, cell.tile.Row);
    return Core::String(out.data(), out.size());
}

} // namespace Orvane

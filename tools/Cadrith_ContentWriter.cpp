#include "tools/Cadrith_ContentWriter.h"
#include "tools/Cadrith_Painter.h"
#include "tools/Cadrith_SheetArt.h"
#include "tools/Cadrith_SoundContent.h"
#include "tools/Cadrith_Terrain.h"

#include "game/generated/Cadrith_CollisionActorData.h"
#include "game/generated/Cadrith_SceneryRows.h"
#include "game/generated/Cadrith_SpriteRow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <span>

// stb_image_write's functions stay private to this file: programs that also
// link the tests' copy must not see two definitions.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace CadrithContent {

namespace ContentWriterDetail {

using Bytes = std::vector<std::uint8_t>;

constexpr double Pi = 3.14159265358979323846;

// --- Little-endian writers

void PutU16(Bytes& out, std::uint32_t value) {
    // Bits above the low 16 are dropped without notice, so a caller must pass a value below 65536.
    // PutU32 relies on the masking to write its two halves, low half first.
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFFu));
}

void PutU32(Bytes& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFFu);
    PutU16(out, value >> 16);
}

void PutI32(Bytes& out, std::int32_t value) {
    PutU32(out, static_cast<std::uint32_t>(value));
}

void PutF32(Bytes& out, float value) {
    // The float's bit pattern is copied rather than its value converted: 1.0f has the bits
    // 0x3F800000 and is written as 00 00 80 3F.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

// The array reference makes the compiler reject a literal that is not four characters long. The
// fifth element is the terminating null and is not written.
void PutTag(Bytes& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// --- Pictures

using CadrithPaint::Canvas;
using CadrithPaint::Colour;

using CadrithPaint::NameColour;

// Rain drops and leaves by their files' names; any other particle a colour
// of its name.
Colour ParticleColour(std::string_view image) {
    // The match is case sensitive and finds the word anywhere in the name, so both spellings are
    // tried. Rain is tested first and wins for a name that holds both words.
    const auto names = [image](std::string_view part) {
        return image.find(part) != std::string_view::npos;
    };
    if (names("Rain") || names("rain"))
        return Colour{70, 130, 230, 255};
    if (names("leaf") || names("Leaf"))
        return Colour{214, 110, 30, 255};
    return NameColour(image);
}

// The write callback handed to stb_image_write, whose context is the Bytes vector given by
// EncodePng. It appends, so the result is right however many pieces the encoder delivers.
void StbToVector(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Paints each used frame on its own canvas and copies it into its cell of the whole sheet. Cells
// past the last used frame keep the transparent background.
Bytes SheetImage(const SheetPlan& sheet) {
    if (sheet.file == FadeSheet)
        return EncodePng(1, 1, {0, 0, 0, 255});
    if (sheet.file == SelectionBoxSheet)
        return EncodePng(1, 1, {80, 160, 255, 96});
    Canvas canvas(sheet.Width(), sheet.Height(), Colour{0, 0, 0, 0});
    for (int frame = 0; frame < sheet.frames; ++frame) {
        // The painted picture must be no larger than a cell. The copy below trusts the picture's
        // own width and height, so a larger one would run into neighbouring cells or past the end
        // of the sheet.
        const Canvas picture = CadrithArt::PaintFrame(sheet, frame);
        const auto [x, y] = SheetCellTopLeft(sheet, frame);
        // Copies one pixel row at a time, because a row of the frame is contiguous in the picture
        // but rows lie a whole sheet width apart in the canvas. Both index sums count pixels and
        // are multiplied by 4 for RGBA.
        for (int row = 0; row < picture.height; ++row)
            std::memcpy(&canvas.pixels[(static_cast<std::size_t>(y + row) * canvas.width + x) * 4],
                        &picture.pixels[static_cast<std::size_t>(row) * picture.width * 4],
                        static_cast<std::size_t>(picture.width) * 4);
    }
    return EncodePng(canvas.width, canvas.height, canvas.pixels);
}

// --- Key files

struct Key {
    float time;
    float value;
};

// A 32-bit key count followed by time and value pairs of floats, in the order given. Two keys make
// 4 + 2 * 8 = 20 bytes. Nothing is sorted here, so callers list keys by rising time.
Bytes KeyFile(std::initializer_list<Key> keys) {
    Bytes out;
    PutU32(out, static_cast<std::uint32_t>(keys.size()));
    for (const Key& key : keys) {
        PutF32(out, key.time);
        PutF32(out, key.value);
    }
    return out;
}

// --- Font

// The metrics file: no skipped values, the header, then 96 packed glyph
// records. Glyphs are 5 dots wide plus a dot of space, 8 high (a row for
// the tails of g, j, p, q and y).
Bytes FontMetrics() {
    Bytes out;
    PutU32(out, 0);
    const std::int32_t lineHeight = FontCellSize;
    const std::int32_t header[8] = {0, 0, 0, FontCellSize, 0, 0, lineHeight, 0};
    // All fields are written one by one, never as a struct, so no padding can slip in. The file is
    // 4 + 8 * 4 + 96 * 34 = 3300 bytes long.
    for (std::int32_t field : header)
        PutI32(out, field);
    const std::int32_t width = CadrithPaint::GlyphAdvance * FontGlyphScale;
    const std::int32_t height = CadrithPaint::GlyphHeight * FontGlyphScale;
    // The records run over the character codes 32 to 127 in the same order as the cells of
    // FontImage. A change of range or order has to be made in both places.
    for (int i = 0; i < 96; ++i) {
        PutU16(out, static_cast<std::uint32_t>(32 + i));
        PutI32(out, width);
        PutI32(out, width);
        PutI32(out, height);
        PutI32(out, 0);
        PutI32(out, 0);
        PutF32(out, 0.0f);
        PutI32(out, 0);
        PutI32(out, 0);
    }
    return out;
}

Bytes FontImage() {
    // Square: 10 cells a row, 10 rows (96 glyphs, 4 cells unused).
    const int side = FontCellSize * 10;
    // The background is transparent but white, not black, so blending between neighbouring texels
    // at a glyph's edge does not darken it.
    Canvas canvas(side, side, Colour{255, 255, 255, 0});
    const int margin = (FontCellSize - CadrithPaint::GlyphHeight * FontGlyphScale) / 2;
    for (int i = 0; i < 96; ++i) {
        // Cell i holds character 32 + i. For 'A', code 65, i is 33, which gives column 3 and row
        // 3, so its cell starts at (48, 48) in the 160 x 160 image.
        const int x = (i % 10) * FontCellSize;
        const int y = (i / 10) * FontCellSize;
        CadrithPaint::DrawGlyph(canvas, x + 1, y + margin, static_cast<char>(32 + i),
                                FontGlyphScale, Colour{255, 255, 255, 255});
    }
    return EncodePng(canvas.width, canvas.height, canvas.pixels);
}

// --- GUI skins

// A skin image: the frames side by side in one row; each frame a bordered
// panel of its own shade. Its ".gui" table counts y from the image's bottom
// row and gives the inner lines relative to the frame.
constexpr int SkinFrameSize = 32;
// SkinTable puts the inner lines this far from each frame edge, while SkinImage draws an outline
// only half as thick. The remaining 3 pixels inside the outline show the fill colour.
constexpr int SkinBorder = 6;

Bytes SkinImage(const SkinPlan& skin) {
    Canvas canvas(SkinFrameSize * skin.frames, SkinFrameSize, Colour{0, 0, 0, 0});
    const Colour base = NameColour(skin.name);
    for (int frame = 0; frame < skin.frames; ++frame) {
        // The shade repeats after four frames: the seven frames of a form skin get 0, 20, 40, 60,
        // 0, 20, 40. The sums below are capped at 255, because a larger one would wrap to a dark
        // value when narrowed to a byte.
        const int shade = 20 * (frame % 4);
        const Colour fill{static_cast<std::uint8_t>(std::min(255, base.r + shade)),
                          static_cast<std::uint8_t>(std::min(255, base.g + shade)),
                          static_cast<std::uint8_t>(std::min(255, base.b + shade)), 255};
        const int x = frame * SkinFrameSize;
        canvas.Fill(x, 0, SkinFrameSize, SkinFrameSize, fill);
        canvas.Outline(x, 0, SkinFrameSize, SkinFrameSize, SkinBorder / 2, Colour{40, 40, 40, 255});
    }
    return EncodePng(canvas.width, canvas.height, canvas.pixels);
}

// The frame count, then eight floats for each frame, in the same left-to-right order as SkinImage
// draws them. Seven frames take 4 + 7 * 32 = 228 bytes, and the inner lines of each lie at 6 and
// 26.
Bytes SkinTable(const SkinPlan& skin) {
    Bytes out;
    PutU32(out, static_cast<std::uint32_t>(skin.frames));
    for (int frame = 0; frame < skin.frames; ++frame) {
        const float size = static_cast<float>(SkinFrameSize);
        PutF32(out, static_cast<float>(frame * SkinFrameSize)); // x
        // Zero is right from either edge, since the image is exactly one frame high.
        PutF32(out, 0.0f);                                      // y, from the bottom row
        PutF32(out, size);                                      // width
        PutF32(out, size);                                      // height
        PutF32(out, static_cast<float>(SkinBorder));            // inner left
        PutF32(out, size - SkinBorder);                         // inner right
        PutF32(out, static_cast<float>(SkinBorder));            // inner bottom
        PutF32(out, size - SkinBorder);                         // inner top
    }
    return out;
}

Bytes FlatImage(int width, int height, Colour colour) {
    Canvas canvas(width, height, colour);
    return EncodePng(width, height, canvas.pixels);
}

Bytes ComboArrow(bool disabled) {
    const Colour ink = disabled ? Colour{150, 150, 150, 255} : Colour{30, 30, 30, 255};
    Canvas canvas(16, 16, Colour{0, 0, 0, 0});
    // Each row starts one pixel further right and is two pixels narrower, so the widths run 10, 8,
    // 6, 4, 2, 0 and the arrow points down around a fixed centre line.
    for (int row = 0; row < 6; ++row)
        canvas.Fill(3 + row, 5 + row, 10 - 2 * row, 1, ink);
    return EncodePng(16, 16, canvas.pixels);
}

// --- Cursor and icon

Bytes CursorImage() {
    Canvas canvas(CursorSize, CursorSize, Colour{0, 0, 0, 0});
    // An arrow with its tip at the top left: a black edge around white.
    for (int row = 0; row < 20; ++row) {
        // The head widens from 1 pixel in row 0 to 14 in row 13, then narrows by two a row from 14
        // in row 14 to 4 in row 19.
        const int width = row < 14 ? row + 1 : 14 - (row - 14) * 2;
        if (width <= 0)
            break;
        // The black row goes first and the white one over it, leaving one black pixel at each end.
        // Rows of one or two pixels are all edge and stay black.
        canvas.Fill(0, row, width, 1, Colour{0, 0, 0, 255});
        if (width > 2)
            canvas.Fill(1, row, width - 2, 1, Colour{255, 255, 255, 255});
    }
    // The shaft is drawn after the head so that it covers the head's lower rows. Its white core is
    // one row shorter than the black bar, which closes the outline at the bottom.
    canvas.Fill(6, 14, 3, 10, Colour{0, 0, 0, 255});
    canvas.Fill(7, 14, 1, 9, Colour{255, 255, 255, 255});
    return EncodePng(CursorSize, CursorSize, canvas.pixels);
}

Bytes IconFile() {
    Canvas canvas(IconSize, IconSize, Colour{40, 90, 60, 255});
    canvas.Outline(0, 0, IconSize, IconSize, 2, Colour{230, 200, 80, 255});
    CadrithPaint::DrawGlyph(canvas, 6, 2, 'C', 4, Colour{230, 200, 80, 255});
    // The image is encoded before the header is built, because the directory entry has to state
    // the payload's size in bytes.
    const Bytes png = EncodePng(IconSize, IconSize, canvas.pixels);
    Bytes out;
    PutU16(out, 0); // reserved
    PutU16(out, 1); // type: icon
    PutU16(out, 1); // one image
    // The format stores width and height in one byte each, where 0 stands for 256. IconSize
    // therefore has to stay below 256 for these casts to hold.
    out.push_back(static_cast<std::uint8_t>(IconSize));
    out.push_back(static_cast<std::uint8_t>(IconSize));
    out.push_back(0); // no palette
    out.push_back(0);
    PutU16(out, 1);  // planes
    PutU16(out, 32); // bits per pixel
    PutU32(out, static_cast<std::uint32_t>(png.size()));
    // The offset counts from the start of the file: 6 bytes of header and 16 of directory entry
    // put the PNG at byte 22. A second image would need its own entry and would move both
    // payloads.
    PutU32(out, 6 + 16); // the payload follows the one directory entry
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

// --- The plan

const CollisionActorData::Actor* FindActor(int index) {
    using namespace CollisionActorData;
    if (index < 0 || index >= ActorCount)
        return nullptr;
    // The order of this list is part of the numbering: actor 37 is slot 7 of the fourth span. Each
    // file stands for ten consecutive indexes.
    const std::span<const Actor> files[] = {actorsOfFile0, actorsOfFile1, actorsOfFile2,
                                            actorsOfFile3, actorsOfFile4, actorsOfFile5,
                                            actorsOfFile6};
    const std::size_t file = static_cast<std::size_t>(index / 10);
    const std::size_t slot = static_cast<std::size_t>(index % 10);
    // A span may hold fewer than ten actors, so the slot is checked as well as the file. Callers
    // get null for such an index and have to handle it.
    if (file >= std::size(files) || slot >= files[file].size())
        return nullptr;
    return &files[file][slot];
}

// The rectangle of an animation's frame 0: its exception when it has one,
// else the actor's own.
Collision2D::ZelRect FrameZeroRectangle(const CollisionActorData::Actor& actor, int animation) {
    for (const auto& exception : actor.exceptions)
        if (exception.animation == animation && exception.frame == 0)
            return exception.rectangle;
    return actor.rectangle;
}

// The bounds of the shapes of one animation's frames, in frame pixels from
// the top-left corner of a frame whose rectangle is frame; false when the
// animation has no shapes (the rectangle itself is its collision) or when
// they enclose nothing (a lone edge, such as a platform's top or a bar's
// underside, lies on the frame's own edge: the whole frame is the picture).
bool ShapeBounds(const CollisionActorData::Actor& actor, int animation,
                 const Collision2D::ZelRect& frame, int& x, int& y, int& width, int& height) {
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bool any = false;
    const auto take = [&](float lowX, float highX, float lowY, float highY) {
        // The first shape sets the bounds outright. Folding it into the initial zeros would
        // stretch the bounds to the actor's origin even when no shape reaches it.
        minX = any ? std::min(minX, lowX) : lowX;
        maxX = any ? std::max(maxX, highX) : highX;
        minY = any ? std::min(minY, lowY) : lowY;
        maxY = any ? std::max(maxY, highY) : highY;
        any = true;
    };
    for (const CollisionActorData::ShapeRow& row : actor.shapes) {
        if (row.animation != animation)
            continue;
        for (const CollisionActorData::Segment& s : row.segments)
            take(std::min(s.startX, s.endX), std::max(s.startX, s.endX),
                 std::min(s.startY, s.endY), std::max(s.startY, s.endY));
        for (const CollisionActorData::Circle& c : row.circles)
            take(c.x - c.radius, c.x + c.radius, c.y - c.radius, c.y + c.radius);
    }
    // The output arguments are left untouched on both false returns. AddSheet depends on this: its
    // solid fields then keep their zeros, which mean the whole frame.
    if (!any)
        return false;
    // Frame pixels: column = x - left, row = top - y; clipped to the frame.
    const int frameWidth = static_cast<int>(std::lround(frame.right - frame.left));
    const int frameHeight = static_cast<int>(std::lround(frame.top - frame.bottom));
    // The y axis flips here, so maxY gives the top row. With a frame from -32 to 32 both ways and
    // a circle at (0, -12) of radius 20, the bounds are -20 to 20 and -32 to 8; the result is x
    // 12, y 24, width 40, height 40.
    const int left = std::clamp(static_cast<int>(std::lround(minX - frame.left)), 0, frameWidth);
    const int right = std::clamp(static_cast<int>(std::lround(maxX - frame.left)), 0, frameWidth);
    const int top = std::clamp(static_cast<int>(std::lround(frame.top - maxY)), 0, frameHeight);
    const int bottom = std::clamp(static_cast<int>(std::lround(frame.top - minY)), 0, frameHeight);
    if (right <= left || bottom <= top)
        return false;
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
    return true;
}

std::string RowPlace(const LevelContent::SpriteRow& row) {
    return std::string(row.file != nullptr ? row.file->name : "?") + ":" + std::to_string(row.line);
}

// Works out what this row needs from the sheet, then either stores it as a new entry or reconciles
// it with the entry already planned under the same file name. Problems go to plan.errors rather
// than stopping the plan, so one run reports all of them.
void AddSheet(ContentPlan& plan, const LevelContent::SpriteRow& row, int animation,
              const LevelContent::Sheet& sheet) {
    SheetPlan wanted;
    wanted.file = sheet.file;
    // A row or column count below 1 becomes 1, which keeps the divisions by columns and rows below
    // valid. The frame count is then held between 1 and the number of cells.
    wanted.columns = std::max<int>(1, sheet.columns);
    wanted.rows = std::max<int>(1, sheet.rows);
    wanted.frames = std::clamp<int>(sheet.frameCount, 1, wanted.columns * wanted.rows);
    wanted.firstUser = RowPlace(row);
    // These sheets have a fixed size, so the actor is not looked up at all, and a row naming one
    // of them needs no valid actor index.
    if (wanted.file == FadeSheet || wanted.file == SelectionBoxSheet) {
        wanted.frameWidth = 1;
        wanted.frameHeight = 1;
        wanted.columns = wanted.rows = wanted.frames = 1;
    } else if (wanted.file == BackgroundSheet) {
        wanted.frameWidth = BackgroundWidth / wanted.columns;
        wanted.frameHeight = BackgroundHeight / wanted.rows;
    } else {
        const CollisionActorData::Actor* actor = FindActor(row.actor);
        if (actor == nullptr) {
            plan.errors.push_back(wanted.firstUser + ": \"" + wanted.file + "\" has no actor " +
                                  std::to_string(row.actor));
            return;
        }
        const Collision2D::ZelRect rectangle = FrameZeroRectangle(*actor, animation);
        wanted.frameWidth =
            std::max(1, static_cast<int>(std::lround(rectangle.right - rectangle.left)));
        wanted.frameHeight =
            std::max(1, static_cast<int>(std::lround(rectangle.top - rectangle.bottom)));
        if (IsRaftSheet(wanted.file))
            wanted.frameHeight += 2 * RaftLogsDepth;
        // The result is not needed: when there are no usable bounds, the solid part stays empty
        // and the whole frame is painted.
        ShapeBounds(*actor, animation, rectangle, wanted.solidX, wanted.solidY, wanted.solidWidth,
                    wanted.solidHeight);
    }
    // The entry is stored only when the name is new. Otherwise the first user's grid, frame size
    // and place stay in the plan, and wanted serves only for the comparison and merging below.
    auto [it, added] = plan.sheets.emplace(wanted.file, wanted);
    if (added)
        return;
    SheetPlan& known = it->second;
    // The whole image's size is compared, not the grid: 2 columns of 64 pixels and 4 columns of 32
    // agree in width. One file can have only one size, so a difference is an error that names both
    // users.
    if (known.Width() != wanted.Width() || known.Height() != wanted.Height()) {
        plan.errors.push_back(wanted.firstUser + ": \"" + wanted.file + "\" asked for " +
                              std::to_string(wanted.Width()) + " x " +
                              std::to_string(wanted.Height()) + ", " + known.firstUser + " for " +
                              std::to_string(known.Width()) + " x " +
                              std::to_string(known.Height()));
        return;
    }
    // Another user's painted part joins this one's; a whole frame stays whole.
    if (known.solidWidth > 0 && known.solidHeight > 0) {
        if (wanted.solidWidth <= 0 || wanted.solidHeight <= 0) {
            known.solidX = known.solidY = known.solidWidth = known.solidHeight = 0;
        } else {
            // Right and bottom are taken before the left and top edges move, since they are
            // computed from the old ones. Spans 10 to 30 and 20 to 50 join to solidX 10 and
            // solidWidth 40.
            const int right = std::max(known.solidX + known.solidWidth, wanted.solidX + wanted.solidWidth);
            const int bottom = std::max(known.solidY + known.solidHeight, wanted.solidY + wanted.solidHeight);
            known.solidX = std::min(known.solidX, wanted.solidX);
            known.solidY = std::min(known.solidY, wanted.solidY);
            known.solidWidth = right - known.solidX;
            known.solidHeight = bottom - known.solidY;
        }
    }
    // The same size cut into more frames: draw the larger cut.
    if (wanted.frames > known.frames && wanted.columns == known.columns &&
        wanted.rows == known.rows)
        known.frames = wanted.frames;
}

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::error_code error;
    // The error code keeps this from throwing and is not examined: if the folder is missing,
    // opening the file fails and the test after the close reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing comes before the test because it flushes the buffer. A full disk may show up only
    // then, and testing earlier would report success for a cut-off file.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cadrith_content: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace ContentWriterDetail

bool IsRaftSheet(std::string_view file) {
    return file == "float.png" || file == "float_long.png";
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    // The pixels must hold width * height * 4 bytes, top row first with no gap between rows, as
    // the stride of width * 4 says. If the encoder fails, the callback is not run and the returned
    // vector is empty.
    stbi_write_png_to_func(&ContentWriterDetail::StbToVector, &out, width, height, 4, rgba.data(),
                           width * 4);
    return out;
}

std::vector<std::uint8_t> MakeWav(const std::vector<std::int16_t>& samples,
                                  std::uint32_t sampleRate) {
    using namespace ContentWriterDetail;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: \"WAVE\" 4, the fmt chunk 8 +
    // 16, the data chunk's header 8, then the samples. For 1000 samples that is 36 + 2000 = 2036
    // in a file of 2044 bytes.
    PutU32(out, 4 + 8 + 16 + 8 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, 1); // mono
    PutU32(out, sampleRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // mono 16-bit samples and have to change together with the channel count or sample width.
    PutU32(out, sampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t sample : samples)
        PutU16(out, static_cast<std::uint16_t>(sample));
    return out;
}

std::pair<int, int> SheetCellTopLeft(const SheetPlan& sheet, int frame) {
    // The engine reads a sheet with v = 0 at the image's bottom edge and
    // cell (c, r) at (c, r) frames from there: row 0 is the bottom strip.
    const int columns = std::max(1, sheet.columns);
    // In a 2 x 2 sheet of 64 x 64 frames, frame 2 is in column 0 and cell row 1, so it starts at
    // (0, 0), the top left. A frame beyond the grid would give a negative y, so callers keep frame
    // below columns * rows.
    const int cellRow = frame / columns;
    return {(frame % columns) * sheet.frameWidth, (sheet.rows - 1 - cellRow) * sheet.frameHeight};
}

std::vector<std::uint8_t> PaintSheetFrame(const SheetPlan& sheet, int frame) {
    return CadrithArt::PaintFrame(sheet, frame).pixels;
}

void PlanSpriteRow(ContentPlan& plan, const LevelContent::SpriteRow& row) {
    // The animation's position in the row is its number in the actor data, where it selects the
    // frame rectangle and the shapes. It has to advance for each sheet, even one whose file is
    // already planned.
    int animation = 0;
    for (const LevelContent::Sheet& sheet : row.Animations())
        ContentWriterDetail::AddSheet(plan, row, animation++, sheet);
}

ContentPlan PlanContent() {
    using namespace ContentWriterDetail;
    ContentPlan plan;
    // Sets drop names used by several rows and hand them over sorted. WriteContentTree numbers the
    // sounds of one event in that order, so the order affects what the files contain.
    std::set<std::string> sounds;
    std::set<std::string> particles;
    for (int level = 0; level < LevelCount; ++level) {
        // The visiting order decides which row becomes a sheet's first user, and so whose grid is
        // kept and whose place an error message names.
        for (LevelContent::LayerGroup group :
             {LevelContent::LayerGroup::Hud, LevelContent::LayerGroup::World}) {
            for (const LevelContent::SpriteRow& row : LevelContent::SpriteRows(level, group).rows)
                PlanSpriteRow(plan, row);
        }
        const LevelContent::SceneryTable scenery = LevelContent::SceneryRows(level);
        for (const LevelContent::SoundRow& row : scenery.sounds)
            if (row.wave != nullptr && *row.wave != '\0')
                sounds.insert(row.wave);
        for (const LevelContent::ParticleSystemRow& row : scenery.particleSystems)
            if (row.image != nullptr && *row.image != '\0')
                particles.insert(row.image);
    }
    plan.sounds.assign(sounds.begin(), sounds.end());
    plan.particleImages.assign(particles.begin(), particles.end());
    return plan;
}

bool WriteContentTree(const std::filesystem::path& folder) {
    using namespace ContentWriterDetail;
    const ContentPlan plan = PlanContent();
    // This check comes before the first write, so a refused plan leaves the folder as it was.
    // Every error is printed, not just the first.
    if (!plan.errors.empty()) {
        for (const std::string& error : plan.errors)
            std::fprintf(stderr, "cadrith_content: %s\n", error.c_str());
        return false;
    }
    const std::filesystem::path resources = folder / "Resources";
    bool ok = CadrithTerrain::WriteTileMaps(folder);
    // The call stands to the left of \"&& ok\" here and below, so it runs even after an earlier
    // failure. With the operands swapped, the first failed file would silently skip all later
    // ones.
    ok = CadrithTerrain::WriteLayerCollisions(folder) && ok;

    for (const auto& [file, sheet] : plan.sheets)
        ok = WriteFile(resources / "Animations" / file, SheetImage(sheet)) && ok;

    // Counts the files already made for each sound event. The first file of an event passes 0 to
    // EffectSamples and the next passes 1.
    std::map<SoundEvent, int> copies;
    for (const std::string& sound : plan.sounds)
        ok = WriteFile(resources / "Sounds" / sound,
                       MakeWav(EffectSamples(sound, copies[EventOfSoundFile(sound)]++), EffectRate)) &&
             ok;
    ok = WriteFile(resources / MenuMusic, MakeWav(MusicSamples(MusicKind::Menu), MusicRate)) && ok;
    ok = WriteFile(resources / LevelMusic, MakeWav(MusicSamples(MusicKind::Level), MusicRate)) && ok;

    for (const std::string& image : plan.particleImages) {
        // A soft round dot of what it is: rain blue, leaves orange.
        Canvas canvas(16, 16, Colour{0, 0, 0, 0});
        const Colour colour = ParticleColour(image);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The centre lies between pixels 7 and 8 of the 16. The fall is 1 at the centre
                // and 0 at distance 8; doubled and capped, it keeps the dot opaque up to distance
                // 4 and fades it from there. Pixel (13, 7) is about 5.52 away, which gives alpha
                // 158.
                const double dx = x - 7.5;
                const double dy = y - 7.5;
                const double fall = 1.0 - std::sqrt(dx * dx + dy * dy) / 8.0;
                if (fall > 0.0)
                    canvas.Set(x, y,
                               Colour{colour.r, colour.g, colour.b,
                                      static_cast<std::uint8_t>(
                                          std::lround(255.0 * std::min(1.0, 2.0 * fall)))});
            }
        ok = WriteFile(resources / "ParticleSystems" / image, EncodePng(16, 16, canvas.pixels)) &&
             ok;
    }

    const std::filesystem::path keys = resources / "Interpolators";
    ok = WriteFile(keys / "FadeClass_fadeIn", KeyFile({{0.0f, 1.0f}, {1.0f, 0.0f}})) && ok;
    ok = WriteFile(keys / "FadeClass_fadeOut", KeyFile({{0.0f, 0.0f}, {1.0f, 1.0f}})) && ok;
    ok = WriteFile(keys / "SplashClass_fade",
                   KeyFile({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.1f, 1.0f}, {3.1f, 0.0f}})) &&
         ok;
    ok = WriteFile(keys / "End_Game_fadeIn", KeyFile({{0.0f, 0.0f}, {3.0f, 1.0f}})) && ok;
    ok = WriteFile(keys / "End_Game_slideDown", KeyFile({{0.0f, 400.0f}, {3.0f, 150.0f}})) && ok;

    const std::filesystem::path font = resources / "Fonts" / "DefaultFont";
    ok = WriteFile(font / "DefaultFont.png", FontImage()) && ok;
    ok = WriteFile(font / "DefaultFont.zbf", FontMetrics()) && ok;

    const std::filesystem::path skins = resources / "Skins";
    ok = WriteFile(skins / "White.png", FlatImage(8, 8, Colour{255, 255, 255, 255})) && ok;
    ok = WriteFile(skins / "Gray.png", FlatImage(8, 8, Colour{128, 128, 128, 255})) && ok;
    ok = WriteFile(skins / "Overlays" / "ComboDown.png", ComboArrow(false)) && ok;
    ok = WriteFile(skins / "Overlays" / "ComboDownDisabled.png", ComboArrow(true)) && ok;
    // The image and the table of a skin share its folder and base name and come from the same
    // SkinPlan, so their frame counts agree.
    for (const SkinPlan& skin : Skins) {
        ok =
            WriteFile(skins / skin.name / (std::string(skin.name) + ".png"), SkinImage(skin)) && ok;
        ok =
            WriteFile(skins / skin.name / (std::string(skin.name) + ".gui"), SkinTable(skin)) && ok;
    }

    ok = WriteFile(resources / "Cursors" / "Arrow.png", CursorImage()) && ok;
    ok = WriteFile(resources / "GameIcon" / "GameIcon.ico", IconFile()) && ok;

    std::error_code error;
    // The error code is tested rather than the return value, which is false also when the folder
    // already exists. A second run over the same tree therefore still succeeds.
    std::filesystem::create_directories(folder / "Saves", error);
    if (error) {
        std::fprintf(stderr, "cadrith_content: cannot make %s\n",
                     (folder / "Saves").string().c_str());
        ok = false;
    }
    return ok;
}

} // namespace CadrithContent
